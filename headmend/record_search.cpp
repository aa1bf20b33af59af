// The search for the record start: every record begins with its deletion
// flag, a blank or "*", and its fields hold what their types allow, so a
// start is right when the records line up from it to the end of the file.
// One reading of the file scores every candidate start at once.
#include "headmend/record_search.h"

#include "console/terminal.h"
#include "dbf/dbf_header.h"
#include "dbf/dbf_layout.h"
#include "headmend/data_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes read at a time.
constexpr off_t chunk_size = 1 << 20;
// The longest run of filling at the end of a file that is looked at.
constexpr off_t longest_filling = 1 << 20;

// Whether a byte is a record's deletion flag.
bool is_flag(char byte) {
    return byte == ' ' || byte == '*';
}

// Whether a field's bytes are what its type allows.
bool field_fits(const char* bytes, const TestedField& field) {
    const auto allowed = [&](const char* set) {
        for (int i = 0; i < field.length; ++i) {
            if (bytes[i] == '\0' || std::strchr(set, bytes[i]) == nullptr) {
                return false;
            }
        }
        return true;
    };
    switch (field.fit) {
    case FieldFit::numeric:
        return allowed("0123456789 +-.");
    case FieldFit::floating:
        return allowed("0123456789 +-.eE");
    case FieldFit::date:
    case FieldFit::memo_number:
        return allowed("0123456789 ");
    case FieldFit::logical:
        return allowed("TtFfYyNn? ");
    }
    return true;
}

// Whether a record's flag and tested fields fit.
bool record_fits(const char* record, const RecordShape& shape) {
    if (!is_flag(record[0])) {
        return false;
    }
    return std::all_of(shape.fields.begin(), shape.fields.end(), [&](const TestedField& field) {
        return field_fits(record + field.offset, field);
    });
}

// The end of a file's records as every start sees it: where its filling
// (the bytes 0 and 26 at its end) begins, and those bytes.
struct FileEnd {
    off_t size = 0;
    off_t filling_start = 0;
    std::string filling;
    bool last_is_mark = false;
};

FileEnd file_end(const DataFile& file) {
    FileEnd end;
    end.size = file.size;
    end.filling_start = file.size;
    const off_t from = std::max<off_t>(0, file.size - longest_filling);
    const std::string tail = read_bytes(file, from, static_cast<std::size_t>(file.size - from));
    const std::size_t last_other = tail.find_last_not_of(std::string("\0\x1a", 2));
    const std::size_t filling_at = last_other == std::string::npos ? 0 : last_other + 1;
    if (last_other != std::string::npos || from == 0) {
        end.filling_start = from + static_cast<off_t>(filling_at);
        end.filling = tail.substr(filling_at);
    }
    end.last_is_mark = !tail.empty() && tail.back() == static_cast<char>(end_of_file_mark);
    return end;
}

// Where the records from a start end.
off_t records_end(const FileEnd& end, off_t start, int record_length) {
    const auto length = static_cast<off_t>(record_length);
    off_t at = std::max(start, end.filling_start);
    at = start + (at - start + length - 1) / length * length;
    for (; at < end.size; at += length) {
        if (end.filling[static_cast<std::size_t>(at - end.filling_start)] ==
            static_cast<char>(end_of_file_mark)) {
            return at;
        }
    }
    return end.last_is_mark ? end.size - 1 : end.size;
}

// A start being scored.
struct Candidate {
    FoundRecords found;
    off_t end = 0;
    std::int64_t bad = 0;
    std::int64_t bad_allowed = 0; // more bad records than these and it is no start
};

// The candidates for these starts, their records counted.
std::vector<Candidate> candidates_for(const DataFile& file, const RecordShape& shape,
                                      const std::vector<off_t>& starts, bool score_all) {
    const FileEnd end = file_end(file);
    std::vector<Candidate> candidates;
    for (const off_t start : starts) {
        Candidate candidate;
        candidate.found.start = start;
        candidate.end = std::max(start, records_end(end, start, shape.record_length));
        const off_t span = candidate.end - start;
        candidate.found.count = span / shape.record_length;
        candidate.found.left_over = span % shape.record_length;
        candidate.bad_allowed = score_all ? candidate.found.count : candidate.found.count / 10;
        candidates.push_back(candidate);
    }
    return candidates;
}

