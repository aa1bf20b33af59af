// The keyword and function tables and their lookups.
#include "blocker/keywords.h"

#include <algorithm>

namespace {

constexpr Dialects all{true, true, true, true, true};
constexpr Dialects clipper_only{false, true, false, true, false}; // Clipper 5 and Harbour
constexpr Dialects clipper5{false, true, false, false, false};
constexpr Dialects harbour{false, false, false, true, false};
constexpr Dialects foxpro_only{false, false, true, false, true}; // FoxPro 2 and Visual FoxPro
constexpr Dialects foxpro_and_harbour{false, false, true, true, true};
constexpr Dialects clipper_and_foxpro{false, true, true, true, true};
constexpr Dialects vfp{false, false, false, false, true};
constexpr Dialects harbour_and_vfp{false, false, false, true, true};

constexpr BlockClass statement = BlockClass::statement;
constexpr BlockClass opener = BlockClass::opener;
constexpr BlockClass middle = BlockClass::middle;
constexpr BlockClass closer = BlockClass::closer;

// Lookup goes in this order, so that dBASE III's keywords and their
// abbreviations come first in every dialect.
constexpr std::array<KeywordEntry, 71> keyword_table{{
    {"", statement, {}, {}},
    {"DO WHILE", opener, {}, all},
    {"EXIT", middle, {kw_do_while, kw_while, kw_for, kw_scan, kw_switch, kw_try}, all},
    {"LOOP", middle, {kw_do_while, kw_while, kw_for, kw_scan}, all},
    {"ENDDO", closer, {kw_do_while, kw_while}, all},
    {"DO CASE", opener, {}, all},
    {"CASE", middle, {kw_do_case, kw_switch}, all},
    {"OTHERWISE", middle, {kw_do_case, kw_switch}, all},
    {"ENDCASE", closer, {kw_do_case}, all},
    {"IF", opener, {}, all},
    {"ELSE", middle, {kw_if}, all},
    {"ENDIF", closer, {kw_if}, all},
    {"TEXT", opener, {}, all},
    {"ENDTEXT", closer, {kw_text}, all},
    {"WAIT", statement, {}, all},
    {"ACCEPT", statement, {}, all},
    {"INPUT", statement, {}, all},
    {"STORE", statement, {}, all},
    {"AVERAGE", statement, {}, all},
    {"COUNT", statement, {}, all},
    {"SUM", statement, {}, all},
    {"PARAMETERS", statement, {}, all},
    {"RESTORE", statement, {}, all},
    {"PRIVATE", statement, {}, all},
    {"PUBLIC", statement, {}, all},
    {"CLEAR", statement, {}, all},
    {"RELEASE", statement, {}, all},
    {"PROCEDURE", statement, {}, all},
    {"QUIT", statement, {}, all},
    {"CANCEL", statement, {}, all},
    {"RETURN", statement, {}, all},
    {"WHILE", opener, {}, clipper_only},
    {"FOR", opener, {}, clipper_and_foxpro},
    {"NEXT", closer, {kw_for}, clipper_and_foxpro},
    {"ENDFOR", closer, {kw_for}, foxpro_and_harbour},
    {"BEGIN SEQUENCE", opener, {}, clipper_only},
    {"RECOVER", middle, {kw_begin_sequence}, clipper_only},
    {"END SEQUENCE", closer, {kw_begin_sequence}, clipper_only},
    {"END", closer, {kw_do_while, kw_while, kw_if, kw_do_case, kw_begin_sequence}, clipper5},
    {"ELSEIF", middle, {kw_if}, clipper_only},
    {"SCAN", opener, {}, foxpro_only},
    {"ENDSCAN", closer, {kw_scan}, foxpro_only},
    {"PRINTJOB", opener, {}, foxpro_only},
    {"ENDPRINTJOB", closer, {kw_printjob}, foxpro_only},
    {"FUNCTION", statement, {}, clipper_and_foxpro},
    {"LOCAL", statement, {}, clipper_only},
    {"STATIC", statement, {}, clipper_only},
    {"SWITCH", opener, {}, harbour},
    {"ENDSWITCH", closer, {kw_switch}, harbour},
    {"END SWITCH", closer, {kw_switch}, harbour},
    {"END FOR", closer, {kw_for}, harbour},
    {"ENDSEQUENCE", closer, {kw_begin_sequence}, harbour},
    {"ALWAYS", middle, {kw_begin_sequence}, harbour},
    {"WITH OBJECT", opener, {}, harbour},
    {"ENDWITH", closer, {kw_with_object, kw_with}, harbour_and_vfp},
    {"END WITH", closer, {kw_with_object}, harbour},
    {"CLASS", opener, {}, harbour},
    {"ENDCLASS", closer, {kw_class}, harbour},
    {"END CLASS", closer, {kw_class}, harbour},
    {"METHOD", statement, {}, harbour},
    // Harbour's END closes its own blocks too; one entry for each dialect,
    // looked up after the first.
    {"END",
     closer,
     {kw_do_while, kw_while, kw_if, kw_do_case, kw_begin_sequence, kw_switch, kw_for,
      kw_with_object},
     harbour},
    {"DEFINE CLASS", opener, {}, vfp},
    {"ENDDEFINE", closer, {kw_define_class}, vfp},
    // FoxPro 2 knows TRY too, so that an EXIT leaving a TRY is no error.
    {"TRY", opener, {}, foxpro_only},
    {"CATCH", middle, {kw_try}, foxpro_only},
    {"FINALLY", middle, {kw_try}, foxpro_only},
    {"ENDTRY", closer, {kw_try}, foxpro_only},
    {"WITH", opener, {}, vfp},
    {"ENDPROC", statement, {}, vfp},
    {"ENDFUNC", statement, {}, vfp},
    {"LPARAMETERS", statement, {}, vfp},
}};

// The table's keywords of each first letter, in table order, so that a
// lookup compares a word only with the keywords that begin as it does.
struct LetterKeywords {
    std::array<Keyword, 32> keywords{};
    std::size_t count = 0;
};

constexpr std::array<LetterKeywords, 26> keywords_by_letter = [] {
    std::array<LetterKeywords, 26> letters{};
    for (std::size_t k = 1; k < keyword_table.size(); ++k) {
        LetterKeywords& letter =
            letters.at(static_cast<std::size_t>(keyword_table[k].text[0] - 'A'));
        letter.keywords.at(letter.count++) = static_cast<Keyword>(k);
    }
    return letters;
}();

// Whether the dialect knows the keyword.
bool knows(const Dialects& dialects, Dialect dialect) {
    switch (dialect) {
    case Dialect::clipper:
        return dialects.clipper;
    case Dialect::foxpro:
        return dialects.foxpro;
    case Dialect::harbour:
        return dialects.harbour;
    case Dialect::vfp:
        return dialects.vfp;
    case Dialect::dbase3:
    case Dialect::automatic:
        break;
    }
    return dialects.dbase3;
}

struct FunctionEntry {
    std::string_view name;
    char type;
};

constexpr std::array<FunctionEntry, 68> function_table{{
    {"&", 'M'},         {"ABS", 'N'},       {"AT", 'C'},       {"ASC", 'N'},     {"BOF", 'L'},
    {"CDOW", 'C'},      {"CHR", 'C'},       {"CMONTH", 'C'},   {"COL", 'N'},     {"CTOD", 'D'},
    {"DATE", 'D'},      {"DAY", 'N'},       {"DBF", 'C'},      {"DELETED", 'L'}, {"DISKSPACE", 'N'},
    {"DOW", 'N'},       {"DTOC", 'C'},      {"EOF", 'L'},      {"EXP", 'N'},     {"FIELD", 'C'},
    {"FILE", 'L'},      {"FKLABEL", 'C'},   {"FKMAX", 'N'},    {"FOUND", 'L'},   {"GETENV", 'C'},
    {"IIF", '?'},       {"INKEY", 'N'},     {"INT", 'N'},      {"ISALPHA", 'L'}, {"ISCOLOR", 'L'},
    {"ISLOWER", 'L'},   {"ISUPPER", 'L'},   {"LEFT", 'C'},     {"LEN", 'N'},     {"LOG", 'N'},
    {"LOWER", 'C'},     {"LTRIM", 'C'},     {"LUPDATE", 'D'},  {"MAX", 'N'},     {"MIN", 'N'},
    {"MOD", 'N'},       {"MONTH", 'N'},     {"NDX", 'C'},      {"OS", 'C'},      {"PCOL", 'N'},
    {"PROW", 'N'},      {"READKEY", 'N'},   {"RECCOUNT", 'N'}, {"RECNO", 'N'},   {"RECSIZE", 'N'},
    {"REPLICATE", 'C'}, {"RIGHT", 'C'},     {"ROUND", 'N'},    {"ROW", 'N'},     {"RTRIM", 'C'},
    {"SPACE", 'C'},     {"SQRT", 'N'},      {"STR", 'C'},      {"STUFF", 'C'},   {"SUBSTR", 'C'},
    {"TIME", 'C'},      {"TRANSFORM", 'C'}, {"TRIM", 'C'},     {"TYPE", 'C'},    {"UPPER", 'C'},
    {"VAL", 'N'},       {"VERSION", 'C'},   {"YEAR", 'N'},
}};

// Whether one function's name has its first letter before another's.
constexpr bool letter_before(const FunctionEntry& entry, char letter) {
    return entry.name[0] < letter;
}

// The table is in the order of first letters, so that a lookup finds the
// functions of the word's letter by a binary search.
static_assert(std::is_sorted(function_table.begin(), function_table.end(),
                             [](const FunctionEntry& a, const FunctionEntry& b) {
                                 return letter_before(a, b.name[0]);
                             }));

} // namespace

