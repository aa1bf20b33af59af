// Text slices and little-endian integers in record buffers.
#include "dbf/record_fields.h"

#include "console/run_error.h"

namespace {

// Checks that a slice lies inside the record: error 50 when it does not.
// Slices are taken of records in memory, with no program step to report.
void check_span(const std::string& record, std::size_t offset, std::size_t width) {
    if (offset > record.size() || width > record.size() - offset)
        throw RunError(RunErrorNumber::field_overflow, 0);
}

// The integer held in `width` bytes from `offset`, lowest byte first.
std::uint32_t little_endian_value(const std::string& record, std::size_t offset,
                                  std::size_t width) {
    check_span(record, offset, width);
    std::uint32_t value = 0;
    for (std::size_t n = width; n-- > 0;)
        value = value * 256 + static_cast<unsigned char>(record[offset + n]);
    return value;
}

} // namespace

// Each byte the value's next lowest.
std::string little_endian_bytes(std::uint32_t value, std::size_t width) {
    std::string bytes(width, '\0');
    for (std::size_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<char>(value % 256);
        value /= 256;
    }
    return bytes;
}

// The text padded with spaces to the width.
void set_slice(std::string& record, std::size_t offset, std::size_t width,
               const std::string& text) {
    check_span(record, offset, width);
    record.replace(offset, width, (text + std::string(width, ' ')).substr(0, width));
}

// Two bytes, low byte first.
void put_le16(std::string& record, std::size_t offset, std::uint16_t value) {
    check_span(record, offset, 2);
    record.replace(offset, 2, little_endian_bytes(value, 2));
}

// Four bytes, low byte first.
void put_le32(std::string& record, std::size_t offset, std::uint32_t value) {
    check_span(record, offset, 4);
    record.replace(offset, 4, little_endian_bytes(value, 4));
}

// Two bytes, low byte first.
std::uint16_t get_le16(const std::string& record, std::size_t offset) {
    return static_cast<std::uint16_t>(little_endian_value(record, offset, 2));
}

// Four bytes, low byte first.
std::uint32_t get_le32(const std::string& record, std::size_t offset) {
    return little_endian_value(record, offset, 4);
}
