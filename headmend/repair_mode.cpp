// The repair without a screen. With a sound file, the header written is the
// sound file's first min(S, HL) bytes with the record count and the header
// length S in them, ending with the terminator 13 when S < HL; from the file
// alone, only its record count and header length change. No byte at or
// after S is written but an end-of-file mark appended after the last record,
// so the records stay as they are.
#include "headmend/repair_mode.h"

#include "console/console.h"
#include "dbf/dbf_header.h"
#include "dbf/dbf_layout.h"
#include "dbf/record_fields.h"
#include "headmend/data_file.h"
#include "headmend/dbf_check.h"
#include "headmend/record_search.h"
#include "headmend/repair_write.h"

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

// "1 record", "2 records".
std::string counted(long long value, const std::string& one, const std::string& many) {
    return std::to_string(value) + " " + (value == 1 ? one : many);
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

// Where the end-of-file mark goes: right after the last whole record, when
// no mark follows the records there.
std::optional<off_t> missing_mark(const DataFile& file, const FoundRecords& found,
                                  int record_length) {
    const off_t end = found.start + found.count * record_length;
    if (end > file.size || end + found.left_over != file.size ||
        (end < file.size && read_bytes(file, end, 1)[0] == static_cast<char>(end_of_file_mark))) {
        return std::nullopt;
    }
    return end;
}

// Saves the backup, writes and reads back. Returns the backup's name, or ""
// with the reason in the outcome.
std::string write_repair(const std::string& name, DataFile& file, const RepairWrite& write,
                         RepairOutcome& outcome) {
    RepairBackup backup;
    try {
        backup = save_repair_backup(file, write);
    } catch (const DataFileError& error) {
        outcome.reason = "no backup of " + name + " could be saved: " + failure_cause(error) +
                         "; nothing was changed";
        return "";
    }
    if (!write_and_read_back(file, write, backup)) {
        outcome.reason = name + " did not read back as written; it is as it was";
        return "";
    }
    return backup.name;
}

// How the report tells the mark written.
std::string mark_report(const RepairWrite& write, off_t old_size) {
    if (!write.mark_at) {
        return "";
    }
    const off_t after = old_size - *write.mark_at;
    return "end-of-file mark written at offset " + std::to_string(*write.mark_at) +
           (after > 0 ? " over the first of " + counted(after, "byte", "bytes") + " left over"
                      : "");
}

// The repair from a sound file, once both files are open.
RepairOutcome repair_from_sound(const RepairRequest& request, const DataFile& sound,
                                DataFile& damaged) {
    RepairOutcome outcome;
    const std::string& sound_name = *request.sound;
    const std::optional<DbfHeader> structure = sound_header_of(sound);
    if (!structure) {
        outcome.reason = sound_name + " is not a dBASE III data file";
        return outcome;
    }
    const DbfVersion* version = dbf_version(structure->version);
    // What the damaged file still tells of itself must match the sound file.
    const DbfHeader own = parse_dbf_header(header_bytes_of(damaged));
    const DbfVersion* own_version = dbf_version(own.version);
    if (own_version != nullptr && own.version != structure->version) {
        outcome.reason = request.damaged + " is a file of " + own_version->name + ", " +
                         sound_name + " of " + version->name +
                         ": a sound file of the same version is needed";
        return outcome;
    }
    if (own_version != nullptr && structure_findings(own).empty()) {
        if (const std::string difference = structure_difference(own, *structure);
            !difference.empty()) {
            outcome.reason = "the fields of " + request.damaged + " differ from those of " +
                             sound_name + " (" + difference +
                             "): a sound file of the same structure is needed";
            return outcome;
        }
    }

    const int header_length = structure->header_length;
    const int record_length = structure->record_length;
    const RecordShape shape = record_shape(*structure);
    const auto lowest = static_cast<off_t>(descriptor_end(*structure));
    // The search for the records' start is made unless both the header
    // length and the record count are given; with the length alone it tells
    // whether another start fits the records better.
    const bool both_given = request.header_length && request.records;
    const std::optional<FoundRecords> best =
        both_given ? std::nullopt : find_records(damaged, shape, search_range_of(*structure));
    FoundRecords found;
    if (request.header_length) {
        if (*request.header_length < lowest) {
            outcome.reason = "a header length of " + std::to_string(*request.header_length) +
                             " cuts off the field descriptors";
            return outcome;
        }
        found = records_from(damaged, shape, static_cast<off_t>(*request.header_length));
        if (found.fitting < (best ? best->fitting : found.count)) {
            outcome.warnings.push_back("at header length " + std::to_string(found.start) + ", " +
                                       std::to_string(found.count - found.fitting) + " of the " +
                                       counted(found.count, "record", "records") +
                                       (found.count - found.fitting == 1 ? " does" : " do") +
                                       " not fit the structure of " + sound_name);
        }
    } else if (best) {
        found = *best;
    } else {
        outcome.reason = "no header length lines up the records of " + request.damaged;
        return outcome;
    }
    const long long count = request.records.value_or(found.count);
    if (count > found.count) {
        const long long past = count - found.count;
        outcome.warnings.push_back(
            std::to_string(past) + " of the " + counted(count, "record", "records") +
            (past == 1 ? " lies" : " lie") + " past the end of the file at header length " +
            std::to_string(found.start));
    } else if (count < found.count) {
        outcome.warnings.push_back(
            "--records " + std::to_string(count) + " is below the " + std::to_string(found.count) +
            " records found: records past it are hidden from " + "readers that trust the count");
    }

    const off_t start = found.start;
    RepairWrite write;
    write.start =
        patched_header(sound, static_cast<int>(std::min<off_t>(start, header_length)),
                       header_length, static_cast<std::uint32_t>(count), static_cast<int>(start));
    write.mark_at = missing_mark(damaged, found, record_length);
    const off_t old_size = damaged.size;
    const std::string backup = write_repair(request.damaged, damaged, write, outcome);
    if (backup.empty()) {
        return outcome;
    }
    outcome.repaired = true;
    outcome.report = request.damaged + " repaired: header length " + std::to_string(start) + ", " +
                     std::to_string(count) + " records of " + std::to_string(record_length) +
                     " bytes";
    if (write.mark_at) {
        outcome.report += ", " + mark_report(write, old_size);
    } else if (found.left_over != 0 && count == found.count) {
        outcome.report += ", " + std::to_string(found.left_over) + " bytes left over";
    }
    outcome.report += ", backup " + backup;
    return outcome;
}

// Why a file cannot be repaired from itself, "" when it can: its version,
// its descriptors, its record length and its date must be intact.
std::string unprovable(const DbfHeader& header, const std::string& header_bytes) {
    const std::string needed = ": a sound file of the same structure is needed";
    if (dbf_version(header.version) == nullptr) {
        return "the version byte is damaged" + needed;
    }
    if (const std::vector<CheckFinding> findings = structure_findings(header); !findings.empty()) {
        if (is_dbase2_header(header_bytes)) {
            return "the file is a dBASE II data file, which headmend does not repair";
        }
        return (findings.front().code == "record-length" ? "the record length is damaged"
                                                         : "the descriptors are damaged") +
               needed;
    }
    if (!date_is_valid(header)) {
        return "the last-update date is damaged" + needed;
    }
    const DbfVersion* version = dbf_version(header.version);
    if (version->visual_foxpro && header.header_length == descriptor_end(header) &&
        !header_padding_is_valid(header_bytes, header)) {
        return "the backlink is damaged" + needed;
    }
    return "";
}

// The repair from what the file itself tells.
RepairOutcome repair_from_itself(const RepairRequest& request, DataFile& file) {
    RepairOutcome outcome;
    const std::string bytes = header_bytes_of(file);
    if (file.size < static_cast<off_t>(dbf_table_header_size)) {
        outcome.reason = request.damaged + " holds no table header" +
                         ": a sound file of the same structure is needed";
        return outcome;
    }
    const DbfHeader header = parse_dbf_header(bytes);
    if (const std::string reason = unprovable(header, bytes); !reason.empty()) {
        outcome.reason = reason;
        return outcome;
    }
    // Only the deletion flags are tested: the count is proved when they
    // stride at the record length to the end of the records.
    RecordShape flags_only;
    flags_only.record_length = header.record_length;
    const auto lowest = static_cast<off_t>(descriptor_end(header));
    off_t start = header.header_length;
    const bool length_sound =
        start >= lowest && start <= file.size && header_padding_is_valid(bytes, header);
    if (!length_sound) {
        const std::optional<FoundRecords> best = find_records(
            file, record_shape(header),
            {lowest, std::max<off_t>(start, lowest + 1) + search_distance, lowest, -1});
        if (!best) {
            outcome.reason = "the header length " + std::to_string(header.header_length) +
                             " is damaged and no header length lines up the records";
            return outcome;
        }
        start = best->start;
    }
    const FoundRecords found = records_from(file, flags_only, start);
    if (found.fitting != found.count) {
        outcome.reason = "the deletion flags do not stride at the record length (" +
                         std::to_string(found.count - found.fitting) + " of " +
                         counted(found.count, "record", "records") + "), so the count cannot " +
                         "be proved: a sound file of the same structure is needed";
        return outcome;
    }
    RepairWrite write;
    write.start = bytes.substr(0, static_cast<std::size_t>(header_record_length));
    put_le32(write.start, header_record_count.offset, static_cast<std::uint32_t>(found.count));
    put_le16(write.start, header_record_header_length.offset, static_cast<std::uint16_t>(start));
    write.mark_at = missing_mark(file, found, header.record_length);
    const off_t old_size = file.size;

    std::vector<std::string> mended;
    if (found.count != header.record_count) {
        mended.push_back("record count " + std::to_string(found.count) + " (was " +
                         std::to_string(header.record_count) + ")");
    }
    if (start != header.header_length) {
        mended.push_back("header length " + std::to_string(start) + " (was " +
                         std::to_string(header.header_length) + ")");
    }
    if (write.mark_at) {
        mended.push_back(mark_report(write, old_size));
    }
    if (mended.empty()) {
        outcome.repaired = true;
        outcome.report = request.damaged + ": nothing to repair";
        return outcome;
    }
    const std::string backup = write_repair(request.damaged, file, write, outcome);
    if (backup.empty()) {
        return outcome;
    }
    outcome.repaired = true;
    outcome.report = request.damaged + " repaired:";
    for (std::size_t i = 0; i < mended.size(); ++i) {
        outcome.report += (i == 0 ? " " : ", ") + mended[i];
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
    if (names.empty() || names.size() > 2) {
        reason = "--repair needs the damaged file, and the sound file unless the damaged file "
                 "alone tells what to repair";
        return std::nullopt;
    }
    if (names.size() == 1 && (request.records || request.header_length)) {
        reason = "--records and --header-length need a sound file";
        return std::nullopt;
    }
    request.damaged = completed_name(names[0]);
    if (names.size() == 2) {
        request.sound = completed_name(names[1]);
    }
    return request;
}

RepairOutcome repair_data_file(const RepairRequest& request) {
    // A write past the file size limit fails with EFBIG, as on a full disk,
    // instead of ending the process with a backup cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string name = request.sound.value_or(request.damaged);
    try {
        if (!request.sound) {
            DataFile damaged = open_data_file(request.damaged, true);
            return repair_from_itself(request, damaged);
        }
        const DataFile sound = open_data_file(*request.sound, false);
        name = request.damaged;
        DataFile damaged = open_data_file(request.damaged, true);
        if (same_file(sound, damaged)) {
            RepairOutcome outcome;
            outcome.reason = request.damaged + " and " + *request.sound + " are one file";
            return outcome;
        }
        return repair_from_sound(request, sound, damaged);
    } catch (const DataFileError& error) {
        RepairOutcome outcome;
        outcome.reason = file_reason(name, error);
        return outcome;
    }
}
