// Recognising assignments, guessing their types and printing the trace.
#include "blocker/variable_trace.h"

#include "blocker/code_lines.h"
#include "blocker/keywords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <endian.h>

namespace {

constexpr std::size_t name_significance = 10;

// The index's form of a name, cut to its significant characters.
VariableName indexed_name(std::string_view name) {
    name = name.substr(0, name_significance);
    std::array<unsigned char, name_significance> bytes{};
    std::memcpy(bytes.data(), name.data(), name.size());
    VariableName key;
    key.length = static_cast<std::uint8_t>(name.size());
    std::memcpy(&key.head, bytes.data(), sizeof key.head);
    key.head = htobe64(key.head);
    key.tail = static_cast<std::uint16_t>(bytes[8] << 8 | bytes[9]);
    return key;
}

// Appends the name an index key holds.
void append_name(std::string& text, const VariableName& key) {
    std::array<char, name_significance> bytes;
    std::uint64_t head = be64toh(key.head);
    std::memcpy(bytes.data(), &head, sizeof head);
    bytes[8] = static_cast<char>(key.tail >> 8);
    bytes[9] = static_cast<char>(key.tail & 0xFF);
    text.append(bytes.data(), key.length);
}

// Whether every character of `word` is one of `members`.
bool consists_of(std::string_view word, std::string_view members) {
    return word.find_first_not_of(members) == std::string_view::npos;
}

// Whether a word can be a variable's name: it starts with a letter or "_".
bool starts_name(std::string_view word) {
    return (word[0] >= 'A' && word[0] <= 'Z') || word[0] == '_';
}

// FoxPro's memory-variable prefix and Visual FoxPro's object prefix: when
// the current word is M (or THIS) followed by "." and a name, the scan
// moves on to that name, which is the variable.
void skip_memory_prefix(WordScan& scan, Dialect dialect) {
    bool foxpro = dialect == Dialect::foxpro || dialect == Dialect::vfp;
    if (!foxpro ||
        (scan.current_word != "M" && (dialect != Dialect::vfp || scan.current_word != "THIS")))
        return;
    WordScan ahead = scan;
    if (next_word(ahead, name_chars()) && ahead.current_word == "." &&
        next_word(ahead, name_chars()) && starts_name(ahead.current_word))
        scan = ahead;
}

// Records the variable the current word names (FoxPro: m.name as name).
void record_named_variable(VariableIndex& index, WordScan& scan, long long number,
                           Dialect dialect) {
    skip_memory_prefix(scan, dialect);
    record_variable(index, scan.current_word, number);
}

// Records the list of names that starts with the current word: names
// separated by commas, up to the first word that is not a comma.
void record_name_list(VariableIndex& index, WordScan& scan, long long number, Dialect dialect) {
    record_named_variable(index, scan, number, dialect);
    bool found = next_word(scan, name_chars());
    while (found && scan.current_word == ",") {
        found = next_word(scan, name_chars());
        if (found && scan.current_word != ",") {
            record_named_variable(index, scan, number, dialect);
            found = next_word(scan, name_chars());
        }
    }
}

// The expression after the keyword and the first name after the first "TO"
// in the text from the expression's first word on.
struct ToRule {
    std::string_view first_word; // the expression's first word
    std::string_view before;     // the text from that word up to the "TO"
};

// Applies the TO rule; false when the statement names no variable. On
// success the first name is the current word. "TO" is looked for as two
// letters anywhere, inside a word too, as the classic program does: in
// ACCEPT "Enter TOTAL" TO X the variable recorded is AL.
bool apply_to_rule(WordScan& scan, ToRule& rule) {
    if (!next_word(scan, name_chars()))
        return false;
    std::string_view rest = rest_of_text(scan);
    std::size_t to = rest.find("TO");
    if (to == std::string_view::npos)
        return false;
    rule.first_word = scan.current_word;
    rule.before = rest.substr(0, to);
    scan.front = std::min(scan.front + to + 3, scan.text.size());
    scan.previous_word_length = 0;
    return next_word(scan, name_chars());
}

// Clipper: takes the operator characters before the "=" of ":=" and the
// compound assignments, so that the current word is that "=". False when
// the words are no assignment.
bool takes_assignment_operator(WordScan& scan) {
    constexpr std::string_view operators = ":+-*/%^";
    for (int taken = 0; taken < 2 && scan.current_word.size() == 1 &&
                        operators.find(scan.current_word[0]) != std::string_view::npos;
         ++taken)
        if (!next_word(scan, name_chars()))
            return false;
    return true;
}

// Moves the scan past the next comma outside brackets and quotes; false
// when the statement ends first.
bool skip_to_next_item(WordScan& scan) {
    int nesting = 0;
    do {
        char first = scan.current_word[0];
        if (opens_string(first) && !scan.end_flag)
            // The quote is a word of its own: the next word is the one
            // after the string.
            scan.previous_word_length = past_string(scan.text, scan.front) - scan.front;
        else if (first == '(' || first == '[' || first == '{')
            ++nesting;
        else if (first == ')' || first == ']' || first == '}')
            --nesting;
        else if (first == ',' && nesting <= 0)
            return true;
    } while (next_word(scan, name_chars()));
    return false;
}

} // namespace

