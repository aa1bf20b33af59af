// Finds where the records of a damaged data file start and how many there
// are, from the structure of a sound file (its record length and its field
// types) and the damaged file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <vector>

struct DataFile;
struct DbfHeader;

// What the bytes of a field may be, as the search tests them.
enum class FieldFit {
    numeric,     // N: digits, blanks, a sign, a point
    floating,    // F: the same, and an exponent
    date,        // D: eight digits or blanks
    logical,     // L: one of TtFfYyNn? or a blank
    memo_number, // a 10-byte memo block number: digits or blanks
};

// A field whose bytes are tested: its offset in the record, its length, its fit.
struct TestedField {
    int offset = 0;
    int length = 0;
    FieldFit fit = FieldFit::numeric;
};

// The records as the structure describes them. Fields that may hold any
// byte (C and the binary types) are not tested.
struct RecordShape {
    int record_length = 0;
    std::vector<TestedField> fields;
};

// The shape of the records of a header's descriptors.
RecordShape record_shape(const DbfHeader& header);

// How the records lie from a start S (the header length that lines them
// up): the whole records up to the end of the records, the bytes left over
// and how many records fit (a blank or "*" as the deletion flag, every
// tested field's bytes as its type allows).
struct FoundRecords {
    off_t start = 0;
    std::int64_t count = 0;
    std::int64_t left_over = 0;
    std::int64_t fitting = 0;
};

// How the records lie from one start. They end at a byte 26 at a record
// start that only bytes 0 and 26 follow (a file filled to whole blocks),
// else at the end of the file, without a last byte 26.
FoundRecords records_from(const DataFile& file, const RecordShape& shape, off_t start);

// Whether at least 90 % of the records from a start fit.
bool mostly_fitting(const FoundRecords& found);

// How far past a header length the records may start.
inline constexpr off_t search_distance = 32;

// Where the search looks for the start: from `lowest` to `highest`; on a
// tie the sound file's own header length wins (none: -1), then the start
// nearest to where the sound file's descriptors end, the lower of two.
struct SearchRange {
    off_t lowest = 0;
    off_t highest = 0;
    off_t descriptor_start = 0;
    off_t sound_header_length = -1;
};

// The range of a sound file's header: from where its descriptors (and the
// backlink) end to 32 bytes past its header length.
SearchRange search_range_of(const DbfHeader& sound);

// The start in the range that explains the records best. A start is one
// when at least 90 % of its records fit. Among those, a start with whole
// records beats one without, one that leaves no bytes over beats one that
// does, more fitting records beat fewer, then the tie rules of the range.
// Nothing when no start is one.
std::optional<FoundRecords> find_records(const DataFile& file, const RecordShape& shape,
                                         const SearchRange& range);
