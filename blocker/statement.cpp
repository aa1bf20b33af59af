// Classifying a statement by its first word.
#include "blocker/statement.h"

namespace {

// Where the words of a Clipper or FoxPro statement end: at a comment after
// "&&" (in Clipper also "//" and "/*") outside quotes, or at once on a
// preprocessor line ("#include", "#define" ...).
std::size_t end_of_words(std::string_view text, Dialect dialect) {
    std::string_view line = trimmed(text);
    if (!line.empty() && line.front() == '#')
        return 0;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char character = text[at];
        if (quote != 0) {
            quote = character == quote ? 0 : quote;
        } else if (character == '"' || character == '\'') {
            quote = character;
        } else if (std::string_view pair = text.substr(at, 2);
                   pair == "&&" ||
                   (dialect == Dialect::clipper && (pair == "//" || pair == "/*"))) {
            return at;
        }
    }
    return text.size();
}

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

// Takes the first word (two for DO WHILE, DO CASE and Clipper's pairs).
void classify_statement(Statement& statement, Dialect dialect) {
    ++statement.statement_number;
    statement.statement_error = false;
    statement.do_without_action = false;
    statement.has_word = false;
    if (statement.text_line)
        return;
    assign_upper_case(statement.scan_text, statement.statement_text);
    if (dialect != Dialect::dbase3)
        statement.scan_text.resize(end_of_words(statement.scan_text, dialect));
    WordScan& scan = statement.scan;
    start_scan(scan, statement.scan_text);
    statement.has_word = next_word(scan, name_chars());
    if (!statement.has_word)
        return;
    if (dialect == Dialect::clipper)
        join_clipper_words(scan);
    if (scan.current_word != "DO")
        return;
    if (!next_word(scan, name_chars())) {
        statement.do_without_action = true;
        statement.statement_error = true;
    } else if (scan.current_word == "WHILE" || scan.current_word == "WHIL") {
        scan.current_word = "DO WHILE";
    } else if (scan.current_word == "CASE") {
        scan.current_word = "DO CASE";
    }
}
