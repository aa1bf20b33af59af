// Whole runs of bw on small sources: the listing file compared byte for byte
// with the listing expected of each source.
#include "bw_test_support.h"

namespace {

struct ListingCase {
    const char* name;
    std::string_view source;
    std::string_view listing; // readable, after the listing start
};

const ListingCase listing_cases[] = {
    {"worked_example",
     "DO WHILE .T.\r\nIF X = 1\r\nEXIT\r\nELSE\r\nSTORE 2 TO X\r\nENDIF\r\nENDDO\r\n",
     "\n     1 ┌──DO WHILE .T."
     "\n     2 │  ┌──IF X = 1"
     "\n     3 <==<=====EXIT"
     "\n     4 │  ├──ELSE"
     "\n     5 │  │     STORE 2 TO X"
     "\n     6 │  └──ENDIF"
     "\n     7 └──ENDDO"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n               5          N"},
    {"closer_with_no_block_open", "ENDDO\n",
     "••\na block was closed off when there was not a block open"
     "\n     1    ENDDO"
     "\nProcedure blocked correctly"},
    {"else_inside_do_while_inside_if", "IF A\nDO WHILE B\nELSE\nENDDO\nENDIF\n",
     "\n     1 ┌──IF A"
     "\n     2 │  ┌──DO WHILE B••"
     "\nKeyword does not match open block keyword"
     "\n     3 ??????   ELSE"
     "\n     4 │  └──ENDDO"
     "\n     5 └──ENDIF"
     "\nProcedure blocked correctly"},
    {"endif_directly_under_do_while", "DO WHILE .T.\nENDIF\nENDDO\n",
     "\n     1 ┌──DO WHILE .T.••"
     "\nKeyword does not match open block keyword"
     "\n     2 ???   ENDIF"
     "\n     3 └──ENDDO"
     "\nProcedure blocked correctly"},
    {"wrong_closer_leaves_block_open", "IF A\nENDDO\n",
     "\n     1 ┌──IF A••"
     "\nKeyword does not match open block keyword"
     "\n     2 ???   ENDDO••"
     "\n\nNOT ALL BLOCKS CLOSED OFF PROPERLY"
     "\nFOLLOWING KEYWORDS HAVE NOT BEEN MATCHED"
     "\n\n====> IF"},
    {"do_alone", "IF A\nDO\nENDIF\n",
     "\n     1 ┌──IF A••"
     "\na DO was encountered with no proper action after"
     "\n     2 ???   DO"
     "\n     3 └──ENDIF"
     "\nProcedure blocked correctly"},
    {"case_outside_do_case", "IF A\nCASE 1\nOTHERWISE\nENDIF\nCASE 2\n",
     "\n     1 ┌──IF A••"
     "\nKeyword does not match open block keyword"
     "\n     2 ???   CASE 1••"
     "\nKeyword does not match open block keyword"
     "\n     3 ???   OTHERWISE"
     "\n     4 └──ENDIF••"
     "\na block was closed off when there was not a block open"
     "\n     5    CASE 2"
     "\nProcedure blocked correctly"},
    {"do_case", "DO CASE\nCASE A = 1\nX = 1\nOTHERWISE\nENDCASE\n",
     "\n     1 ┌──DO CASE"
     "\n     2 ├──CASE A = 1"
     "\n     3 │     X = 1"
     "\n     4 ├──OTHERWISE"
     "\n     5 └──ENDCASE"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n               3          N"},
    {"exit_loop_and_exits",
     "IF A\nEXIT\nENDIF\nLOOP\nDO WHILE B\nLOOP\nIF C\nQUIT\nENDIF\nENDDO\nRETURN\n",
     "\n     1 ┌──IF A••"
     "\nKeyword does not match open block keyword"
     "\n     2 │     EXIT"
     "\n     3 └──ENDIF••"
     "\na block was closed off when there was not a block open"
     "\n     4    LOOP"
     "\n     5 ┌──DO WHILE B"
     "\n     6 <=====LOOP"
     "\n     7 │  ┌──IF C"
     "\n     8 <==<==<==QUIT"
     "\n     9 │  └──ENDIF"
     "\n    10 └──ENDDO"
     "\n    11 <==RETURN"
     "\nProcedure blocked correctly"},
    {"blocks_open_at_procedure_and_at_end", "DO CASE\nCASE A\nIF B\nPROCEDURE NEXT\nDO WHILE .T.\n",
     "\n     1 ┌──DO CASE"
     "\n     2 ├──CASE A"
     "\n     3 │  ┌──IF B••"
     "\n\nNOT ALL BLOCKS CLOSED OFF PROPERLY"
     "\nFOLLOWING KEYWORDS HAVE NOT BEEN MATCHED"
     "\n\n====> IF"
     "\n\n====> DO CASE"
     "\n\n*****************"
     "\n* NEW PROCEDURE *"
     "\n*****************"
     "\n     4    PROCEDURE NEXT"
     "\n     5 ┌──DO WHILE .T.••"
     "\n\nNOT ALL BLOCKS CLOSED OFF PROPERLY"
     "\nFOLLOWING KEYWORDS HAVE NOT BEEN MATCHED"
     "\n\n====> DO WHILE"},
    {"procedures_with_their_own_traces", "PROCEDURE ONE\nA = 1\nPROC TWO\nA = 'x'\nRETURN\n",
     "\nProcedure blocked correctly"
     "\n\n*****************"
     "\n* NEW PROCEDURE *"
     "\n*****************"
     "\n     1    PROCEDURE ONE"
     "\n     2    A = 1"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: A"
     "\n\n       line number   variable type"
     "\n               2          N"
     "\n\n*****************"
     "\n* NEW PROCEDURE *"
     "\n*****************"
     "\n     3    PROC TWO"
     "\n     4    A = 'x'"
     "\n     5 <==RETURN"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: A"
     "\n\n       line number   variable type"
     "\n               4          C"},
    {"variable_trace",
     "X = 5\nX = .T.\nX = 'text'\nX = [text]\nX = DATE()\nX = SUBS(A,1,2)\nA = .F.\n"
     "X = (A)\nX = (Y)\nX = -1\nSTORE 0 TO A, B\nSTORE 'b' TO B, B\n"
     "ACCEPT 'Enter TOTAL' TO X\nINPUT 'Count' TO N1\nWAIT TO K\nCOUNT FOR A TO C\n"
     "SUM SALARY\nSUM PAY, TAX TO P, T\nAVERAGE PAY TO AV\nDO WHILE X = 5\nENDDO\n"
     "FIRSTNAMEVERYLONG = \"Jo\"\nFirstNameV = 1\n",
     "\n     1    X = 5"
     "\n     2    X = .T."
     "\n     3    X = 'text'"
     "\n     4    X = [text]"
     "\n     5    X = DATE()"
     "\n     6    X = SUBS(A,1,2)"
     "\n     7    A = .F."
     "\n     8    X = (A)"
     "\n     9    X = (Y)"
     "\n    10    X = -1"
     "\n    11    STORE 0 TO A, B"
     "\n    12    STORE 'b' TO B, B"
     "\n    13    ACCEPT 'Enter TOTAL' TO X"
     "\n    14    INPUT 'Count' TO N1"
     "\n    15    WAIT TO K"
     "\n    16    COUNT FOR A TO C"
     "\n    17    SUM SALARY"
     "\n    18    SUM PAY, TAX TO P, T"
     "\n    19    AVERAGE PAY TO AV"
     "\n    20 ┌──DO WHILE X = 5"
     "\n    21 └──ENDDO"
     "\n    22    FIRSTNAMEVERYLONG = \"Jo\""
     "\n    23    FirstNameV = 1"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: A"
     "\n\n       line number   variable type"
     "\n               7          L"
     "\n              11          N"
     "\n\n\nVariable trace for: AL"
     "\n\n       line number   variable type"
     "\n              13          C"
     "\n\n\nVariable trace for: AV"
     "\n\n       line number   variable type"
     "\n              19          N"
     "\n\n\nVariable trace for: B"
     "\n\n       line number   variable type"
     "\n              11          N"
     "\n              12          C"
     "\n              12          C"
     "\n\n\nVariable trace for: C"
     "\n\n       line number   variable type"
     "\n              16          N"
     "\n\n\nVariable trace for: FIRSTNAMEV"
     "\n\n       line number   variable type"
     "\n              22          C"
     "\n              23          N"
     "\n\n\nVariable trace for: K"
     "\n\n       line number   variable type"
     "\n              15          C"
     "\n\n\nVariable trace for: N1"
     "\n\n       line number   variable type"
     "\n              14          ?"
     "\n\n\nVariable trace for: P"
     "\n\n       line number   variable type"
     "\n              18          N"
     "\n\n\nVariable trace for: T"
     "\n\n       line number   variable type"
     "\n              18          N"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n               1          N"
     "\n               2          L"
     "\n               3          C"
     "\n               4          C"
     "\n               5          D"
     "\n               6          C"
     "\n               8          L"
     "\n               9          L"
     "\n              10          ?"},
    {"continuation_lines",
     "STORE 1 ;\r\nTO X\r\nSTORE 2;\r\nTO Y\r\nIF A ;\r\n  .AND. B\r\nENDIF\r\nRETURN ;\r\n",
     "\n     1    STORE 1 TO X"
     "\n     2    STORE 2TO Y"
     "\n     3 ┌──IF A .AND. B"
     "\n     4 └──ENDIF"
     "\n     5 <==RETURN "
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n               1          N"
     "\n\n\nVariable trace for: Y"
     "\n\n       line number   variable type"
     "\n               2          ?"},
    {"abbreviations",
     "do whil x < 5\nDO WHI\nEND\nENDDOX\nstor 1 to s\nCLEA\nSU 1 TO T\nenddo\nDO CASE\nOTHE\n"
     "ENDC\nDO WHILE .T.\nENDD\n",
     "\n     1 ┌──do whil x < 5"
     "\n     2 │     DO WHI"
     "\n     3 │     END"
     "\n     4 │     ENDDOX"
     "\n     5 │     stor 1 to s"
     "\n     6 │     CLEA"
     "\n     7 │     SU 1 TO T"
     "\n     8 └──enddo"
     "\n     9 ┌──DO CASE"
     "\n    10 ├──OTHE"
     "\n    11 └──ENDC"
     "\n    12 ┌──DO WHILE .T."
     "\n    13 └──ENDD"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: S"
     "\n\n       line number   variable type"
     "\n               5          N"},
    {"text_bodies_are_text",
     "TEXT\n   Hello   \nIf you want\nOtherwise\nName = 1;\nDO\nPROCEDURE P\n"
     "ENDTEXT\nDO TEXT\n\tENDT\nX = 1\n",
     "\n     1 ┌──TEXT"
     "\n     2 │     Hello"
     "\n     3 │     If you want"
     "\n     4 │     Otherwise"
     "\n     5 │     Name = 1;"
     "\n     6 │     DO"
     "\n     7 │     PROCEDURE P"
     "\n     8 └──ENDTEXT"
     "\n     9 ┌──DO TEXT"
     "\n    10 └──ENDT"
     "\n    11    X = 1"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n              11          N"},
    {"text_body_ends_at_a_first_word_that_abbreviates_endtext", "TEXT\nENDTEXTS are\nendtexT\n",
     "\n     1 ┌──TEXT"
     "\n     2 │     ENDTEXTS are"
     "\n     3 └──endtexT"
     "\nProcedure blocked correctly"},
    {"text_body_left_open_at_the_end", "IF A\nTEXT\nENDIF\n",
     "\n     1 ┌──IF A"
     "\n     2 │  ┌──TEXT"
     "\n     3 │  │     ENDIF••"
     "\n\nNOT ALL BLOCKS CLOSED OFF PROPERLY"
     "\nFOLLOWING KEYWORDS HAVE NOT BEEN MATCHED"
     "\n\n====> TEXT"
     "\n\n====> IF"},
    {"line_ends_and_comments", "IF A\r\n\r\n* note\r\n   ENDIF   \rNOTE x\n\n",
     "\n     1 ┌──IF A"
     "\n     2 │      "
     "\n     3 │     * note"
     "\n     4 └──ENDIF"
     "\n     5    NOTE x"
     "\n     6     "
     "\nProcedure blocked correctly"},
    {"tabs_are_blanks",
     "\tIF A\t\r\n\t\tX\t=\t5\t\r\n \t\r\n\tSTORE 1 TO Y\t;\r\n\t\tZ\r\n\tENDIF\r\n",
     "\n     1 ┌──IF A"
     "\n     2 │     X○=○5"
     "\n     3 │      "
     "\n     4 │     STORE 1 TO Y○Z"
     "\n     5 └──ENDIF"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: X"
     "\n\n       line number   variable type"
     "\n               2          N"
     "\n\n\nVariable trace for: Y"
     "\n\n       line number   variable type"
     "\n               4          N"},
    {"input_ends_at_byte_26", "* one\r\n* two\x1a* three\r\n",
     "\n     1    * one"
     "\n     2    * two"
     "\nProcedure blocked correctly"},
    {"last_line_without_line_end", "* one\r\n* two",
     "\n     1    * one"
     "\n     2    * two"
     "\nProcedure blocked correctly"},
    {"escape_and_high_bytes_pass_unchanged", "* \x1b[31m \x82\xC4\r\n",
     "\n     1    * ←[31m \x82─"
     "\nProcedure blocked correctly"},
};

// Names the case in test messages.
void PrintTo(const ListingCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class ListingTest : public BwTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTest, ListingFileMatches) {
    const ListingCase& listing_case = GetParam();
    write_file("TEST.PRG", listing_case.source);
    BwRun run = run_bw({"test", "out.lst"});
    // Every block error rings two bells in the listing; the run then ends
    // with status 2.
    bool nesting_error =
        std::string_view(listing_case.listing).find("••") != std::string_view::npos;
    EXPECT_EQ(run.status, nesting_error ? 2 : 0);
    EXPECT_EQ(run.console, dos(console_report(false, true, false, "OUT.LST", "TEST.PRG") +
                               "\nEnd of Execution\n"));
    EXPECT_EQ(read_file("OUT.LST"),
              disk_file(std::string(listing_start) + std::string(listing_case.listing)));
}

INSTANTIATE_TEST_SUITE_P(Sources, ListingTest, ::testing::ValuesIn(listing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