// Guesses the type from the expression's first word.
char expression_type(const VariableIndex& index, std::string_view word, bool found,
                     std::string_view text, bool harbour_forms) {
    if (!found)
        return '?';
    WordScan scan;
    start_scan(scan, text);
    scan.previous_word_length = word.size();
    scan.current_word = word;
    while (scan.current_word == "(")
        if (!next_word(scan, name_chars()))
            return '?';
    if (harbour_forms) {
        std::string_view first = scan.current_word;
        if (first == "-" || first == "+") {
            WordScan number = scan;
            if (next_word(number, name_chars_with_dot()) &&
                consists_of(number.current_word, "0123456789.") &&
                number.current_word.find_first_of("0123456789") != std::string_view::npos)
                return 'N';
        } else if (first == "{") {
            WordScan block = scan;
            return next_word(block, name_chars()) && block.current_word == "|" ? 'B' : 'A';
        }
    }
    if (scan.current_word == ".") {
        scan.previous_word_length = 0;
        next_word(scan, name_chars_with_dot());
    }
    std::string_view first = scan.current_word;
    if (consists_of(first, "0123456789."))
        return 'N';
    if (consists_of(first, ".TFYN"))
        return 'L';
    if (opens_string(first[0]) || first[0] == '[')
        return 'C';
    if (char type = function_type(first))
        return type;
    auto variable = index.variable_index.find(indexed_name(first));
    if (variable != index.variable_index.end())
        return variable->second.last_type;
    return '?';
}

// Adds one occurrence to the variable's node.
void record_variable(VariableIndex& index, std::string_view name, long long statement_number) {
    VariableName key = indexed_name(name);
    // One search finds the node or the place for a new one.
    auto found = index.variable_index.lower_bound(key);
    if (found == index.variable_index.end() || found->first != key)
        found = index.variable_index.emplace_hint(found, key, VariableNode{});
    VariableNode& node = found->second;
    std::size_t added = index.occurrences.size();
    index.occurrences.push_back({statement_number, index.current_type, no_occurrence});
    if (node.last == no_occurrence)
        node.first = added;
    else
        index.occurrences[node.last].next = added;
    node.last = added;
    node.last_type = index.current_type;
}

namespace {

// Whether the next two words are `first` and `second`, the one right after
// the other; the scan then stands at the second.
bool next_pair(WordScan& scan, char first, char second) {
    WordScan ahead = scan;
    if (!next_word(ahead, name_chars()) || ahead.current_word.size() != 1 ||
        ahead.current_word[0] != first)
        return false;
    std::size_t at = ahead.front;
    if (!next_word(ahead, name_chars()) || ahead.current_word.size() != 1 ||
        ahead.current_word[0] != second || ahead.front != at + 1)
        return false;
    scan = ahead;
    return true;
}

// Harbour's increments, ++a, --a, a++ and a--, which record their variable
// as numeric; false when the statement is none of them.
bool record_increment(VariableIndex& index, WordScan scan, long long statement_number) {
    std::string_view first = scan.current_word;
    if (first == "+" || first == "-") {
        WordScan ahead = scan;
        ahead.previous_word_length = 0;
        if (!next_pair(ahead, first[0], first[0]) || !next_word(ahead, name_chars()) ||
            !starts_name(ahead.current_word))
            return false;
        index.current_type = 'N';
        record_variable(index, ahead.current_word, statement_number);
        return true;
    }
    if (!starts_name(first))
        return false;
    for (char sign : {'+', '-'}) {
        WordScan ahead = scan;
        if (next_pair(ahead, sign, sign)) {
            index.current_type = 'N';
            record_variable(index, first, statement_number);
            return true;
        }
    }
    return false;
}

} // namespace

