// Reading the field descriptors: the dBASE III family's header is parsed
// by parse_dbf_header; dBASE II files (format byte 2) describe their fields
// in 16-byte entries from offset 8, ended by the byte 13.
#include "dbf/dbf_fields.h"

#include <cstdint>
#include <string>

#include "dbf/dbf_header.h"

std::vector<DbfField> dbf_fields_of(std::string_view bytes) {
    std::vector<DbfField> fields;
    if (bytes.empty())
        return fields;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    if (byte(0) != dbase2_format) {
        if (dbf_version(byte(0)) == nullptr)
            return fields;
        for (const DbfDescriptor& field : parse_dbf_header(bytes).fields)
            fields.push_back({field_name(field), stored_field_length(field)});
        return fields;
    }
    for (std::size_t offset = dbase2_descriptors_offset;
         offset + dbase2_descriptor_size <= bytes.size() && fields.size() < dbase2_max_descriptors;
         offset += dbase2_descriptor_size) {
        if (byte(offset) == descriptor_terminator)
            break;
        const std::string_view area = bytes.substr(offset, field_name_size + 1);
        fields.push_back({std::string(area.substr(0, area.find('\0'))), byte(offset + 12)});
    }
    return fields;
}
