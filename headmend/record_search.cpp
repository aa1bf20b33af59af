// The search for the record start: every record of a dBASE III file begins
// with its deletion flag, a blank or "*", so a start offset is right when
// the flags line up all the way to the end of the file.
#include "headmend/record_search.h"

#include "console/terminal.h"
#include "dbf/dbf_layout.h"
#include "headmend/data_file.h"

#include <algorithm>

namespace {

// Bytes read at a time while the flags are checked.
constexpr std::size_t chunk_size = 1 << 20;

constexpr int search_distance = 32;
constexpr off_t lowest_start = 33;

// Whether a byte is a record's deletion flag.
bool is_flag(char byte) {
    return byte == ' ' || byte == '*';
}

// Whether the file holds only end-of-file filling from `from` on: bytes 0
// or 26, as files written in whole 128-byte blocks end.
bool only_filling_from(const DataFile& file, off_t from) {
    for (off_t at = from; at < file.size; at += static_cast<off_t>(chunk_size)) {
        const std::string bytes = read_bytes(
            file, at, static_cast<std::size_t>(std::min<off_t>(chunk_size, file.size - at)));
        if (bytes.find_first_not_of(std::string("\0\x1a", 2)) != std::string::npos) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<FoundRecords> records_from(const DataFile& file, off_t start, int record_length) {
    off_t end = file.size;
    if (end > 0 && read_bytes(file, end - 1, 1)[0] == static_cast<char>(end_of_file_mark)) {
        --end;
    }
    if (record_length < 1 || start > end) {
        return std::nullopt;
    }
    const auto length = static_cast<off_t>(record_length);
    off_t record = start;
    while (record < end) {
        // A long search of a large file ends when a signal asks the program to.
        throw_if_end_requested();
        // One chunk of whole records from `record` on.
        const off_t chunk_records = std::max<off_t>(1, static_cast<off_t>(chunk_size) / length);
        const off_t chunk_end = std::min(end, record + chunk_records * length);
        const std::string bytes =
            read_bytes(file, record, static_cast<std::size_t>(chunk_end - record));
        for (off_t at = 0; record + at < chunk_end; at += length) {
            const char flag = bytes[static_cast<std::size_t>(at)];
            if (flag == static_cast<char>(end_of_file_mark) &&
                only_filling_from(file, record + at)) {
                end = record + at;
                break;
            }
            if (!is_flag(flag)) {
                return std::nullopt;
            }
        }
        record = std::min(chunk_end, end);
    }
    return FoundRecords{start, (end - start) / length, (end - start) % length};
}

std::optional<FoundRecords> find_records(const DataFile& file, int header_length,
                                         int record_length) {
    const off_t lowest =
        std::max(lowest_start, static_cast<off_t>(dbase3_terminator_offset(header_length)) + 1);
    // header_length, then one below and one above, two below ...
    for (int step = 0; step <= 2 * search_distance; ++step) {
        const int distance = (step + 1) / 2;
        const off_t start = header_length + (step % 2 == 1 ? -distance : distance);
        if (start < lowest) {
            continue;
        }
        if (std::optional<FoundRecords> found = records_from(file, start, record_length)) {
            return found;
        }
    }
    return std::nullopt;
}
