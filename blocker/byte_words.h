// Byte loops done eight bytes at a time, for the per-statement work that
// dominates bw's run time: finding a line's end, skipping a line's indent,
// upper-casing a statement and counting the characters that move an output stream's column.
#pragma once

#include <cstddef>
#include <string_view>

// The position of the first carriage return, line feed or byte 26 in
// [from, to), or `to` when there is none.
const char* find_line_stop(const char* from, const char* to);

// The first byte in [from, to) that is not a blank, or `to`.
const char* skip_blanks(const char* from, const char* to);

// Changes a to z into A to Z in place; every other byte stays.
void upper_case_bytes(char* bytes, std::size_t length);

// The number of bytes of code 32 or more.
std::size_t count_printable(std::string_view text);
