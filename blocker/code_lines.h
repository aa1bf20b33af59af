// The lexical form of a line of Clipper and Harbour code: where its code
// begins and ends around comments, its ";" separators and continuation,
// and whether a /* */ comment block is open after it. Strings in quotes
// hide every one of these characters.
#pragma once

#include <cstddef>
#include <string_view>

struct CodeLine {
    bool comment_line = false;       // no code at all: *, //, && or a comment block's line
    std::size_t code_begin = 0;      // after the "*/" closing a block begun on a line before
    std::size_t code_end = 0;        // where a // or && comment or an unclosed /* starts
    bool continued = false;          // the code's last character is a ";"
    std::size_t continue_at = 0;     // where that ";" stands
    bool has_separator = false;      // a ";" in the code before its end: statements follow
    bool inline_comment = false;     // a /* */ comment closed on the line lies in the code
    bool comment_open_after = false; // a /* on the line is not closed on it, or still open
};

// Whether a character opens a string: " or '. (A [ string is known only
// where a value is expected, and no line scan needs it.)
inline bool opens_string(char character) {
    return character == '"' || character == '\'';
}

// Where the string that opens at `at` ends: after its closing quote, the
// same character; text.size() when it is not closed on the text.
std::size_t past_string(std::string_view text, std::size_t at);

// Scans a trimmed line, knowing whether a comment block is open before it.
// A line starting with "*", "//" or "&&" is a comment line and never goes
// on in the next; so is a line of a comment block up to its "*/", after
// which the line is code. A "#" line is all code, its ";" never separating.
CodeLine scan_code_line(std::string_view line, bool in_comment);

// The place of the first ";" at or after `from` in `code` that separates
// statements: outside quotes and /* */ comments; code.size() when none.
std::size_t next_separator(std::string_view code, std::size_t from);

// Copies `code` into `upper` with a to z as A to Z and each /* */ comment
// and its delimiters as blanks, so that its words are the code's alone.
void upper_code(std::string& upper, std::string_view code, bool inline_comment);
