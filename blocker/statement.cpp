// Classifying a statement by its first word.
#include "blocker/statement.h"

#include "blocker/code_lines.h"

#include <array>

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

// The second words that END takes in each dialect of the Clipper family.
struct EndForm {
    std::string_view second;
    std::string_view joined;
    bool harbour_only;
};

constexpr std::array<EndForm, 5> end_forms{{
    {"SEQUENCE", "END SEQUENCE", false},
    {"SWITCH", "END SWITCH", true},
    {"FOR", "END FOR", true},
    {"WITH", "END WITH", true},
    {"CLASS", "END CLASS", true},
}};

// Clipper's and Harbour's two-word openers, closers and routine starts.
void join_clipper_words(WordScan& scan, Dialect dialect) {
    std::string_view first = scan.current_word;
    bool harbour = dialect == Dialect::harbour;
    if (abbreviates(first, "BEGIN")) {
        join_second_word(scan, "SEQUENCE", "BEGIN SEQUENCE");
    } else if (first == "END") {
        for (const EndForm& form : end_forms)
            if ((harbour || !form.harbour_only) && join_second_word(scan, form.second, form.joined))
                return;
    } else if (abbreviates(first, "STATIC") || first == "INIT" || first == "EXIT") {
        if (!join_second_word(scan, "PROCEDURE", "PROCEDURE"))
            join_second_word(scan, "FUNCTION", "FUNCTION");
    } else if (harbour && first == "WITH") {
        join_second_word(scan, "OBJECT", "WITH OBJECT");
    } else if (harbour && first == "CREATE") {
        join_second_word(scan, "CLASS", "CLASS");
    }
}

// Whether the word after a keyword makes it a variable's name: an
// assignment (:=, +=, ++ ...) or a message right after it (end:name) after
// any keyword, and for a keyword that takes nothing after it
// (`takes_nothing`) also an index, a call, an alias or "=" (next[1],
// exit(), end->name, end = 2).
bool names_a_variable(WordScan scan, bool takes_nothing) {
    std::size_t word_end = scan.front + scan.previous_word_length;
    if (!next_word(scan, name_chars()))
        return false;
    std::string_view word = scan.current_word;
    if (word.size() != 1)
        return false;
    char first = word[0];
    WordScan after = scan;
    bool second = next_word(after, name_chars());
    char next = second && after.current_word.size() == 1 && after.front == scan.front + 1
                    ? after.current_word[0]
                    : 0;
    if (first == ':')
        return next == '=' || scan.front == word_end;
    if (std::string_view("+-*/%^").find(first) != std::string_view::npos &&
        (next == '=' || (next == first && (first == '+' || first == '-'))))
        return true;
    if (!takes_nothing)
        return false;
    return first == '[' || first == '(' || first == '=' || (first == '-' && next == '>');
}

// Whether a keyword takes nothing after it (ELSE, NEXT, END ...), or only
// words that are never an index, a call or an assignment (TEXT TO ...).
bool takes_nothing(Keyword keyword) {
    BlockClass block_class = keyword_entry(keyword).block_class;
    if (keyword == kw_text)
        return true;
    if (block_class == BlockClass::closer)
        return true;
    return block_class == BlockClass::middle && keyword != kw_case && keyword != kw_elseif;
}

// Whether the statement is the inline IF( cond, a, b ): an IF followed by
// a bracket whose contents hold a comma of their own.
bool inline_if(const WordScan& scan) {
    std::string_view rest = scan.text.substr(scan.front + scan.previous_word_length);
    std::size_t at = rest.find_first_not_of(" \t");
    if (at == std::string_view::npos || rest[at] != '(')
        return false;
    int nesting = 0;
    for (; at < rest.size(); ++at) {
        char c = rest[at];
        if (opens_string(c))
            at = past_string(rest, at) - 1;
        else if (c == '(' || c == '[' || c == '{')
            ++nesting;
        else if (c == ')' || c == ']' || c == '}') {
            if (--nesting == 0)
                return false;
        } else if (c == ',' && nesting == 1)
            return true;
    }
    return false;
}

// The openers of the dialects by their first words, for a statement that
// names one where its dialect knows no such block.
struct OpenerWords {
    std::string_view first;
    std::string_view second; // "" for none
    Keyword keyword;
    bool alone; // the opener may stand without a word after it
};

constexpr std::array<OpenerWords, 12> opener_words{{
    {"FOR", "", kw_for, false},
    {"WHILE", "", kw_while, false},
    {"SCAN", "", kw_scan, true},
    {"PRINTJOB", "", kw_printjob, true},
    {"SWITCH", "", kw_switch, false},
    {"BEGIN", "SEQUENCE", kw_begin_sequence, false},
    {"WITH", "OBJECT", kw_with_object, false},
    {"CREATE", "CLASS", kw_class, false},
    {"CLASS", "", kw_class, false},
    {"DEFINE", "CLASS", kw_define_class, false},
    {"TRY", "", kw_try, true},
    {"WITH", "", kw_with, false},
}};

// The opener of another dialect that the statement's first words name,
// kw_none when they name none or the dialect knows it; `scan` stands at
// the first word.
Keyword foreign_opener(const WordScan& scan, Dialect dialect) {
    WordScan second = scan;
    bool has_second = next_word(second, name_chars());
    for (const OpenerWords& words : opener_words) {
        if (!abbreviates(scan.current_word, words.first) || (!has_second && !words.alone) ||
            (!words.second.empty() && !abbreviates(second.current_word, words.second)))
            continue;
        if (dialect_knows(words.keyword, dialect) || names_a_variable(scan, true))
            return kw_none;
        return words.keyword;
    }
    return kw_none;
}

} // namespace

// Takes the first word (two for DO WHILE, DO CASE and Clipper's pairs) and
// looks it up.
void classify_statement(Statement& statement, Dialect dialect) {
    statement.do_without_action = false;
    statement.has_word = false;
    statement.keyword = kw_none;
    statement.foreign_opener = kw_none;
    WordScan& scan = statement.scan;
    start_scan(scan, statement.scan_text);
    statement.has_word = next_word(scan, name_chars());
    if (!statement.has_word)
        return;
    statement.word_offset = scan.front;
    bool clipper = dialect == Dialect::clipper || dialect == Dialect::harbour;
    WordScan first = scan;
    if (clipper)
        join_clipper_words(scan, dialect);
    else if (dialect == Dialect::vfp && scan.current_word == "DEFINE")
        join_second_word(scan, "CLASS", "DEFINE CLASS");
    if (scan.current_word == "DO") {
        if (!next_word(scan, name_chars())) {
            statement.do_without_action = true;
            return;
        }
        if (scan.current_word == "WHILE" || scan.current_word == "WHIL") {
            scan.current_word = "DO WHILE";
        } else if (scan.current_word == "CASE") {
            scan.current_word = "DO CASE";
        } else if (dialect != Dialect::dbase3) {
            // DO name calls the procedure of that name.
            return;
        }
    }
    if (scan.current_word == "*" || scan.current_word == "NOTE") {
        statement.kind = StatementKind::comment;
        return;
    }
    Keyword keyword = find_keyword(scan.current_word, dialect).index;
    bool one_word = scan.current_word.find(' ') == std::string_view::npos;
    if (clipper && keyword != kw_none && one_word &&
        (names_a_variable(scan, takes_nothing(keyword)) || (keyword == kw_if && inline_if(scan))))
        keyword = kw_none;
    statement.keyword = keyword;
    if (keyword == kw_none)
        statement.foreign_opener = foreign_opener(first, dialect);
}
