// The indentation of a program's lines by their block depth: each open
// block one level, a continued statement's further lines one level deeper
// than its first, the lines of a TEXT body and of a comment block as they
// are. The editor server's formatting and the formatter indent by it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a physical line is to the indentation.
enum class LineRole {
    statement,    // a statement's first line, indented by its depth
    continuation, // a further line of a continued statement, one level deeper
    verbatim,     // a line of a TEXT body or of a comment block, kept as it is
};

struct LineIndent {
    LineRole role = LineRole::statement;
    std::size_t depth = 0; // blocks open around the line
};

// One level: `width` blanks, or one tab when `spaces` is false.
struct IndentOptions {
    std::size_t width = 3;
    bool spaces = true;
};

// The indentation a line should have; verbatim lines have none of their
// own (they keep what they have).
std::string line_indentation(LineIndent line, IndentOptions options);

// The blanks and tabs a line starts with.
std::string_view leading_blanks(std::string_view line);
