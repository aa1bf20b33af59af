// Classifying a statement by its first word.
#include "blocker/statement.h"

#include "blocker/blocks.h"

// Takes the first word (two for DO WHILE and DO CASE).
void classify_statement(Statement& statement, OutputStream& out_put) {
    ++statement.statement_number;
    statement.statement_error = false;
    statement.has_word = false;
    if (statement.text_line)
        return;
    statement.scan_text = statement.statement_text;
    to_upper_case(statement.scan_text);
    WordScan& scan = statement.scan;
    start_scan(scan, statement.scan_text);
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
