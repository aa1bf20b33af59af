// Clues of the dialects on each line.
#include "blocker/dialect_choice.h"

#include "blocker/source_reader.h"
#include "blocker/word_scan.h"

#include <array>

namespace {

// A statement's first word that shows a dialect: with `second`, only
// before that word; with `not_second`, only before any other word. A word
// names at most one of them.
struct WordClue {
    std::string_view word;
    std::string_view second;
    std::string_view not_second;
    std::string_view construct;
    int family; // 0 vfp, 1 foxpro, 2 endfor, 3 harbour
};

constexpr std::array<WordClue, 14> word_clues{{
    {"LOCAL", "", "", "LOCAL", 3},
    {"STATIC", "", "", "STATIC", 3},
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

// The letters that the clue words begin with, in either case: a line whose
// code begins with none of them shows its dialect by no first word.
constexpr std::array<bool, 256> clue_initials = [] {
    std::array<bool, 256> set{};
    for (const WordClue& clue : word_clues) {
        auto letter = static_cast<unsigned char>(clue.word.front());
        set[letter] = true;
        set[letter - 'A' + 'a'] = true;
    }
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

// The clue word that a word (upper case) names: in full, or cut to four or
// more letters for the words longer than three; nullptr for none.
const WordClue* named_clue(std::string_view word) {
    for (const WordClue& clue : word_clues) {
        if (word.front() != clue.word.front())
            continue;
        if (clue.word.size() <= 3 ? word == clue.word : abbreviates(word, clue.word))
            return &clue;
    }
    return nullptr;
}

// The clues of a statement's first words, upper case in `upper`.
void note_words(DialectClues& clues, std::string_view upper, long long number) {
    WordScan scan;
    start_scan(scan, upper);
    if (!next_word(scan, name_chars()))
        return;
    const WordClue* clue = named_clue(scan.current_word);
    if (clue == nullptr)
        return;
    bool has_second = next_word(scan, name_chars());
    std::string_view second = has_second ? scan.current_word : std::string_view();
    // A word followed by an assignment is a variable's name.
    if (second == ":" || second == "=")
        return;
    if (!clue->second.empty() && second != clue->second)
        return;
    if (!clue->not_second.empty() && (!has_second || second == clue->not_second))
        return;
    note(clues, clue->family, clue->construct, number);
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
        // Past its first word a line shows a dialect only by "//", "/*" or
        // ":=": most lines hold neither '/' nor ':' and are passed over
        // unless their first word may be a clue.
        if (text.empty() ||
            (!clue_initials[static_cast<unsigned char>(text.front())] &&
             text.find('/') == std::string_view::npos && text.find(':') == std::string_view::npos))
            return;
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
    std::size_t first = at;
    while (first < code_end && is_blank(text[first]))
        ++first;
    if (first == code_end || !clue_initials[static_cast<unsigned char>(text[first])])
        return;
    // The first words are enough: the longest clue and the word after it.
    std::array<char, 40> upper{};
    std::size_t length = std::min(code_end - at, upper.size());
    for (std::size_t i = 0; i < length; ++i)
        upper[i] = upper_case(text[at + i]);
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
