// The dBASE II and dBASE III data file layouts, byte by byte, as the kit
// writes and reads them. No file handling here: callers write the bytes
// through a console record file.
//
// API:
//   DbfField{name, width}              one character field of a new file
//   dbase_field_name(name)             the 10-byte name area of a descriptor
//   dbase3_file_bytes(fields)          a whole empty dBASE III file (n = 1..128
//                                      fields; HL + 1 bytes, the mark last)
//   dbase2_file_bytes(fields)          a whole empty dBASE II file (522 bytes;
//                                      only the first 32 fields are described)
//   dbase3_header_length(n)            HL = 32 * n + 34
//   dbase3_terminator_offset(HL)       where the 13 after the descriptors lies
//   dbase_record_length(fields)        RL = 1 + the sum of the widths
//   little_endian_bytes(value, width)  an unsigned integer, low byte first
//                                      (with the record fields' other codecs)
//   header_record_* slices             the 12-byte header record that headmend
//                                      reads from a dBASE III file
//   the format, size and marker constants below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbf/dbf_header.h"
#include "dbf/record_fields.h"

// One character field of a new data file: its name as typed and its width.
struct DbfField {
    std::string name;
    int width = 0;
};

// A named part of a record buffer.
struct ByteSlice {
    std::size_t offset;
    std::size_t width;
};

// Format bytes, descriptor sizes, markers and the fixed last-update date.
inline constexpr std::uint8_t dbase2_format = 2;
inline constexpr std::uint8_t dbase3_format = 3;
inline constexpr std::size_t dbase2_descriptor_size = 16;
inline constexpr std::size_t dbase3_descriptor_size = dbf_descriptor_size;
inline constexpr std::size_t dbase2_descriptors_offset = 8;
inline constexpr std::size_t dbase2_max_descriptors = 32;
inline constexpr std::size_t dbase2_end_of_file_offset = 521;
inline constexpr std::size_t dbase2_file_length = dbase2_end_of_file_offset + 1;
inline constexpr std::size_t dbase3_descriptors_offset = dbf_table_header_size;
inline constexpr std::size_t dbase3_max_fields = 128;
inline constexpr std::size_t dbf_block_size = 128;
inline constexpr std::size_t field_name_size = 10;
inline constexpr char character_type = 'C';
inline constexpr std::uint8_t descriptor_terminator = 13;
inline constexpr std::uint8_t end_of_file_mark = 26;
inline constexpr std::uint8_t fixed_year = 84;
inline constexpr std::uint8_t fixed_month = 11;
inline constexpr std::uint8_t fixed_day = 11;

// The first 12 bytes of a dBASE III file, the header record that headmend
// reads from the sound file and patches: the format byte and the date
// (bytes 0-3), then these.
inline constexpr int header_record_length = 12;
inline constexpr ByteSlice header_record_count{4, 4};
inline constexpr ByteSlice header_record_header_length{8, 2};
inline constexpr ByteSlice header_record_data_length{10, 2};
// The largest record count that the four bytes of a dBASE III header hold.
inline constexpr long long largest_record_count = 4294967295LL;

// The 8-byte header at the start of a dBASE II file.
struct Dbase2Header {
    std::uint8_t format = dbase2_format;
    std::uint16_t record_count = 0;
    std::uint8_t month = fixed_month;
    std::uint8_t day = fixed_day;
    std::uint8_t year = fixed_year;
    std::uint16_t record_length = 0;
};

// A 16-byte dBASE II field descriptor.
struct Dbase2FieldDescriptor {
    std::string name_area; // 10 bytes
    char type = character_type;
    std::uint8_t width = 0;
};

// The name area: the name up to its first space, at most 10 characters,
// a-z made capitals, the rest of the 10 bytes zero.
std::string dbase_field_name(const std::string& name);

// HL of a dBASE III file with `field_count` fields.
int dbase3_header_length(std::size_t field_count);

// The offset of the 13 that ends the descriptors of a dBASE III header of
// length HL: after the 32-byte header and every whole descriptor before HL.
int dbase3_terminator_offset(int header_length);

// RL: one deletion-flag byte plus the widths of the fields.
int dbase_record_length(const std::vector<DbfField>& fields);

// The encoded forms of the records above.
// A dBASE III header and descriptor are written from the forms that
// parse_dbf_header reads them into (version, date, count and lengths; a
// descriptor's name area, type, length and decimals).
std::string header_bytes(const DbfHeader& header);
std::string descriptor_bytes(const DbfDescriptor& descriptor);
std::string header_bytes(const Dbase2Header& header);
std::string descriptor_bytes(const Dbase2FieldDescriptor& descriptor);

// A whole empty dBASE III data file for 1 to 128 fields.
std::string dbase3_file_bytes(const std::vector<DbfField>& fields);

// A whole empty dBASE II data file; fields after the 32nd get no descriptor.
std::string dbase2_file_bytes(const std::vector<DbfField>& fields);