// Looks up a keyword entry by index.
const KeywordEntry& keyword_entry(Keyword k) {
    return keyword_table.at(static_cast<std::size_t>(k));
}

// Compares the word with the start of the name, the name being as long as
// the word at least.
bool abbreviates(std::string_view word, std::string_view name) {
    if (word.empty() || word.size() > name.size() ||
        (word.size() < 4 && word.size() != name.size()))
        return false;
    return std::equal(word.begin(), word.end(), name.begin());
}

// Finds a keyword of the dialect in table order among those of the word's
// first letter; every keyword starts with a letter.
KeywordMatch find_keyword(std::string_view word, Dialect dialect) {
    if (word.empty() || word[0] < 'A' || word[0] > 'Z')
        return {};
    const LetterKeywords& letter = keywords_by_letter[static_cast<std::size_t>(word[0] - 'A')];
    for (std::size_t i = 0; i < letter.count; ++i) {
        Keyword k = letter.keywords[i];
        const KeywordEntry& entry = keyword_table[static_cast<std::size_t>(k)];
        if (knows(entry.dialects, dialect) && abbreviates(word, entry.text))
            return {k, entry.text};
    }
    return {};
}

// Looks the keyword's dialects up.
bool dialect_knows(Keyword k, Dialect dialect) {
    return knows(keyword_entry(k).dialects, dialect);
}

