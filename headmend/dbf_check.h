// The diagnosis of a data file of the dBASE family: what is wrong with its
// header, its descriptors, its records and its memo file, as findings that
// the check mode prints and the repair acts on. Prints nothing.
#pragma once

#include "dbf/dbf_header.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct DataFile;

enum class Severity { error, warning };

// One finding: its severity, a stable code that names what it is about
// ("record-count", "end-of-file" ...) and the message.
struct CheckFinding {
    Severity severity = Severity::error;
    std::string code;
    std::string message;
};

// The bytes at the start of a file that can hold its header: the largest
// header length and a Visual FoxPro backlink.
std::string header_bytes_of(const DataFile& file);

// What is wrong with the version byte, the descriptors and the record
// length: errors only. None means the structure is intact.
std::vector<CheckFinding> structure_findings(const DbfHeader& header);

// Whether the bytes are the header of a dBASE II data file: format byte 2,
// 16-byte descriptors from offset 8 of valid names, types C, N or L and
// lengths that add up to the record length, ended by the terminator.
// headmend mends the dBASE III family only; such a file is named as what
// it is instead of a FoxBASE file with damaged descriptors.
bool is_dbase2_header(const std::string& header_bytes);

// Whether the last-update date is a date.
bool date_is_valid(const DbfHeader& header);

// Whether the bytes after the terminator up to the header length are what
// a sound header holds there: NUL bytes, or a file name (Visual FoxPro's
// backlink to its database) and NUL bytes.
bool header_padding_is_valid(const std::string& header_bytes, const DbfHeader& header);

// How the records lie behind the header: the whole records whose deletion
// flags are valid from the header length on, up to the end of the records.
struct RecordSpan {
    std::int64_t flagged = 0;       // records from the start with a valid flag, in a row
    std::int64_t bad_flags = 0;     // records within the count whose flag is not valid
    std::int64_t first_bad = 0;     // the number of the first of them (from 1)
    off_t end = 0;                  // where the flagged records end
    bool mark_after = false;        // a byte 26 lies at `end`
    off_t after_mark = 0;           // the bytes after that mark
    bool only_padding_after = true; // ... and they are all 0 or 26
};

// The records behind a header of this length and record length, the count
// of the header deciding which flags are errors.
RecordSpan record_span(const DataFile& file, off_t header_length, int record_length,
                       std::int64_t record_count);

// The memo file beside a data file that the header names, found regardless
// of case; "" when the header names none.
std::string memo_file_name(const std::string& path, const DbfHeader& header);

// The header of a file that can serve as the sound file of a repair: a
// version of the family, descriptors ended by their terminator, a header
// length that holds them (and the backlink) and records of at least two
// bytes. Nothing for any other file.
std::optional<DbfHeader> sound_header_of(const DataFile& file);

// How a damaged file's intact descriptors differ from the sound file's
// ("" when they are the same fields): names, types, lengths, decimals.
std::string structure_difference(const DbfHeader& damaged, const DbfHeader& sound);

// Every finding on the file at `path`, open as `file`.
std::vector<CheckFinding> check_data_file(const DataFile& file);
