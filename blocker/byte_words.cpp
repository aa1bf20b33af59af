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

// High bit of the lowest byte below `limit` (at most 128), when there is
// one; bits above it may be set falsely by the borrow of the subtraction.
std::uint64_t lowest_byte_below(std::uint64_t word, unsigned char limit) {
    return (word - ones * limit) & ~word & high_bits;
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

// Finds the first line stop. Every stop is below 27, so a word is first
// tested for such a byte; a lower control character (a tab) found that way
// restarts the search just after it.
const char* find_line_stop(const char* from, const char* to) {
    static_assert(std::endian::native == std::endian::little);
    while (to - from >= 8) {
        std::uint64_t low = lowest_byte_below(load(from), 27);
        if (low == 0) {
            from += 8;
            continue;
        }
        from += std::countr_zero(low) / 8;
        if (is_line_stop(*from))
            return from;
        ++from;
    }
    while (from < to && !is_line_stop(*from))
        ++from;
    return from;
}

// Skips blanks eight at a time: a byte that is not a blank stays non-zero
// once the blanks are taken out of the word.
const char* skip_blanks(const char* from, const char* to) {
    while (to - from >= 8) {
        std::uint64_t others = nonzero_bytes(load(from) ^ (ones * ' '));
        if (others != 0)
            return from + std::countr_zero(others) / 8;
        from += 8;
    }
    while (from < to && *from == ' ')
        ++from;
    return from;
}

// Changes the lower-case letters of a word: a byte is one when its low
// seven bits lie in 'a'..'z' and its high bit is clear; 32 is then taken off
// it.
std::uint64_t upper_case_word(std::uint64_t word) {
    std::uint64_t low = word & low_seven;
    std::uint64_t from_a = low + ones * (0x80 - 'a');
    std::uint64_t beyond_z = low + ones * (0x80 - 'z' - 1);
    std::uint64_t lower = from_a & ~beyond_z & ~word & high_bits;
    return word - (lower >> 2);
}

// Upper-cases eight bytes at a time, the tail byte by byte.
void upper_case_bytes(char* bytes, std::size_t length) {
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8)
        store(bytes + at, upper_case_word(load(bytes + at)));
    for (; at < length; ++at)
        if (bytes[at] >= 'a' && bytes[at] <= 'z')
            bytes[at] = static_cast<char>(bytes[at] - ('a' - 'A'));
}

namespace {

// Whether any byte is below 32. The last word overlaps the one before it
// instead of leaving a tail; only a text shorter than a word is tested byte
// by byte.
bool has_control_byte(std::string_view text) {
    const char* bytes = text.data();
    std::size_t length = text.size();
    if (length < 8) {
        for (char byte : text)
            if (static_cast<unsigned char>(byte) < 32)
                return true;
        return false;
    }
    std::uint64_t found = 0;
    for (std::size_t at = 0; at + 8 < length; at += 8)
        found |= lowest_byte_below(load(bytes + at), 32);
    return (found | lowest_byte_below(load(bytes + length - 8), 32)) != 0;
}

} // namespace

// Counts the bytes whose top three bits are not all clear; a text without
// control characters (nearly every statement) is all printable.
std::size_t count_printable(std::string_view text) {
    if (!has_control_byte(text))
        return text.size();
    constexpr std::uint64_t top_three = ones * 0xE0;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
        count += sum_of_bytes(nonzero_bytes(load(text.data() + at) & top_three) >> 7);
    for (; at < text.size(); ++at)
        count += static_cast<unsigned char>(text[at]) >= 32 ? 1 : 0;
    return count;
}
