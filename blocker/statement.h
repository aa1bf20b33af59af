// A statement as the reader delivers it: its text, the physical lines it
// was read from, where it starts, what kind of line it is and its first
// word, with the keyword that word names.
#pragma once

#include "blocker/keywords.h"
#include "blocker/word_scan.h"

#include <cstddef>
#include <string>
#include <string_view>

// Longest statement text kept for the listing and the checks; the rest is
// cut off there (the formatted copy keeps every line whole).
inline constexpr std::size_t max_text_length = 254;

enum class StatementKind {
    code,         // a statement: its first word is looked at
    comment,      // "*" or NOTE first, a // or && line, lines of a /* */ block
    text_line,    // a line of a text body (TEXT, #pragma dumps): never scanned
    preprocessor, // a "#" line
    skipped,      // a line of an #if 0 branch: never scanned
};

// The preprocessor lines whose branches the checker follows.
enum class Directive {
    none,
    branch_if,   // #if, #ifdef, #ifndef
    branch_if_0, // #if 0: its first branch is never compiled
    branch_else, // #else, #elif
    branch_end,  // #endif
};

// A statement of one line, as most are, is viewed where the reader holds
// that line, so that nothing is copied for it; a continued statement's texts
// are joined in the statement's own strings.
struct Statement {
    StatementKind kind = StatementKind::code;
    Directive directive = Directive::none;
    std::string_view statement_text; // trimmed, continuation lines joined, at most 254
    // The physical lines as the copy keeps them, separated by line feeds:
    // trimmed, their ";" kept; a line of a text body or a comment block as
    // read. Empty for a statement after a ";" on the line of the one before,
    // whose lines were copied with that one.
    std::string_view copy_lines;
    std::string joined_text;    // statement_text of a continued statement
    std::string joined_lines;   // copy_lines of a continued statement
    long long first_line = 0;   // physical line of the source on which it starts
    long long last_line = 0;    // physical line on which it ends
    long long first_column = 0; // 1-based column of its first character on first_line
    bool as_read = false;       // copied exactly as read, never re-indented
    bool continued = false;     // read from more than one line: copy_lines holds line feeds
    bool shares_line = false;   // follows a ";" separator on the line of the one before
    long long cut_line = 0;     // a line of it longer than the longest kept, else 0
    long long statement_number = 0;
    std::string scan_text;       // the statement's code in upper case, comments left out
    WordScan scan;               // words of scan_text, its first word (or two) taken
    bool has_word = false;       // the statement has a first word
    std::size_t word_offset = 0; // where the first word stands in scan_text
    Keyword keyword = kw_none;   // the keyword its first word names, kw_none for none
    // An opener of another dialect that the first words name where the
    // dialect knows no such block (FOR under dBASE III), else kw_none.
    Keyword foreign_opener = kw_none;
    bool do_without_action = false; // a DO with nothing after it
};

// Finds the statement's first word in its scan text and the keyword it
// names: DO WHILE and DO CASE (and DO WHIL) become one word, and so do
// Clipper's BEGIN SEQUENCE, END SEQUENCE and STATIC, INIT or EXIT before
// PROCEDURE or FUNCTION. A DO with nothing after it is marked; a DO before
// another word hands that word on as the first, with its keyword.
void classify_statement(Statement& statement, Dialect dialect);