// Scores the candidates in one reading of the file.
void score(const DataFile& file, const RecordShape& shape, std::vector<Candidate>& candidates) {
    if (candidates.empty()) {
        return;
    }
    const auto length = static_cast<off_t>(shape.record_length);
    off_t first = candidates.front().found.start;
    off_t last = first;
    for (const Candidate& candidate : candidates) {
        first = std::min(first, candidate.found.start);
        last = std::max(last, candidate.end);
    }
    std::string bytes;
    for (off_t chunk = first; chunk < last; chunk += chunk_size) {
        // A long search of a large file ends when a signal asks the program to.
        throw_if_end_requested();
        const off_t chunk_end = std::min(last, chunk + chunk_size);
        read_into(file, chunk, static_cast<std::size_t>(chunk_end - chunk + length), bytes);
        bool any_alive = false;
        for (Candidate& candidate : candidates) {
            if (candidate.bad > candidate.bad_allowed) {
                continue;
            }
            any_alive = true;
            const off_t start = candidate.found.start;
            off_t record =
                start >= chunk ? start : start + (chunk - start + length - 1) / length * length;
            for (; record < chunk_end && record + length <= candidate.end; record += length) {
                if (record_fits(bytes.data() + (record - chunk), shape)) {
                    ++candidate.found.fitting;
                } else if (++candidate.bad > candidate.bad_allowed) {
                    break;
                }
            }
        }
        if (!any_alive) {
            return;
        }
    }
}

// Right after the descriptors' terminator, one byte later (the two forms of
// the header) or at the sound file's header length.
bool header_can_end_at(off_t start, const SearchRange& range) {
    return start == range.descriptor_start || start == range.descriptor_start + 1 ||
           start == range.sound_header_length;
}

// Whether a candidate ranks before another.
bool ranks_before(const Candidate& one, const Candidate& other, const SearchRange& range) {
    const FoundRecords& a = one.found;
    const FoundRecords& b = other.found;
    if ((a.count > 0) != (b.count > 0)) {
        return a.count > 0;
    }
    // Without a whole record, a start that leaves nothing over counts only
    // where a header of this structure can end; elsewhere it would take a
    // part record into the header.
    const bool left_over_tells =
        a.count > 0 || (header_can_end_at(a.start, range) && header_can_end_at(b.start, range));
    if (left_over_tells && (a.left_over == 0) != (b.left_over == 0)) {
        return a.left_over == 0;
    }
    if (a.fitting != b.fitting) {
        return a.fitting > b.fitting;
    }
    if ((a.start == range.sound_header_length) != (b.start == range.sound_header_length)) {
        return a.start == range.sound_header_length;
    }
    const off_t preferred = range.descriptor_start;
    const off_t distance_a = a.start > preferred ? a.start - preferred : preferred - a.start;
    const off_t distance_b = b.start > preferred ? b.start - preferred : preferred - b.start;
    if (distance_a != distance_b) {
        return distance_a < distance_b;
    }
    return a.start < b.start;
}

} // namespace

RecordShape record_shape(const DbfHeader& header) {
    RecordShape shape;
    shape.record_length = header.record_length;
    const bool visual_foxpro = is_visual_foxpro(header);
    int offset = 1;
    for (const DbfDescriptor& field : header.fields) {
        const int length = stored_field_length(field);
        std::optional<FieldFit> fit;
        switch (field.type) {
        case 'N':
            fit = FieldFit::numeric;
            break;
        case 'F':
            fit = FieldFit::floating;
            break;
        case 'D':
            fit = FieldFit::date;
            break;
        case 'L':
            fit = FieldFit::logical;
            break;
        case 'M':
        case 'G':
        case 'P':
            if (!visual_foxpro && length == 10) {
                fit = FieldFit::memo_number;
            }
            break;
        default:
            break;
        }
        if (fit && offset + length <= shape.record_length) {
            shape.fields.push_back({offset, length, *fit});
        }
        offset += length;
    }
    return shape;
}

SearchRange search_range_of(const DbfHeader& sound) {
    SearchRange range;
    range.lowest = static_cast<off_t>(descriptor_end(sound));
    range.highest = static_cast<off_t>(sound.header_length) + search_distance;
    range.descriptor_start = range.lowest;
    range.sound_header_length = sound.header_length;
    return range;
}

FoundRecords records_from(const DataFile& file, const RecordShape& shape, off_t start) {
    if (shape.record_length < 1) {
        return FoundRecords{start, 0, 0, 0};
    }
    std::vector<Candidate> candidates = candidates_for(file, shape, {start}, true);
    score(file, shape, candidates);
    return candidates.front().found;
}

bool mostly_fitting(const FoundRecords& found) {
    return found.fitting * 10 >= found.count * 9;
}

std::optional<FoundRecords> find_records(const DataFile& file, const RecordShape& shape,
                                         const SearchRange& range) {
    if (shape.record_length < 1) {
        return std::nullopt;
    }
    std::vector<off_t> starts;
    for (off_t start = range.lowest; start <= range.highest && start <= file.size; ++start) {
        starts.push_back(start);
    }
    std::vector<Candidate> candidates = candidates_for(file, shape, starts, false);
    score(file, shape, candidates);
    std::optional<Candidate> best;
    for (const Candidate& candidate : candidates) {
        if (candidate.bad <= candidate.bad_allowed && mostly_fitting(candidate.found) &&
            (!best || ranks_before(candidate, *best, range))) {
            best = candidate;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return best->found;
}
