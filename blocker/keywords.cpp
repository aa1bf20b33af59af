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
    if (word.empty() || word.size() > name.size() ||
        (word.size() < 4 && word.size() != name.size()))
        return false;
    for (std::size_t at = 0; at < word.size(); ++at)
        if (word[at] != name[at])
            return false;
    return true;
}

// For each first byte, the table rows whose name begins with it, in table
// order, ended by -1; so that a lookup compares only names that can match.
struct FirstByteIndex {
    std::array<std::array<int, 12>, 256> rows{};
};

// Indexes a table by the first byte of each row's name.
template <std::size_t Rows, typename Entry, typename Name>
constexpr FirstByteIndex index_by_first_byte(const std::array<Entry, Rows>& table, Name name_of) {
    FirstByteIndex index;
    for (auto& rows : index.rows)
        rows.fill(-1);
    std::array<std::size_t, 256> counts{};
    for (std::size_t row = 0; row < Rows; ++row) {
        std::string_view name = name_of(table[row]);
        if (name.empty())
            continue;
        auto first = static_cast<unsigned char>(name[0]);
        index.rows[first][counts[first]++] = static_cast<int>(row);
    }
    return index;
}

constexpr auto keywords_by_first_byte =
    index_by_first_byte(keyword_table, [](const KeywordEntry& entry) { return entry.text; });
constexpr auto functions_by_first_byte =
    index_by_first_byte(function_table, [](const FunctionEntry& entry) { return entry.name; });

// The rows that may name `word`.
const std::array<int, 12>& candidates(const FirstByteIndex& index, std::string_view word) {
    return index.rows[static_cast<unsigned char>(word.empty() ? 0 : word[0])];
}

} // namespace

// Looks up a keyword entry by index.
const KeywordEntry& keyword_entry(int k) {
    return keyword_table.at(static_cast<std::size_t>(k));
}

// Finds a keyword in table order.
int find_keyword(std::string_view& word) {
    for (int k : candidates(keywords_by_first_byte, word)) {
        if (k < 0)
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
    for (int row : candidates(functions_by_first_byte, word)) {
        if (row < 0)
            break;
        const FunctionEntry& entry = function_table[static_cast<std::size_t>(row)];
        if (names(word, entry.name))
            return entry.type;
    }
    return 0;
}
