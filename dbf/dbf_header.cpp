// Reading the header of a data file of the dBASE family.
#include "dbf/dbf_header.h"

#include "dbf/dbf_layout.h"
#include "dbf/record_fields.h"

#include <array>

namespace {

constexpr std::array<DbfVersion, 11> versions = {{
    {0x02, "FoxBASE", MemoKind::none, false},
    {0xFB, "FoxBASE", MemoKind::none, false},
    {0x03, "dBASE III, FoxPro or dBASE IV without memo", MemoKind::none, false},
    {0x83, "dBASE III with a .DBT memo", MemoKind::dbt, false},
    {0x04, "dBASE IV/7", MemoKind::none, false},
    {0x8B, "dBASE IV with memo", MemoKind::dbt, false},
    {0xCB, "dBASE IV with memo", MemoKind::dbt, false},
    {0xF5, "FoxPro 2 with an .FPT memo", MemoKind::fpt, false},
    {0x30, "Visual FoxPro", MemoKind::fpt, true},
    {0x31, "Visual FoxPro with autoincrement", MemoKind::fpt, true},
    {0x32, "Visual FoxPro with varchar or varbinary", MemoKind::fpt, true},
}};

// The byte at an offset, 0 past the end.
std::uint8_t byte_at(std::string_view bytes, std::size_t offset) {
    return offset < bytes.size() ? static_cast<std::uint8_t>(bytes[offset]) : 0;
}

// An unsigned integer of `width` bytes at an offset, lowest byte first.
std::uint32_t value_at(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::string stored(width, '\0');
    for (std::size_t i = 0; i < width; ++i) {
        stored[i] = static_cast<char>(byte_at(bytes, offset + i));
    }
    return width == 2 ? get_le16(stored, 0) : get_le32(stored, 0);
}

} // namespace

const DbfVersion* dbf_version(std::uint8_t byte) {
    for (const DbfVersion& version : versions) {
        if (version.byte == byte) {
            return &version;
        }
    }
    return nullptr;
}

namespace {

// The descriptors from `first` at steps of `size` until one begins with
// the terminator or the bytes end; the name area is `name_size` bytes, and
// type, length and decimals follow it (at 11, 16, 17 in 32-byte descriptors;
// at 32, 33, 34 in dBASE 7's 48-byte ones).
void read_descriptors(std::string_view bytes, DbfHeader& header, std::size_t first,
                      std::size_t size) {
    const bool level7 = size == dbase7_descriptor_size;
    for (std::size_t at = first; at < bytes.size(); at += size) {
        if (byte_at(bytes, at) == descriptor_terminator) {
            header.terminator = at;
            return;
        }
        if (at + size > bytes.size()) {
            return;
        }
        DbfDescriptor field;
        field.offset = at;
        if (level7) {
            field.name_area = std::string(bytes.substr(at, 32));
            field.type = static_cast<char>(byte_at(bytes, at + 32));
            field.length = byte_at(bytes, at + 33);
            field.decimals = byte_at(bytes, at + 34);
        } else {
            field.name_area = std::string(bytes.substr(at, dbf_name_area_size));
            field.type = static_cast<char>(byte_at(bytes, at + 11));
            field.displacement = value_at(bytes, at + 12, 4);
            field.length = byte_at(bytes, at + 16);
            field.decimals = byte_at(bytes, at + 17);
            field.flags = byte_at(bytes, at + 18);
        }
        header.fields.push_back(std::move(field));
    }
}

// Whether the terminator lies where the header length puts it.
bool ends_at_header_length(const DbfHeader& header) {
    return header.terminator && (*header.terminator + 1 == header.header_length ||
                                 *header.terminator + 2 == header.header_length);
}

} // namespace

DbfHeader parse_dbf_header(std::string_view bytes) {
    DbfHeader header;
    header.version = byte_at(bytes, 0);
    header.year = byte_at(bytes, 1);
    header.month = byte_at(bytes, 2);
    header.day = byte_at(bytes, 3);
    header.record_count = value_at(bytes, 4, 4);
    header.header_length = static_cast<std::uint16_t>(value_at(bytes, 8, 2));
    header.record_length = static_cast<std::uint16_t>(value_at(bytes, 10, 2));
    header.table_flags = byte_at(bytes, 28);
    read_descriptors(bytes, header, dbf_table_header_size, dbf_descriptor_size);
    // Version 4 is dBASE IV's layout or dBASE 7's: a 68-byte table header
    // and 48-byte descriptors, taken when they end where the length says.
    if (header.version == 0x04 && !ends_at_header_length(header)) {
        DbfHeader level7 = header;
        level7.fields.clear();
        level7.terminator.reset();
        level7.dbase7 = true;
        read_descriptors(bytes, level7, dbase7_table_header_size, dbase7_descriptor_size);
        if (ends_at_header_length(level7)) {
            return level7;
        }
    }
    return header;
}

bool is_visual_foxpro(const DbfHeader& header) {
    const DbfVersion* version = dbf_version(header.version);
    return version != nullptr && version->visual_foxpro;
}

int stored_field_length(const DbfDescriptor& field) {
    return field.type == 'C' ? field.length + 256 * field.decimals : field.length;
}

std::size_t descriptor_end(const DbfHeader& header) {
    if (!header.terminator) {
        return 0;
    }
    return *header.terminator + 1 + (is_visual_foxpro(header) ? vfp_backlink_size : 0);
}

std::string field_name(const DbfDescriptor& field) {
    return field.name_area.substr(0, field.name_area.find('\0'));
}
