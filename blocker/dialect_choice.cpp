// Clues of the dialects on each line.
#include "blocker/dialect_choice.h"

#include "blocker/source_reader.h"
#include "blocker/word_scan.h"

#include <array>

namespace {

// A statement's first word that shows a dialect: with `second`, only
// before that word; with `not_second`, only before any other word.
struct WordClue {
    std::string_view word;
    std::string_view second;
    std::string_view not_second;
    std::string_view construct;
    int family; // 0 vfp, 1 foxpro, 2 endfor, 3 harbour
};

constexpr std::array<WordClue, 12> word_clues{{
    {"DEFINE", "CLASS", "", "DEFINE CLASS", 0},
    {"TRY", "", "", "TRY", 0},
    {"ENDTRY", "", "", "ENDTRY", 0},
    {"WITH", "", "OBJECT", "WITH", 0},
    {"LPARAMETERS", "", "", "LPARAMETERS", 0},
    {"ENDPROC", "", "", "ENDPROC", 0},
    {"SCAN", "", "", "SCAN", 1},
    {"ENDSCAN", "", "", "ENDSCAN", 1},
    {"PRINTJOB", "", "", "PRINTJOB", 1},
    {"ENDFOR", "", "", "ENDFOR", 2},
    {"SWITCH", "", "", "SWITCH", 3},
    {"FOR", "EACH", "", "FOR EACH", 3},
}};

// The bytes at which a line's scan looks closer: quotes and the first
// characters of comments and of ":=".
constexpr std::array<bool, 256> clue_stops = [] {
    std::array<bool, 256> set{};
    for (unsigned char c : std::string_view("\"'&/:"))
        set[c] = true;
    return set;
}();

// Notes a clue of a family unless one was noted before.
void note(DialectClues& clues, int family, std::string_view construct, long long line) {
    DialectClue* clue = family == 0   ? &clues.vfp
                        : family == 1 ? &clues.foxpro
                        : family == 2 ? &clues.endfor
                                      : &clues.harbour;
    if (clue->construct.empty())
        *clue = {construct, line};
}

// Whether a word (upper case) names `name`, in full or cut to four or more
// letters.
bool names(std::string_view word, std::string_view name) {
    return abbreviates(word, name);
}

// The clues of a statement's first words, upper case in `upper`.
void note_words(DialectClues& clues, std::string_view upper, long long number) {
    WordScan scan;
    start_scan(scan, upper);
    if (!next_word(scan, name_chars()))
        return;
    std::string_view first = scan.current_word;
    WordScan after = scan;
    bool has_second = next_word(after, name_chars());
    std::string_view second = has_second ? after.current_word : std::string_view();
    // A word followed by an assignment is a variable's name.
    if (second == ":" || second == "=")
        return;
    if (names(first, "LOCAL") || names(first, "STATIC")) {
        note(clues, 3, names(first, "LOCAL") ? "LOCAL" : "STATIC", number);
        return;
    }
    for (const WordClue& clue : word_clues) {
        if (!(clue.word.size() <= 3 ? first == clue.word : names(first, clue.word)))
            continue;
        if (!clue.second.empty() && second != clue.second)
            continue;
        if (!clue.not_second.empty() && (!has_second || second == clue.not_second))
            continue;
        note(clues, clue.family, clue.construct, number);
        return;
    }
}

} // namespace

// One pass over the line: strings skipped, comments and ":=" noted, the
// first words looked at.
void note_line(DialectClues& clues, std::string_view line, long long number) {
    std::string_view text = trimmed(line);
    std::size_t at = 0;
    if (clues.in_comment) {
        std::size_t close = text.find("*/");
        if (close == std::string_view::npos)
            return;
        clues.in_comment = false;
        at = close + 2;
    }
    if (at == 0) {
        if (text.starts_with('*') || text.starts_with("&&"))
            return;
        if (text.starts_with('#')) {
            std::string directive(trimmed(text.substr(1)).substr(0, 7));
            to_upper_case(directive);
            if (directive == "INCLUDE")
                note(clues, 3, "#include", number);
            return;
        }
    }
    std::size_t code_end = text.size();
    for (std::size_t scan = at; scan < text.size(); ++scan) {
        char byte = text[scan];
        if (!clue_stops[static_cast<unsigned char>(byte)])
            continue;
        char next = scan + 1 < text.size() ? text[scan + 1] : 0;
        if (byte == '"' || byte == '\'') {
            std::size_t end = text.find(byte, scan + 1);
            scan = end == std::string_view::npos ? text.size() : end;
        } else if (byte == '&' && next == '&') {
            code_end = scan;
            break;
        } else if (byte == '/' && next == '/') {
            note(clues, 3, "//", number);
            code_end = scan;
            break;
        } else if (byte == '/' && next == '*') {
            note(clues, 3, "/* */", number);
            std::size_t close = text.find("*/", scan + 2);
            if (close == std::string_view::npos) {
                clues.in_comment = true;
                code_end = scan;
                break;
            }
            scan = close + 1;
        } else if (byte == ':' && next == '=') {
            note(clues, 3, ":=", number);
        }
    }
    // The first words are enough: the longest clue and the word after it.
    std::array<char, 40> upper{};
    std::size_t length = std::min(code_end - at, upper.size());
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[at + i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    }
    note_words(clues, std::string_view(upper.data(), length), number);
}

// A construct of Visual FoxPro decides.
bool choice_is_final(const DialectClues& clues) {
    return !clues.vfp.construct.empty();
}

// The families in their order; ENDFOR yields to Harbour's clues.
DialectChoice chosen_dialect(const DialectClues& clues) {
    if (!clues.vfp.construct.empty())
        return {Dialect::vfp, clues.vfp};
    if (!clues.foxpro.construct.empty())
        return {Dialect::foxpro, clues.foxpro};
    if (!clues.endfor.construct.empty() && clues.harbour.construct.empty())
        return {Dialect::foxpro, clues.endfor};
    if (!clues.harbour.construct.empty())
        return {Dialect::harbour, clues.harbour};
    return {};
}

// Reads the text's lines as the reader does.
DialectChoice choose_dialect(std::string_view text) {
    SourceReader reader;
    attach_source_text(reader, text);
    DialectClues clues;
    while (!choice_is_final(clues) && read_line(reader))
        note_line(clues, reader.line, reader.line_number);
    return chosen_dialect(clues);
}
