// The keyword and function tables and their lookups.
#include "blocker/keywords.h"

namespace {

constexpr std::array<KeywordEntry, 31> keyword_table{{
    {"", 0, BlockClass::statement},
    {"DO WHILE", kw_enddo, BlockClass::opener},
    {"EXIT", kw_do_while, BlockClass::middle},
    {"LOOP", kw_do_while, BlockClass::middle},
    {"ENDDO", 0, BlockClass::closer},
    {"DO CASE", kw_endcase, BlockClass::opener},
    {"CASE", kw_do_case, BlockClass::middle},
    {"OTHERWISE", kw_do_case, BlockClass::middle},
    {"ENDCASE", 0, BlockClass::closer},
    {"IF", kw_endif, BlockClass::opener},
    {"ELSE", kw_if, BlockClass::middle},
    {"ENDIF", 0, BlockClass::closer},
    {"TEXT", kw_endtext, BlockClass::opener},
    {"ENDTEXT", 0, BlockClass::closer},
    {"WAIT", 0, BlockClass::statement},
    {"ACCEPT", 0, BlockClass::statement},
    {"INPUT", 0, BlockClass::statement},
    {"STORE", 0, BlockClass::statement},
    {"AVERAGE", 0, BlockClass::statement},
    {"COUNT", 0, BlockClass::statement},
    {"SUM", 0, BlockClass::statement},
    {"PARAMETERS", 0, BlockClass::statement},
    {"RESTORE", 0, BlockClass::statement},
    {"PRIVATE", 0, BlockClass::statement},
    {"PUBLIC", 0, BlockClass::statement},
    {"CLEAR", 0, BlockClass::statement},
    {"RELEASE", 0, BlockClass::statement},
    {"PROCEDURE", 0, BlockClass::statement},
    {"QUIT", 0, BlockClass::statement},
    {"CANCEL", 0, BlockClass::statement},
    {"RETURN", 0, BlockClass::statement},
}};

struct FunctionEntry {
    std::string_view name;
    char type;
};

constexpr std::array<FunctionEntry, 68> function_table{{
    {"&", 'M'},       {"ABS", 'N'},       {"AT", 'C'},        {"ASC", 'N'},      {"BOF", 'L'},
    {"CDOW", 'C'},    {"CHR", 'C'},       {"CMONTH", 'C'},    {"COL", 'N'},      {"CTOD", 'D'},
    {"DATE", 'D'},    {"DAY", 'N'},       {"DBF", 'C'},       {"DELETED", 'L'},  {"DISKSPACE", 'N'},
    {"DOW", 'N'},     {"DTOC", 'C'},      {"EOF", 'L'},       {"EXP", 'N'},      {"FIELD", 'C'},
    {"FILE", 'L'},    {"FKLABEL", 'C'},   {"FKMAX", 'N'},     {"FOUND", 'L'},    {"GETENV", 'C'},
    {"IIF", '?'},     {"INKEY", 'N'},     {"INT", 'N'},       {"ISALPHA", 'L'},  {"ISCOLOR", 'L'},
    {"ISLOWER", 'L'}, {"ISUPPER", 'L'},   {"LEFT", 'C'},      {"LEN", 'N'},      {"LOG", 'N'},
    {"LOWER", 'C'},   {"LTRIM", 'C'},     {"LUPDATE", 'D'},   {"MAX", 'N'},      {"MIN", 'N'},
    {"MOD", 'N'},     {"MONTH", 'N'},     {"YEAR", 'N'},      {"NDX", 'C'},      {"OS", 'C'},
    {"PCOL", 'N'},    {"PROW", 'N'},      {"READKEY", 'N'},   {"RECCOUNT", 'N'}, {"RECNO", 'N'},
    {"RECSIZE", 'N'}, {"REPLICATE", 'C'}, {"RIGHT", 'C'},     {"ROUND", 'N'},    {"ROW", 'N'},
    {"RTRIM", 'C'},   {"SPACE", 'C'},     {"SQRT", 'N'},      {"STR", 'C'},      {"STUFF", 'C'},
    {"SUBSTR", 'C'},  {"TIME", 'C'},      {"TRANSFORM", 'C'}, {"TRIM", 'C'},     {"TYPE", 'C'},
    {"UPPER", 'C'},   {"VAL", 'N'},       {"VERSION", 'C'},
}};

// Whether `word` names `name`: in full, or as an abbreviation of 4 or more
// characters.
bool names(std::string_view word, std::string_view name) {
    if (word.empty() || word.size() > name.size() || word[0] != name[0])
        return false;
    if (word.size() >= 4)
        return name.substr(0, word.size()) == word;
    return word == name;
}

// For each first letter, the keywords beginning with it, in table order.
struct KeywordsByLetter {
    std::array<std::array<int, 8>, 26> keywords{};
};

// Builds the index of the keyword table by first letter.
constexpr KeywordsByLetter index_keywords() {
    KeywordsByLetter index;
    std::array<std::size_t, 26> counts{};
    for (int k = 1; k <= 30; ++k) {
        std::size_t letter =
            static_cast<std::size_t>(keyword_table[static_cast<std::size_t>(k)].text[0] - 'A');
        index.keywords[letter][counts[letter]++] = k;
    }
    return index;
}

constexpr KeywordsByLetter keywords_by_letter = index_keywords();

} // namespace

// Looks up a keyword entry by index.
const KeywordEntry& keyword_entry(int k) {
    return keyword_table.at(static_cast<std::size_t>(k));
}

// Finds a keyword in table order, among those with the word's first letter.
int find_keyword(std::string_view& word) {
    if (word.empty() || word[0] < 'A' || word[0] > 'Z')
        return kw_none;
    for (int k : keywords_by_letter.keywords[static_cast<std::size_t>(word[0] - 'A')]) {
        if (k == kw_none)
            break;
        std::string_view text = keyword_table[static_cast<std::size_t>(k)].text;
        if (names(word, text)) {
            if (word.size() >= 4)
                word = text;
            return k;
        }
    }
    return kw_none;
}

// Finds a function in table order.
char function_type(std::string_view word) {
    for (const FunctionEntry& entry : function_table)
        if (names(word, entry.name))
            return entry.type;
    return 0;
}
