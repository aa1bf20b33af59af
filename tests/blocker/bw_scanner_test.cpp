// The statement scanner's tables: keyword lookup with abbreviations, the
// words of a text, the type guessed for an expression, and the eight-byte
// scans checked against plain byte loops.
#include "blocker/byte_words.h"
#include "blocker/keywords.h"
#include "blocker/variable_trace.h"
#include "blocker/word_scan.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(FindKeyword, MatchesWholeKeywordsAndAbbreviationsOfFourOrMore) {
    struct {
        const char* word;
        int keyword;
        const char* expanded;
    } cases[] = {
        {"ENDDO", kw_enddo, "ENDDO"},
        {"ENDD", kw_enddo, "ENDDO"},
        {"END", kw_none, "END"},
        {"ENDDOX", kw_none, "ENDDOX"},
        {"OTHE", kw_otherwise, "OTHERWISE"},
        {"PROC", kw_procedure, "PROCEDURE"},
        {"STOR", kw_store, "STORE"},
        {"SUM", kw_sum, "SUM"},
        {"SU", kw_none, "SU"},
        {"CLEA", kw_clear, "CLEAR"},
        {"IF", kw_if, "IF"},
        {"I", kw_none, "I"},
        {"DO WHILE", kw_do_while, "DO WHILE"},
        {"DO CASE", kw_do_case, "DO CASE"},
        {"WHI", kw_none, "WHI"},
        {"REST", kw_restore, "RESTORE"},
        {"RETU", kw_return, "RETURN"},
        {"ENDT", kw_endtext, "ENDTEXT"},
        {"\t", kw_none, "\t"},
    };
    for (const auto& entry : cases) {
        std::string_view word = entry.word;
        EXPECT_EQ(find_keyword(word), entry.keyword) << entry.word;
        EXPECT_EQ(word, entry.expanded);
    }
}

TEST(NextWord, TakesRunsOfNameCharactersAndSingleOthers) {
    WordScan scan;
    start_scan(scan, "  STORE 1.5 TO A_1,B;\t");
    std::vector<std::string> words;
    while (next_word(scan, name_chars()))
        words.emplace_back(scan.current_word);
    EXPECT_EQ(words,
              (std::vector<std::string>{"STORE", "1", ".", "5", "TO", "A_1", ",", "B", ";", "\t"}));
    EXPECT_TRUE(scan.end_flag);
    EXPECT_EQ(scan.current_word, "\t");
}

TEST(ExpressionType, GuessesFromTheFirstWord) {
    VariableIndex index;
    index.current_type = 'D';
    record_variable(index, "WHEN", 1);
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
        bool found = next_word(scan, name_chars());
        EXPECT_EQ(expression_type(index, scan.current_word, found, rest_of_text(scan)), entry.type)
            << entry.expression;
    }
}

TEST(ByteWords, AgreeWithByteByByteLoops) {
    std::mt19937 random(5);
    const std::string specials = "\r\n\x1a azAZ`{\x80\xe1\xfa\x1f";
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes(static_cast<std::size_t>(random() % 41), '\0');
        for (char& byte : bytes)
            byte =
                random() % 2 ? specials[random() % specials.size()] : static_cast<char>(random());
        const char* stop = bytes.data();
        while (stop < bytes.data() + bytes.size() && *stop != '\r' && *stop != '\n' && *stop != 26)
            ++stop;
        EXPECT_EQ(find_line_stop(bytes.data(), bytes.data() + bytes.size()), stop);
        std::size_t printable = 0;
        std::string upper = bytes;
        for (char& byte : upper) {
            printable += static_cast<unsigned char>(byte) >= 32 ? 1 : 0;
            if (byte >= 'a' && byte <= 'z')
                byte = static_cast<char>(byte - 32);
        }
        EXPECT_EQ(count_printable(bytes), printable);
        upper_case_bytes(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, upper);
    }
}

} // namespace