// Records name = expression (name := expression ... in Clipper; in
// Harbour also a := b := expression and the increments).
void record_assignment(VariableIndex& index, WordScan& scan, long long statement_number,
                       Dialect dialect) {
    bool harbour = dialect == Dialect::harbour;
    if (harbour && record_increment(index, scan, statement_number))
        return;
    skip_memory_prefix(scan, dialect);
    std::string_view name = scan.current_word;
    if (!next_word(scan, name_chars()))
        return;
    bool clipper = dialect == Dialect::clipper || harbour;
    if (clipper && !takes_assignment_operator(scan))
        return;
    if (scan.current_word != "=")
        return;
    bool found = next_word(scan, name_chars());
    if (found)
        skip_memory_prefix(scan, dialect);
    // a := b := 5 assigns both.
    constexpr std::size_t most_names = 16;
    std::array<std::string_view, most_names> names{name};
    std::size_t count = 1;
    while (harbour && found && count < most_names && starts_name(scan.current_word)) {
        WordScan ahead = scan;
        if (!next_pair(ahead, ':', '='))
            break;
        names[count++] = scan.current_word;
        scan = ahead;
        found = next_word(scan, name_chars());
    }
    index.current_type =
        expression_type(index, scan.current_word, found, rest_of_text(scan), harbour);
    for (std::size_t i = 0; i < count; ++i)
        record_variable(index, names[i], statement_number);
}

// Records the loop variable of FOR name := start and FOR EACH name IN.
void record_loop_variable(VariableIndex& index, WordScan& scan, long long statement_number) {
    if (!next_word(scan, name_chars()))
        return;
    if (scan.current_word == "EACH") {
        if (next_word(scan, name_chars()) && starts_name(scan.current_word)) {
            index.current_type = '?';
            record_variable(index, scan.current_word, statement_number);
        }
        return;
    }
    if (!starts_name(scan.current_word))
        return;
    record_assignment(index, scan, statement_number, Dialect::harbour);
}

// Records the declared names that get a value.
void record_declarations(VariableIndex& index, WordScan& scan, long long statement_number,
                         bool harbour) {
    while (next_word(scan, name_chars())) {
        std::string_view name = scan.current_word;
        if (!name_chars()[static_cast<unsigned char>(name[0])] || !next_word(scan, name_chars()))
            return;
        if (scan.current_word == ":" && next_word(scan, name_chars()) && scan.current_word == "=") {
            bool found = next_word(scan, name_chars());
            index.current_type =
                expression_type(index, scan.current_word, found, rest_of_text(scan), harbour);
            record_variable(index, name, statement_number);
        }
        if (!skip_to_next_item(scan))
            return;
    }
}

// Records the names a keyword statement assigns.
void record_keyword_variables(VariableIndex& index, WordScan& scan, long long statement_number,
                              Keyword keyword, Dialect dialect) {
    ToRule rule;
    if (!apply_to_rule(scan, rule))
        return;
    switch (keyword) {
    case kw_store:
        index.current_type =
            expression_type(index, rule.first_word, true, rule.before, dialect == Dialect::harbour);
        record_name_list(index, scan, statement_number, dialect);
        return;
    case kw_sum:
    case kw_average:
        index.current_type = 'N';
        record_name_list(index, scan, statement_number, dialect);
        return;
    case kw_accept:
    case kw_wait:
        index.current_type = 'C';
        break;
    case kw_input:
        index.current_type = '?';
        break;
    default: // COUNT
        index.current_type = 'N';
        break;
    }
    record_named_variable(index, scan, statement_number, dialect);
}

// Prints the trace of the procedure's variables, gathered in pieces of
// lines of some 64 KiB, so that a procedure of many variables needs no
// more memory for it.
void print_variable_trace(const VariableIndex& index, OutputStream& listing, std::string& lines) {
    using namespace std::string_view_literals; // no strlen for each piece appended
    constexpr std::size_t piece_size = 1 << 16;
    lines.clear();
    for (const auto& [name, node] : index.variable_index) {
        if (lines.size() >= piece_size) {
            put_lines(listing, lines);
            lines.clear();
        }
        lines.append("\r\n\n\nVariable trace for: "sv);
        append_name(lines, name);
        lines.append("\r\n\n       line number   variable type"sv);
        // Nine blanks, the number in seven columns, ten blanks, the type.
        for (std::size_t at = node.first; at != no_occurrence; at = index.occurrences[at].next) {
            const Occurrence& occurrence = index.occurrences[at];
            lines.append("\r\n         "sv);
            append_number(lines, occurrence.statement_number, 7);
            lines.append("          "sv);
            lines.push_back(occurrence.type);
        }
    }
    put_lines(listing, lines);
}

// Gives the index's memory back to its arena, and the arena's to the system.
void clear_variables(VariableIndex& index) {
    index.variable_index.clear();
    index.occurrences.clear();
    index.arena.release();
}
