// Positions in the editor protocol: a line and a column counted in UTF-16
// code units, 0-based, over a document's bytes read as UTF-8. A byte that is
// not part of a well-formed UTF-8 character is a code page 437 character of
// its own, one unit, as the console shows it. bw's findings count lines
// and columns from 1 in bytes; the conversions between the two all walk a
// line with walk_line.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

inline constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// How far a walk along a line went: its bytes and its UTF-16 units.
struct LineWalk {
    std::size_t bytes = 0;
    std::size_t units = 0;
};

// Walks `line` from its start character by character and stops at its end
// or before the first character that would take the walk past `byte_limit`
// bytes or `unit_limit` units. A column inside a character is thus taken
// as the column before it.
LineWalk walk_line(std::string_view line, std::size_t byte_limit, std::size_t unit_limit);

// The bytes as UTF-8 text for the protocol: well-formed characters as they
// are, every other byte as its code page 437 glyph.
std::string protocol_text(std::string_view bytes);
