// The documents the editor has open: their text as the editor holds it,
// kept up to date by whole replacements and by edits of ranges, with the
// start of every line, and the conversions between the protocol's positions
// and places in the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A place in the protocol's terms: 0-based line, UTF-16 column.
struct Position {
    std::size_t line = 0;
    std::size_t character = 0;
};

struct Document {
    std::string text;                     // UTF-8, as the editor holds it
    long long version = 0;                // the editor's version of the text
    std::vector<std::size_t> line_starts; // byte offset of each line; line 0 at 0
};

// Makes the document hold `text` and finds its lines. A line ends at a
// line feed, a carriage return, or both in that order.
void set_text(Document& document, std::string text);

// Line `line` (0-based) without its line end; empty past the last line.
std::string_view line_text(const Document& document, std::size_t line);

// The byte offset of a position. A column past the line's end is its end;
// a line past the last is the end of the text.
std::size_t byte_offset(const Document& document, Position position);

// The position of a 1-based line and 1-based byte column of bw's findings.
Position position_of_column(const Document& document, long long line, long long column);

// Replaces the text between two positions by `replacement`; false, and
// nothing changed, when `end` lies before `start`.
bool edit_text(Document& document, Position start, Position end, std::string_view replacement);
