// Classifying a statement by its first word.
#include "blocker/statement.h"

#include "blocker/blocks.h"
#include "blocker/byte_words.h"

#include <cstring>

// Takes the first word (two for DO WHILE and DO CASE).
void classify_statement(Statement& statement, OutputStream& out_put) {
    ++statement.statement_number;
    WordScan& scan = statement.scan;
    std::size_t length = statement.statement_text.size();
    char* upper = statement.scan_text.data();
    std::memcpy(upper, statement.statement_text.data(), length);
    upper_case_bytes(upper, (length + 7) / 8 * 8);
    start_scan(scan, std::string_view(upper, length));
    statement.statement_error = false;
    statement.has_word = next_word(scan, name_chars());
    if (!statement.has_word || scan.current_word != "DO")
        return;
    if (!next_word(scan, name_chars())) {
        report_block_error(out_put, "a DO was encountered with no proper action after");
        statement.statement_error = true;
    } else if (scan.current_word == "WHILE" || scan.current_word == "WHIL") {
        scan.current_word = "DO WHILE";
    } else if (scan.current_word == "CASE") {
        scan.current_word = "DO CASE";
    }
}
