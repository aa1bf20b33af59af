// Fields of a record buffer, the bytes of data file headers and records
// alike: text slices, and unsigned integers stored lowest byte first. A
// slice beyond the record is error 50.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An unsigned integer as `width` bytes, lowest byte first.
std::string little_endian_bytes(std::uint32_t value, std::size_t width);

// Copies text into a slice, left-aligned and filled with spaces, cut to fit.
void set_slice(std::string& record, std::size_t offset, std::size_t width, const std::string& text);

// Integers of two and four bytes put into a record and taken out of it.
void put_le16(std::string& record, std::size_t offset, std::uint16_t value);
void put_le32(std::string& record, std::size_t offset, std::uint32_t value);
std::uint16_t get_le16(const std::string& record, std::size_t offset);
std::uint32_t get_le32(const std::string& record, std::size_t offset);
