// The indentation of a program's lines: a statement's first line by its
// level (one per open block, and one more inside a routine; routine
// headers and preprocessor lines at the margin), a continued statement's
// further lines moved with its first line, the lines of a TEXT body or a
// comment block as they are. The editor server's formatting and the
// formatter indent by these rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a physical line is to the indentation.
enum class LineRole {
    statement,    // a statement's first line, indented by its level
    continuation, // a further line of a continued statement
    verbatim,     // a line of a TEXT body or of a comment block, kept as it is
};

struct LineIndent {
    LineRole role = LineRole::statement;
    std::size_t level = 0;      // a statement's level
    std::size_t first_line = 0; // a continuation's statement's first line (0-based)
};

// One level: `width` blanks, or one tab of that width when `spaces` is false.
struct IndentOptions {
    std::size_t width = 3;
    bool spaces = true;
};

// The blanks and tabs a line starts with.
std::string_view leading_blanks(std::string_view line);

// The columns an indentation takes, a tab reaching the next multiple of
// the level's width.
std::size_t indentation_width(std::string_view blanks, IndentOptions options);

// An indentation of `columns` columns: blanks, or tabs and then the blanks
// that a tab would overshoot.
std::string indentation_of_width(std::size_t columns, IndentOptions options);

// A statement's first line at `level`.
std::string statement_indentation(std::size_t level, IndentOptions options);

// A further line of a continued statement whose first line's indentation
// goes from `first_old` to `first_new`: moved by as many columns, and at
// least one level deeper than the first line.
std::string continuation_indentation(std::string_view first_old, std::string_view first_new,
                                     std::string_view line_old, IndentOptions options);
