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

} // namespace

// Looks up a keyword entry by index.
const KeywordEntry& keyword_entry(int k) {
    return keyword_table.at(static_cast<std::size_t>(k));
}

// Compares the word with the start of the name; the first letters are
// compared first, since most names differ there.
bool abbreviates(std::string_view word, std::string_view name) {
    if (word.empty() || word[0] != name[0] || word.size() > name.size() ||
        (word.size() < 4 && word.size() != name.size()))
        return false;
    return name.starts_with(word);
}

// Finds a keyword in table order.
KeywordMatch find_keyword(std::string_view word) {
    for (int k = 1; k < static_cast<int>(keyword_table.size()); ++k) {
        std::string_view text = keyword_table[static_cast<std::size_t>(k)].text;
        if (abbreviates(word, text))
            return {k, text};
    }
    return {};
}

// Finds a function in table order.
char function_type(std::string_view word) {
    for (const FunctionEntry& entry : function_table)
        if (abbreviates(word, entry.name))
            return entry.type;
    return 0;
}
