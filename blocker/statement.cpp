// Classifying a statement by its first word.
#include "blocker/statement.h"

namespace {

// Joins the next word to the first when it names `second`, so that the
// statement starts with `joined`; otherwise the scan stays as it was.
bool join_second_word(WordScan& scan, std::string_view second, std::string_view joined) {
    WordScan ahead = scan;
    if (!next_word(ahead, name_chars()) || !abbreviates(ahead.current_word, second))
        return false;
    scan = ahead;
    scan.current_word = joined;
    return true;
}

// Clipper's two-word openers, closers and procedure starts.
void join_clipper_words(WordScan& scan) {
    std::string_view first = scan.current_word;
    if (abbreviates(first, "BEGIN")) {
        join_second_word(scan, "SEQUENCE", "BEGIN SEQUENCE");
    } else if (first == "END") {
        join_second_word(scan, "SEQUENCE", "END SEQUENCE");
    } else if (abbreviates(first, "STATIC")) {
        if (!join_second_word(scan, "PROCEDURE", "PROCEDURE"))
            join_second_word(scan, "FUNCTION", "FUNCTION");
    } else if (first == "INIT" || first == "EXIT") {
        join_second_word(scan, "PROCEDURE", "PROCEDURE");
    }
}

} // namespace

// Takes the first word (two for DO WHILE, DO CASE and Clipper's pairs) and
// looks it up.
void classify_statement(Statement& statement, Dialect dialect) {
    statement.do_without_action = false;
    statement.has_word = false;
    statement.keyword = kw_none;
    WordScan& scan = statement.scan;
    start_scan(scan, statement.scan_text);
    statement.has_word = next_word(scan, name_chars());
    if (!statement.has_word)
        return;
    if (dialect == Dialect::clipper)
        join_clipper_words(scan);
    if (scan.current_word == "DO") {
        if (!next_word(scan, name_chars())) {
            statement.do_without_action = true;
            return;
        }
        if (scan.current_word == "WHILE" || scan.current_word == "WHIL")
            scan.current_word = "DO WHILE";
        else if (scan.current_word == "CASE")
            scan.current_word = "DO CASE";
    }
    if (scan.current_word == "*" || scan.current_word == "NOTE") {
        statement.kind = StatementKind::comment;
        return;
    }
    statement.keyword = find_keyword(scan.current_word, dialect).index;
}
