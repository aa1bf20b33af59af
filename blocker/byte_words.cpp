// Eight-byte-at-a-time byte loops. A byte-wise test over a 64-bit word
// leaves the high bit of each byte that passes; the tail shorter than a
// word is done byte by byte.
#include "blocker/byte_words.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
constexpr std::uint64_t low_seven = 0x7F7F7F7F7F7F7F7FULL;

// Loads eight bytes.
std::uint64_t load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Stores eight bytes.
void store(char* bytes, std::uint64_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

// High bit of each byte that is not zero.
std::uint64_t nonzero_bytes(std::uint64_t word) {
    return (((word & low_seven) + low_seven) | word) & high_bits;
}

// High bit of each byte equal to `value`.
std::uint64_t bytes_equal(std::uint64_t word, unsigned char value) {
    return ~nonzero_bytes(word ^ (ones * value)) & high_bits;
}

// The sum of the eight bytes of a word whose bytes are 0 or 1.
std::size_t sum_of_bytes(std::uint64_t word) {
    return static_cast<std::size_t>((word * ones) >> 56);
}

// Whether a byte ends a line or the input.
bool is_line_stop(char byte) {
    return byte == '\r' || byte == '\n' || byte == 26;
}

} // namespace

// Finds the first line stop.
const char* find_line_stop(const char* from, const char* to) {
    static_assert(std::endian::native == std::endian::little);
    for (; to - from >= 8; from += 8) {
        std::uint64_t word = load(from);
        std::uint64_t stops =
            bytes_equal(word, '\r') | bytes_equal(word, '\n') | bytes_equal(word, 26);
        if (stops != 0)
            return from + std::countr_zero(stops) / 8;
    }
    while (from < to && !is_line_stop(*from))
        ++from;
    return from;
}

// Upper-cases eight bytes at a time: a byte is a lower-case letter when its
// low seven bits lie in 'a'..'z' and its high bit is clear; 32 is then
// taken off it.
void upper_case_bytes(char* bytes, std::size_t length) {
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word = load(bytes + at);
        std::uint64_t low = word & low_seven;
        std::uint64_t from_a = low + ones * (0x80 - 'a');
        std::uint64_t beyond_z = low + ones * (0x80 - 'z' - 1);
        std::uint64_t lower = from_a & ~beyond_z & ~word & high_bits;
        store(bytes + at, word - (lower >> 2));
    }
    for (; at < length; ++at)
        if (bytes[at] >= 'a' && bytes[at] <= 'z')
            bytes[at] = static_cast<char>(bytes[at] - ('a' - 'A'));
}

// Counts the bytes whose top three bits are not all clear.
std::size_t count_printable(std::string_view text) {
    constexpr std::uint64_t top_three = ones * 0xE0;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
        count += sum_of_bytes(nonzero_bytes(load(text.data() + at) & top_three) >> 7);
    for (; at < text.size(); ++at)
        count += static_cast<unsigned char>(text[at]) >= 32 ? 1 : 0;
    return count;
}