// The constructs of the openers that one dialect has and another lacks.
std::string_view opener_construct(Keyword k) {
    struct Construct {
        Keyword keyword;
        std::string_view text;
    };
    static constexpr std::array<Construct, 11> constructs{{
        {kw_for, "FOR \u2026 NEXT"},
        {kw_while, "WHILE \u2026 ENDDO"},
        {kw_scan, "SCAN \u2026 ENDSCAN"},
        {kw_printjob, "PRINTJOB \u2026 ENDPRINTJOB"},
        {kw_switch, "SWITCH \u2026 ENDSWITCH"},
        {kw_begin_sequence, "BEGIN SEQUENCE \u2026 END"},
        {kw_with_object, "WITH OBJECT \u2026 ENDWITH"},
        {kw_class, "CLASS \u2026 ENDCLASS"},
        {kw_define_class, "DEFINE CLASS \u2026 ENDDEFINE"},
        {kw_try, "TRY \u2026 ENDTRY"},
        {kw_with, "WITH \u2026 ENDWITH"},
    }};
    for (const Construct& construct : constructs)
        if (construct.keyword == k)
            return construct.text;
    return keyword_entry(k).text;
}

// Looks the partner up.
bool is_partner(Keyword k, Keyword partner) {
    const auto& partners = keyword_entry(k).partners;
    return std::find(partners.begin(), partners.end(), partner) != partners.end();
}

// Finds a function in table order among those of the word's first letter,
// which a binary search finds in the table kept in first-letter order.
char function_type(std::string_view word) {
    if (word.empty())
        return 0;
    auto entry =
        std::lower_bound(function_table.begin(), function_table.end(), word[0], letter_before);
    for (; entry != function_table.end() && entry->name[0] == word[0]; ++entry)
        if (abbreviates(word, entry->name))
            return entry->type;
    return 0;
}
