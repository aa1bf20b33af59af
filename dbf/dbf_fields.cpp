// Reading the field descriptors: dBASE III files (format byte 3, or 0x83
// with memo fields) describe fields in 32-byte entries from offset 32,
// dBASE II files (format byte 2) in 16-byte entries from offset 8; both end
// the entries with the byte 13.
#include "dbf/dbf_fields.h"

#include <cstdint>
#include <string>

namespace {

// One descriptor's name area up to its first zero byte.
std::string name_at(std::string_view bytes, std::size_t offset) {
    const std::string_view area = bytes.substr(offset, field_name_size + 1);
    return std::string(area.substr(0, area.find('\0')));
}

} // namespace

std::vector<DbfField> dbf_fields_of(std::string_view bytes) {
    std::vector<DbfField> fields;
    if (bytes.empty())
        return fields;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const bool dbase3 = (byte(0) & 7) == dbase3_format;
    const bool dbase2 = byte(0) == dbase2_format;
    if (!dbase3 && !dbase2)
        return fields;
    const std::size_t first = dbase3 ? dbase3_descriptors_offset : dbase2_descriptors_offset;
    const std::size_t size = dbase3 ? dbase3_descriptor_size : dbase2_descriptor_size;
    const std::size_t width_at = dbase3 ? 16 : 12;
    const std::size_t most = dbase3 ? dbase3_max_fields : dbase2_max_descriptors;
    for (std::size_t offset = first; offset + size <= bytes.size() && fields.size() < most;
         offset += size) {
        if (byte(offset) == descriptor_terminator)
            break;
        fields.push_back({name_at(bytes, offset), byte(offset + width_at)});
    }
    return fields;
}
