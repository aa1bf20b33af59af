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
    for (std::size_t at = dbf_table_header_size; at < bytes.size(); at += dbf_descriptor_size) {
        if (byte_at(bytes, at) == descriptor_terminator) {
            header.terminator = at;
            break;
        }
        if (at + dbf_descriptor_size > bytes.size()) {
            break;
        }
        DbfDescriptor field;
        field.offset = at;
        field.name_area = std::string(bytes.substr(at, dbf_name_area_size));
        field.type = static_cast<char>(byte_at(bytes, at + 11));
        field.displacement = value_at(bytes, at + 12, 4);
        field.length = byte_at(bytes, at + 16);
        field.decimals = byte_at(bytes, at + 17);
        field.flags = byte_at(bytes, at + 18);
        header.fields.push_back(std::move(field));
    }
    return header;
}

int stored_field_length(const DbfDescriptor& field) {
    return field.type == 'C' ? field.length + 256 * field.decimals : field.length;
}

std::size_t descriptor_end(const DbfHeader& header) {
    if (!header.terminator) {
        return 0;
    }
    const DbfVersion* version = dbf_version(header.version);
    const bool backlink = version != nullptr && version->visual_foxpro;
    return *header.terminator + 1 + (backlink ? vfp_backlink_size : 0);
}

std::string field_name(const DbfDescriptor& field) {
    return field.name_area.substr(0, field.name_area.find('\0'));
}
