// The statement scanner's tables: keyword lookup with abbreviations, the
// words of a text and the type guessed for an expression.
#include "blocker/keywords.h"
#include "blocker/variable_trace.h"
#include "blocker/word_scan.h"

#include <gtest/gtest.h>

namespace {

TEST(FindKeyword, MatchesWholeKeywordsAndAbbreviationsOfFourOrMore) {
    struct {
        const char* word;
        int keyword;
        // The full spelling of the keyword found, or "" when nothing matches.
        const char* expanded;
    } cases[] = {
        {"ENDDO", kw_enddo, "ENDDO"},
        {"ENDD", kw_enddo, "ENDDO"},
        {"END", kw_none, ""},
        {"ENDDOX", kw_none, ""},
        {"OTHE", kw_otherwise, "OTHERWISE"},
        {"PROC", kw_procedure, "PROCEDURE"},
        {"STOR", kw_store, "STORE"},
        {"SUM", kw_sum, "SUM"},
        {"SU", kw_none, ""},
        {"CLEA", kw_clear, "CLEAR"},
        {"IF", kw_if, "IF"},
        {"I", kw_none, ""},
        {"DO WHILE", kw_do_while, "DO WHILE"},
        {"DO CASE", kw_do_case, "DO CASE"},
        {"WHI", kw_none, ""},
        {"REST", kw_restore, "RESTORE"},
        {"RETU", kw_return, "RETURN"},
        {"ENDT", kw_endtext, "ENDTEXT"},
        {"\t", kw_none, ""},
    };
    // Four letters are the least for an abbreviation, so ENDD is found and END is not. SUM and IF
    // are shorter but match as whole keywords, and ENDDOX fails because it runs past the end of
    // ENDDO.
    for (const auto& entry : cases) {
        KeywordMatch match = find_keyword(entry.word);
        EXPECT_EQ(match.index, entry.keyword) << entry.word;
        EXPECT_EQ(match.keyword, entry.expanded) << entry.word;
    }
}

TEST(NextWord, TakesRunsOfNameCharactersAndSingleOthersBetweenBlanksAndTabs) {
    WordScan scan;
    start_scan(scan, " \tSTORE\t1.5 TO A_1,B;\t ");
    std::vector<std::string> words;
    while (next_word(scan, name_chars()))
        words.emplace_back(scan.current_word);
    // A point is no name character, so 1.5 comes out as three words, while the underscore keeps
    // A_1 in one piece.
    EXPECT_EQ(words,
              (std::vector<std::string>{"STORE", "1", ".", "5", "TO", "A_1", ",", "B", ";"}));
    // The call that finds nothing more sets end_flag but leaves the last word in current_word; the
    // blanks after the semicolon yield no empty word.
    EXPECT_TRUE(scan.end_flag);
    EXPECT_EQ(scan.current_word, ";");
}

TEST(ToUpperCase, ChangesTheAsciiLettersOnly) {
    // Longer than a word, with the bytes around 'a' and 'z' and high bytes
    // whose low seven bits are letters.
    std::string text = "`az{@AZ[ store 1 to x \xE1\xFA\x81\x82 q";
    to_upper_case(text);
    // Upper case is 32 below lower case, so a range one too wide at either end would turn ` into @
    // or { into [. Ignoring the high bit would change \xE1 to \xC1.
    EXPECT_EQ(text, "`AZ{@AZ[ STORE 1 TO X \xE1\xFA\x81\x82 Q");
}

TEST(Trimmed, DropsBlanksAndTabsAtBothEnds) {
    EXPECT_EQ(trimmed(" \t IF X \t"), "IF X");
    EXPECT_EQ(trimmed("\t \t"), "");
    EXPECT_EQ(trimmed("A\tB"), "A\tB");
}

TEST(ExpressionType, GuessesFromTheFirstWord) {
    VariableIndex index;
    // Set before the two names are recorded, since D is the type expected for them below.
    index.current_type = 'D';
    record_variable(index, "WHEN", 1);
    // Ten characters long: LONGERNAMES, with eleven, is still expected to find this entry, so the
    // names are compared by their first ten characters.
    record_variable(index, "LONGERNAME", 2);
    struct {
        const char* expression;
        char type;
    } cases[] = {
        {"5", 'N'},           {".5", 'N'},          {".T.", 'L'},       {"(.F.)", 'L'},
        {"Y", 'L'},           {"'TEXT'", 'C'},      {"[TEXT]", 'C'},    {"\"TEXT\"", 'C'},
        {"DATE()", 'D'},      {"SUBS(A,1,2)", 'C'}, {"AT('A',B)", 'C'}, {"&MACRO", 'M'},
        {"IIF(A,1,2)", '?'},  {"REPL('-',5)", 'C'}, {"DAT", '?'},       {"(WHEN)", 'D'},
        {"LONGERNAMES", 'D'}, {"-1", '?'},          {"(", '?'},         {"UNKNOWN", '?'},
    };
    for (const auto& entry : cases) {
        WordScan scan;
        start_scan(scan, entry.expression);
        // Done in a statement of its own, because the order in which arguments are evaluated is
        // unspecified and rest_of_text must see the scan after the first word. For ".5" that word
        // is "." and the rest is "5".
        bool found = next_word(scan, name_chars());
        EXPECT_EQ(expression_type(index, scan.current_word, found, rest_of_text(scan)), entry.type)
            << entry.expression;
    }
}

} // namespace
