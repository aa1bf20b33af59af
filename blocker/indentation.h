// The indentation of a program's lines: a statement's first line by its
// level (one per open block, and one more inside a routine; routine
// headers, class lines and preprocessor lines at the margin), a continued
// statement's further lines moved with its first line, the lines of a TEXT
// body, a #pragma body, a comment block or a skipped #if 0 branch as they
// are. The editor server's formatting and the formatter indent by these
// rules, and by no others.
#pragma once

#include "blocker/checker.h"
#include "blocker/statement.h"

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
// A tab already in a line reaches the next multiple of `tab_width`, or of
// `width` when that is 0.
struct IndentOptions {
    std::size_t width = 3;
    bool spaces = true;
    std::size_t tab_width = 0;
};

// What a statement's level depends on beyond its own outcome, carried from
// one statement to the next.
struct IndentState {
    bool in_routine = false; // a routine's header has been read
    bool in_comment = false; // a /* */ comment is open before the next statement
};

// The role and level of a statement's first line: verbatim for a line of a
// text body, a comment block or a skipped branch, and for a line that
// starts inside a comment block; else its level. The further lines of a
// continued statement are continuations of a statement line, and verbatim
// after a verbatim one. A statement after a ";" on the line of the one
// before has no line of its own: its role is the first statement's.
// `comment_open_after` tells whether a /* */ comment is open after the
// statement (the reader's in_block_comment); `checker` is the checker that
// gave the outcome, as it stands after the statement.
LineIndent indent_statement(IndentState& state, const Statement& statement,
                            const StatementOutcome& outcome, bool comment_open_after,
                            const Checker& checker);

// Whether a line keeps its indentation whatever its role: an empty line
// or one of blanks only, to which indenting would only add trailing blanks.
bool is_blank_line(std::string_view line);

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
