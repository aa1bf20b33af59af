// The statement being processed: its text as read, its number, the lines the
// formatted copy keeps of it, the upper-case copy that is consumed word by
// word, and the classification of its first word.
#pragma once

#include "blocker/keywords.h"
#include "blocker/word_scan.h"

#include <cstddef>
#include <string>
#include <string_view>

// Longest statement text kept for the listing and the checks; the rest is
// cut off there (the formatted copy keeps every line whole).
inline constexpr std::size_t max_text_length = 254;

// A statement of one line is viewed where the reader holds that line, so
// that nothing is copied for it; a continued statement's texts are joined
// in the statement's own strings.
struct Statement {
    std::string_view statement_text; // trimmed, continuation lines joined, at most 254
    // The physical lines as the copy keeps them, separated by line feeds:
    // trimmed, their ";" kept; a line of a TEXT body as read.
    std::string_view copy_lines;
    std::string joined_text;  // statement_text of a continued statement
    std::string joined_lines; // copy_lines of a continued statement
    long long first_line = 0; // physical line of the source on which it starts
    bool text_line = false;   // a line of a TEXT body: listed and copied, never scanned
    bool continued = false;   // read from more than one line: copy_lines holds line feeds
    long long statement_number = 0;
    std::string scan_text; // statement_text in upper case
    WordScan scan;         // words of scan_text; its end_flag is end_of_statement
    bool has_word = false; // the statement has a first word
    bool statement_error = false;
    bool do_without_action = false; // a DO with nothing after it
};

// Numbers the statement and finds its first word; DO WHILE and DO CASE (and
// DO WHIL) become one word, and so do Clipper's BEGIN SEQUENCE, END
// SEQUENCE and STATIC, INIT or EXIT before PROCEDURE or FUNCTION. A DO with
// nothing after it marks the statement as a block error. In Clipper and
// FoxPro a comment after "&&" (Clipper: "//" too) is no part of the
// statement's words, and neither is a preprocessor line ("#"). A line of a
// TEXT body is numbered only.
void classify_statement(Statement& statement, Dialect dialect);
