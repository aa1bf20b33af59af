// The header of a data file of the dBASE family as it is stored: the 32-byte
// table header, the field descriptors up to the terminator 13, and what the
// version byte tells (which memo file, whether the Visual FoxPro layout with
// its 263-byte backlink after the terminator). No file handling here.
//
// API:
//   dbf_version(byte)          the version of a version byte, or nullptr
//   parse_dbf_header(bytes)    the header record and the descriptors
//   is_visual_foxpro(header)   whether the version is one of Visual FoxPro
//   stored_field_length(d)     a field's length as readers take it
//   descriptor_end(header)     where the descriptors and their terminator end
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The memo file that a data file's version names.
enum class MemoKind { none, dbt, fpt };

// One version byte of the family.
struct DbfVersion {
    std::uint8_t byte;
    const char* name;   // as the check names it: "dBASE III with a .DBT memo"
    MemoKind memo;      // the memo file the byte names
    bool visual_foxpro; // backlink after the terminator and the Visual FoxPro types
};

// The version of a version byte: 0x02 0xFB 0x03 0x83 0x04 0x8B 0xCB 0xF5
// 0x30 0x31 0x32; nullptr for any other byte.
const DbfVersion* dbf_version(std::uint8_t byte);

inline constexpr std::size_t dbf_table_header_size = 32;
inline constexpr std::size_t dbf_descriptor_size = 32;
inline constexpr std::size_t dbf_name_area_size = 11;
inline constexpr std::size_t vfp_backlink_size = 263;
// dBASE 7 (version 4 with its own layout): a 68-byte table header and
// descriptors of 48 bytes with a 32-byte name.
inline constexpr std::size_t dbase7_table_header_size = 68;
inline constexpr std::size_t dbase7_descriptor_size = 48;
// The table flags of Visual FoxPro (byte 28): the table has a memo file.
inline constexpr std::uint8_t vfp_table_has_memo = 0x02;
// The field flags of Visual FoxPro (descriptor byte 18).
inline constexpr std::uint8_t vfp_field_system = 0x01;
inline constexpr std::uint8_t vfp_field_nullable = 0x02;
inline constexpr std::uint8_t vfp_field_binary = 0x04;
inline constexpr std::uint8_t vfp_field_autoincrement = 0x08;

// One field descriptor as stored.
struct DbfDescriptor {
    std::string name_area; // the 11 bytes of the name (32 in dBASE 7)
    char type = 0;
    std::uint32_t displacement = 0; // Visual FoxPro: the field's offset in the record
    int length = 0;
    int decimals = 0;
    std::uint8_t flags = 0; // Visual FoxPro: the field flags above
    std::size_t offset = 0; // where the descriptor lies in the file
};

// The table header and the descriptors.
struct DbfHeader {
    std::uint8_t version = 0;
    std::uint8_t year = 0; // the last-update date: years since 1900, month, day
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::uint8_t table_flags = 0;
    std::vector<DbfDescriptor> fields;
    std::optional<std::size_t> terminator; // the offset of the 13 after the descriptors
    bool dbase7 = false;                   // dBASE 7's layout
};

// The header of the bytes at the start of a file: the first 32 bytes (bytes
// missing read as 0), then descriptors at 32-byte steps from offset 32 until
// one begins with 13 (the terminator) or the bytes end; or, for version 4
// in dBASE 7's layout, 48-byte descriptors from offset 68.
DbfHeader parse_dbf_header(std::string_view bytes);

// Whether the header's version is one of Visual FoxPro (the backlink after
// the terminator, the field flags and the displacements).
bool is_visual_foxpro(const DbfHeader& header);

// A field's length as readers take it: a character field's decimals byte is
// the high byte of a length above 255.
int stored_field_length(const DbfDescriptor& field);

// The offset after the terminator and, for Visual FoxPro, the backlink: the
// shortest header length the descriptors allow. 0 without a terminator.
std::size_t descriptor_end(const DbfHeader& header);

// The field name: the bytes of the name area before its first NUL.
std::string field_name(const DbfDescriptor& field);
