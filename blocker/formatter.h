// The formatter, a renderer of bw's statement loop: it writes a program
// again with each statement's first line indented by its level and the
// further lines of a continued statement moved with it (the rules of
// indentation.h), and every other byte as it was read: the rest of each
// line, the line ends, the final line end or its absence, text bodies,
// comment blocks and whatever follows a byte 26.
//
//     Formatter formatter;
//     start_formatting(formatter, fd, Dialect::harbour, {3, false});
//     while (format_next(formatter))
//         use(formatter.old_bytes, formatter.new_bytes, formatter.pass.outcome);
//     if (formatter.nesting_errors) ...   // the file is not to be formatted
//
// Memory stays flat: one statement's lines are held at a time.
#pragma once

#include "blocker/check_pass.h"
#include "blocker/indentation.h"

#include <cstddef>
#include <string>
#include <string_view>

struct FormatOptions {
    std::size_t indent = 3; // blanks per level
    bool trim = false;      // remove trailing blanks (never in verbatim lines)
};

struct Formatter {
    CheckPass pass;
    IndentState indent_state;
    IndentOptions indent_options;
    bool trim = false;
    std::string old_bytes;        // the piece of the input read last, as it was
    std::string new_bytes;        // the same lines formatted
    bool ended_in_return = false; // the input so far ends with a carriage return
    std::string first_blanks;     // the indentation a continued statement's first line had
    std::string first_indent;     // and the one it is given
    bool nesting_errors = false;  // a finding of severity error so far
    bool finished = false;
};

// Starts formatting the open file `fd` (a pipe too).
void start_formatting(Formatter& formatter, int fd, Dialect dialect, FormatOptions options);

// Starts formatting `text`, kept by the caller while it is formatted.
void start_formatting_text(Formatter& formatter, std::string_view text, Dialect dialect,
                           FormatOptions options);

// Reads the next statement and puts the bytes of its lines in old_bytes,
// formatted in new_bytes (both empty for a statement that shares the line
// of the one before); after the last, the end of the input once, with
// pass.at_end set and the rest of the input (a byte 26 and what follows
// it) in both. False after that, or when reading failed
// (pass.reader.source.error set).
bool format_next(Formatter& formatter);

// Formats a whole text: the formatted text, or the text as it is when it
// has nesting errors (`nesting_errors` set then).
std::string format_text(std::string_view text, Dialect dialect, FormatOptions options,
                        bool& nesting_errors);
