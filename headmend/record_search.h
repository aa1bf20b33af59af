// Finds where the records of a damaged data file start and how many there
// are, from the sound file's header and record lengths and the file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

struct DataFile;

// Where the records were found: their start offset S (the header length
// that lines them up), the whole records and the bytes left over.
struct FoundRecords {
    off_t start = 0;
    std::int64_t count = 0;
    std::int64_t left_over = 0;
};

// How the records lie from a given start: the count and the bytes left
// over, or nothing when a record start holds neither a blank nor "*".
// The file's last byte 26, or a 26 at a record start followed by nothing but
// bytes 0 and 26 (a file filled to whole blocks), ends the records.
std::optional<FoundRecords> records_from(const DataFile& file, off_t start, int record_length);

// The start S from header_length - 32 to header_length + 32 (past the
// descriptors' terminator that header_length places, never below 33) at
// which every record start holds a blank or "*"; the one nearest
// header_length wins, the lower one on a tie. Nothing when no start lines
// the records up.
std::optional<FoundRecords> find_records(const DataFile& file, int header_length,
                                         int record_length);
