// Encoding of the dBASE II and dBASE III headers and field descriptors, and
// the whole empty data files built from them.
#include "dbf/dbf_layout.h"

#include <algorithm>

// The name area of a field descriptor.
std::string dbase_field_name(const std::string& name) {
    std::string area(field_name_size, '\0');
    for (std::size_t i = 0; i < name.size() && i < field_name_size && name[i] != ' '; ++i) {
        char ch = name[i];
        area[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    }
    return area;
}

// The 32-byte header, the descriptors, then 13 and 0.
int dbase3_header_length(std::size_t field_count) {
    return static_cast<int>(dbase3_descriptors_offset + dbase3_descriptor_size * field_count + 2);
}

// HL is 32n+34, or 32n+33 without the 0 after the 13.
int dbase3_terminator_offset(int header_length) {
    const auto size = static_cast<int>(dbase3_descriptor_size);
    return size * ((header_length - 1) / size);
}

// One leading byte per record plus the field widths.
int dbase_record_length(const std::vector<DbfField>& fields) {
    int length = 1;
    for (const DbfField& field : fields) {
        length += field.width;
    }
    return length;
}

// Writes `bytes` into `out` at `offset`.
static void place(std::string& out, std::size_t offset, const std::string& bytes) {
    out.replace(offset, bytes.size(), bytes);
}

// The dBASE III header as 32 bytes.
std::string header_bytes(const DbfHeader& header) {
    std::string bytes(dbase3_descriptors_offset, '\0');
    bytes[0] = static_cast<char>(header.version);
    bytes[1] = static_cast<char>(header.year);
    bytes[2] = static_cast<char>(header.month);
    bytes[3] = static_cast<char>(header.day);
    place(bytes, header_record_count.offset,
          little_endian_bytes(header.record_count, header_record_count.width));
    place(bytes, header_record_header_length.offset,
          little_endian_bytes(header.header_length, header_record_header_length.width));
    place(bytes, header_record_data_length.offset,
          little_endian_bytes(header.record_length, header_record_data_length.width));
    return bytes;
}

// A dBASE III field descriptor as 32 bytes.
std::string descriptor_bytes(const DbfDescriptor& descriptor) {
    std::string bytes(dbase3_descriptor_size, '\0');
    place(bytes, 0, descriptor.name_area.substr(0, field_name_size));
    bytes[11] = descriptor.type;
    bytes[16] = static_cast<char>(descriptor.length);
    bytes[17] = static_cast<char>(descriptor.decimals);
    return bytes;
}

// The dBASE II header as 8 bytes: format, record count, month, day, year,
// record length.
std::string header_bytes(const Dbase2Header& header) {
    std::string bytes(dbase2_descriptors_offset, '\0');
    bytes[0] = static_cast<char>(header.format);
    place(bytes, 1, little_endian_bytes(header.record_count, 2));
    bytes[3] = static_cast<char>(header.month);
    bytes[4] = static_cast<char>(header.day);
    bytes[5] = static_cast<char>(header.year);
    place(bytes, 6, little_endian_bytes(header.record_length, 2));
    return bytes;
}

// A dBASE II field descriptor as 16 bytes.
std::string descriptor_bytes(const Dbase2FieldDescriptor& descriptor) {
    std::string bytes(dbase2_descriptor_size, '\0');
    place(bytes, 0, descriptor.name_area.substr(0, field_name_size));
    bytes[11] = descriptor.type;
    bytes[12] = static_cast<char>(descriptor.width);
    return bytes;
}

// Header, descriptors, 13, 0 and the end-of-file mark at HL, the last
// byte: the first record goes where the mark stands, and a reader that
// counts records from the file's size finds none.
std::string dbase3_file_bytes(const std::vector<DbfField>& fields) {
    DbfHeader header;
    header.version = dbase3_format;
    header.year = fixed_year;
    header.month = fixed_month;
    header.day = fixed_day;
    header.header_length = static_cast<std::uint16_t>(dbase3_header_length(fields.size()));
    header.record_length = static_cast<std::uint16_t>(dbase_record_length(fields));
    std::string bytes = header_bytes(header);
    for (const DbfField& field : fields) {
        DbfDescriptor descriptor;
        descriptor.name_area = dbase_field_name(field.name);
        descriptor.type = character_type;
        descriptor.length = field.width;
        bytes += descriptor_bytes(descriptor);
    }
    bytes += static_cast<char>(descriptor_terminator);
    bytes += '\0';
    bytes += static_cast<char>(end_of_file_mark);
    return bytes;
}

// Header, at most 32 descriptors, 13 after the last one, the end-of-file
// mark at 521 as the last byte, 522 bytes in all. The record length counts the described
// fields only, so that it matches the records dBASE II would write.
std::string dbase2_file_bytes(const std::vector<DbfField>& fields) {
    std::vector<DbfField> described(
        fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(fields.size(), dbase2_max_descriptors)));
    Dbase2Header header;
    header.record_length = static_cast<std::uint16_t>(dbase_record_length(described));
    std::string bytes(dbase2_file_length, '\0');
    place(bytes, 0, header_bytes(header));
    std::size_t offset = dbase2_descriptors_offset;
    for (const DbfField& field : described) {
        Dbase2FieldDescriptor descriptor;
        descriptor.name_area = dbase_field_name(field.name);
        descriptor.width = static_cast<std::uint8_t>(field.width);
        place(bytes, offset, descriptor_bytes(descriptor));
        offset += dbase2_descriptor_size;
    }
    bytes[offset] = static_cast<char>(descriptor_terminator);
    bytes[dbase2_end_of_file_offset] = static_cast<char>(end_of_file_mark);
    return bytes;
}
