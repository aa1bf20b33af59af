// The statement being processed: its text as read, its number, the upper-case
// copy that is consumed word by word, and the classification of its first
// word.
#pragma once

#include "blocker/output_stream.h"
#include "blocker/source_reader.h"
#include "blocker/word_scan.h"

#include <array>
#include <string>

struct Statement {
    std::string statement_text; // as read, continuation lines joined, at most 254
    long long statement_number = 0;
    // statement_text in upper case; upper-cased in whole words of eight
    // bytes, so it has room for the last word past the text.
    std::array<char, (max_text_length + 7) / 8 * 8> scan_text{};
    WordScan scan;         // words of scan_text; its end_flag is end_of_statement
    bool has_word = false; // the statement has a first word
    bool statement_error = false;
};

// Numbers the statement and finds its first word; DO WHILE and DO CASE (and
// DO WHIL) become one word. A DO with nothing after it is reported in the
// listing `out_put` and marks the statement as a block error.
void classify_statement(Statement& statement, OutputStream& out_put);
