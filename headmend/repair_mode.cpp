// The repair without a screen. The header written is the sound file's first
// min(S, HL) bytes with the record count and the header length S in them,
// ending with the terminator 13 when S < HL; no byte at or after S is
// written, so the records stay as they are.
#include "headmend/repair_mode.h"

#include "console/console.h"
#include "dbf/dbf_layout.h"
#include "headmend/data_file.h"
#include "headmend/record_search.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <sys/stat.h>

namespace {

constexpr long long largest_header_length = 65535;

// A whole number from 0 to `largest`, written in decimal digits only.
std::optional<long long> whole_number(const std::string& text, long long largest) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > largest) {
        return std::nullopt;
    }
    return value;
}

// The failure of a file operation on a named file.
std::string file_reason(const std::string& name, const DataFileError& error) {
    return name + ": " + failure_cause(error);
}

// The name as given, or with ".DBF" when it has no extension and no file
// of that name exists, as the dialogue completes a typed name.
std::string completed_name(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const bool has_extension =
        name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
    struct stat status {};
    if (has_extension || name.empty() || ::stat(find_file(name).c_str(), &status) == 0) {
        return name;
    }
    return name + ".DBF";
}

// Repairs once the files are open; throws DataFileError on a file failure.
RepairOutcome repair_open_files(const RepairRequest& request, const DataFile& sound,
                                DataFile& damaged) {
    RepairOutcome outcome;
    if (!is_dbase3_header(sound)) {
        outcome.reason = request.sound + " is not a dBASE III data file";
        return outcome;
    }
    const std::string record = read_bytes(sound, 0, header_record_length);
    const int header_length = get_le16(record, header_record_header_length.offset);
    const int record_length = get_le16(record, header_record_data_length.offset);
    std::optional<FoundRecords> found;
    if (request.header_length) {
        if (*request.header_length <= dbase3_terminator_offset(header_length)) {
            outcome.reason = "a header length of " + std::to_string(*request.header_length) +
                             " cuts off the field descriptors";
            return outcome;
        }
        found = records_from(damaged, static_cast<off_t>(*request.header_length), record_length);
        if (!found) {
            outcome.reason = "the records do not line up at header length " +
                             std::to_string(*request.header_length);
            return outcome;
        }
    } else {
        found = find_records(damaged, header_length, record_length);
        if (!found) {
            outcome.reason = "no header length lines up the records of " + request.damaged;
            return outcome;
        }
    }
    const long long count = request.records.value_or(found->count);
    if (count > found->count) {
        outcome.reason = request.damaged + " holds only " + std::to_string(found->count) +
                         " records at header length " + std::to_string(found->start);
        return outcome;
    }

    const off_t start = found->start;
    const std::string header =
        patched_header(sound, static_cast<int>(std::min<off_t>(start, header_length)),
                       header_length, static_cast<std::uint32_t>(count), static_cast<int>(start));
    const std::string old_bytes = read_bytes(damaged, 0, header.size());
    std::string backup;
    try {
        backup = write_backup(damaged, static_cast<off_t>(header.size()));
    } catch (const DataFileError& error) {
        outcome.reason = "no backup of " + request.damaged +
                         " could be saved: " + failure_cause(error) + "; nothing was changed";
        return outcome;
    }
    overwrite_start(damaged, header);

    // The check: the header as written, and a flag at every record start.
    const std::optional<FoundRecords> check = records_from(damaged, start, record_length);
    if (read_bytes(damaged, 0, header.size()) != header || !check || check->count < count) {
        overwrite_start(damaged, old_bytes);
        outcome.reason = request.damaged + " did not read back as written; it is as it was";
        return outcome;
    }
    if (count < found->count) {
        outcome.warnings.push_back(
            "--records " + std::to_string(count) + " is below the " + std::to_string(found->count) +
            " records found: records past it are hidden from " + "readers that trust the count");
    }
    outcome.repaired = true;
    outcome.report = request.damaged + " repaired: header length " + std::to_string(start) + ", " +
                     std::to_string(count) + " records of " + std::to_string(record_length) +
                     " bytes";
    if (found->left_over != 0 && count == found->count) {
        outcome.report += ", " + std::to_string(found->left_over) + " bytes left over";
    }
    outcome.report += ", backup " + backup;
    return outcome;
}

} // namespace

std::optional<RepairRequest> parse_repair_request(const std::vector<std::string>& words,
                                                  std::string& reason) {
    RepairRequest request;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "--records" || word == "--header-length") {
            const bool records = word == "--records";
            const long long largest = records ? largest_record_count : largest_header_length;
            const std::optional<long long> value =
                at + 1 < words.size() ? whole_number(words[at + 1], largest) : std::nullopt;
            if (!value) {
                reason = word + " needs a number from 0 to " + std::to_string(largest);
                return std::nullopt;
            }
            std::optional<long long>& given = records ? request.records : request.header_length;
            if (given) {
                reason = word + " is given twice";
                return std::nullopt;
            }
            given = value;
            ++at;
        } else if (word.rfind("--", 0) == 0) {
            reason = "unknown option '" + word + "'";
            return std::nullopt;
        } else {
            names.push_back(word);
        }
    }
    if (names.size() != 2) {
        reason = "--repair needs the damaged file and the sound file";
        return std::nullopt;
    }
    request.damaged = completed_name(names[0]);
    request.sound = completed_name(names[1]);
    return request;
}

RepairOutcome repair_data_file(const RepairRequest& request) {
    // A write past the file size limit fails with EFBIG, as on a full disk,
    // instead of ending the process with a backup cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string name = request.sound;
    try {
        const DataFile sound = open_data_file(request.sound, false);
        name = request.damaged;
        DataFile damaged = open_data_file(request.damaged, true);
        if (same_file(sound, damaged)) {
            RepairOutcome outcome;
            outcome.reason = request.damaged + " and " + request.sound + " are one file";
            return outcome;
        }
        return repair_open_files(request, sound, damaged);
    } catch (const DataFileError& error) {
        RepairOutcome outcome;
        outcome.reason = file_reason(name, error);
        return outcome;
    }
}
