// The printed listing (pages, headers, marks), the formatted copy, the
// 72-character cut and the 254-character limits, and sources that are no
// dBASE programs at all.
#include "bw_test_support.h"

#include <random>

namespace {

const std::string worked_example =
    "DO WHILE .T.\r\nIF X = 1\r\nEXIT\r\nELSE\r\nSTORE 2 TO X\r\nENDIF\r\nENDDO\r\n";

const std::string worked_trace = "\nProcedure blocked correctly"
                                 "\n\n\nVariable trace for: X"
                                 "\n\n       line number   variable type"
                                 "\n               5          N";

// The header of a printed page, readable.
std::string page_header(int page) {
    std::string number = std::to_string(page);
    return "♀\n\nBlocking  TEST.PRG  Page " + std::string(9 - number.size(), ' ') + number +
           "\n\n\n\n";
}

// `count` copies of `text`.
std::string repeated(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// A statement number as the listing writes it.
std::string numbered(int number) {
    std::string digits = std::to_string(number);
    return std::string(6 - digits.size(), ' ') + digits + " ";
}

using OutputTest = BwTest;

TEST_F(OutputTest, PrinterUsesAsciiMarksUnlessAskedForGraphicOnes) {
    install_fake_lp();
    write_file("TEST.PRG", worked_example);
    struct {
        std::vector<std::string> arguments;
        std::string body;
    } cases[] = {
        {{"test", "/p"},
         "\n     1 /--DO WHILE .T."
         "\n     2 !  /--IF X = 1"
         "\n     3 <==<=====EXIT"
         "\n     4 !  +--ELSE"
         "\n     5 !  !     STORE 2 TO X"
         "\n     6 !  \\--ENDIF"
         "\n     7 \\--ENDDO"},
        {{"test", "/p", "/g"},
         "\n     1 ┌──DO WHILE .T."
         "\n     2 │  ┌──IF X = 1"
         "\n     3 <==<=====EXIT"
         "\n     4 │  ├──ELSE"
         "\n     5 │  │     STORE 2 TO X"
         "\n     6 │  └──ENDIF"
         "\n     7 └──ENDDO"},
    };
    for (const auto& printer_case : cases) {
        EXPECT_EQ(run_bw(printer_case.arguments).status, 0);
        EXPECT_EQ(printed(), dos(page_header(1) + std::string(listing_start) + printer_case.body +
                                 worked_trace + "♀"));
    }
}

TEST_F(OutputTest, FiftyFourLinesFillAPageAndTheFiftyFifthStartsTheNext) {
    install_fake_lp();
    std::string source;
    for (int i = 1; i <= 48; ++i)
        source += "* " + std::to_string(i) + "\r\n";
    write_file("TEST.PRG", source);
    ASSERT_EQ(run_bw({"test", "/p"}).status, 0);
    std::string expected = page_header(1) + std::string(listing_start);
    for (int i = 1; i <= 47; ++i)
        expected += "\n" + numbered(i) + "   * " + std::to_string(i);
    expected += "\n" + page_header(2) + numbered(48) + "   * 48";
    expected += "\nProcedure blocked correctly♀";
    EXPECT_EQ(printed(), dos(expected));
}

TEST_F(OutputTest, PageHeaderDropsTheLineFeedsStillDue) {
    install_fake_lp();
    std::string source = "X = 1\r\n";
    for (int i = 2; i <= 45; ++i)
        source += "*\r\n";
    write_file("TEST.PRG", source);
    ASSERT_EQ(run_bw({"test", "/p"}).status, 0);
    std::string expected =
        page_header(1) + std::string(listing_start) + "\n" + numbered(1) + "   X = 1";
    for (int i = 2; i <= 45; ++i)
        expected += "\n" + numbered(i) + "   *";
    // The summary stands on line 59; of the trace's three line ends the
    // second reaches line 61 and the header takes the place of the third.
    expected += "\nProcedure blocked correctly\n\n" + page_header(2) +
                "Variable trace for: X"
                "\n\n       line number   variable type"
                "\n               1          N♀";
    EXPECT_EQ(printed(), dos(expected));
}

TEST_F(OutputTest, FormFeedInAListingLineStartsThePageCountAgain) {
    install_fake_lp();
    std::string source = "* new page\x0c\r\n";
    for (int i = 2; i <= 61; ++i)
        source += "* " + std::to_string(i) + "\r\n";
    write_file("TEST.PRG", source);
    ASSERT_EQ(run_bw({"test", "/p"}).status, 0);
    // The form feed puts statement 1 on line 1 of a page, so statement 60
    // fills it and statement 61 follows the next header.
    std::string expected =
        page_header(1) + std::string(listing_start) + "\n" + numbered(1) + "   * new page♀";
    for (int i = 2; i <= 60; ++i)
        expected += "\n" + numbered(i) + "   * " + std::to_string(i);
    expected += "\n" + page_header(2) + numbered(61) + "   * 61";
    expected += "\nProcedure blocked correctly♀";
    EXPECT_EQ(printed(), dos(expected));
}

TEST_F(OutputTest, PrintedLinesKeep254CharactersAndWrapAtColumn255) {
    install_fake_lp();
    std::string statement = "* " + repeated("abcdefghij", 26);
    write_file("TEST.PRG", statement + "\r\n");
    ASSERT_EQ(run_bw({"test", "/p"}).status, 0);
    std::string listed = numbered(1) + "   " + statement.substr(0, 251);
    std::string expected = page_header(1) + std::string(listing_start) + "\n" +
                           listed.substr(0, 254) + "\n" + listed.substr(254) +
                           "\nProcedure blocked correctly♀";
    EXPECT_EQ(printed(), dos(expected));
}

TEST_F(OutputTest, ScreenAndFileListingsAreCutAt72Characters) {
    std::string long_statement = "X = '" + repeated("a", 80) + "'";
    write_file("TEST.PRG", long_statement + "\n" + repeated("IF A\n", 24));
    ASSERT_EQ(run_bw({"test", "out.lst"}).status, 2);
    std::string expected = dos(std::string(listing_start) + "\n" + numbered(1)) +
                           ("   " + long_statement).substr(0, 72);
    for (int depth = 0; depth < 24; ++depth)
        expected +=
            dos("\n" + numbered(depth + 2)) + dos(repeated("│  ", depth) + "┌──IF A").substr(0, 72);
    std::string summary = "••\n\nNOT ALL BLOCKS CLOSED OFF PROPERLY"
                          "\nFOLLOWING KEYWORDS HAVE NOT BEEN MATCHED" +
                          repeated("\n\n====> IF", 24) +
                          "\n\n\nVariable trace for: X"
                          "\n\n       line number   variable type"
                          "\n               1          C";
    expected += dos(summary);
    EXPECT_EQ(read_file("OUT.LST"), filled(expected));
    // Depth 23: the margin and the mark fill all 72 characters.
    EXPECT_NE(read_file("OUT.LST").find(dos(numbered(25) + repeated("│  ", 23) + "┌──••")),
              std::string::npos);
}

TEST_F(OutputTest, FormattedCopyIsTheSourceReindented) {
    // Longer than 254 characters: whole, on one line, without indentation.
    std::string cut_comment = "*" + repeated("c", 299);
    std::string long_comment = "*" + repeated("d", 250);
    write_file("TEST.PRG", "IF A\r\nSTORE 1 TO X\r\n    ENDIF\r\nENDIF\r\n" + cut_comment +
                               "\r\nIF B\r\n\r\n" + long_comment + "\r\nENDIF\r\n");
    // The second ENDIF closes nothing: a nesting error.
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 2);
    std::string expected = "  ";
    std::string_view start = listing_start;
    for (std::size_t line = start.find('\n'); line != std::string_view::npos;
         line = start.find('\n', line + 1))
        expected += "\n " + std::string(start.substr(line + 11, 45));
    expected += "\n IF A"
                "\n    STORE 1 TO X"
                "\n ENDIF"
                "\n ENDIF"
                "\n" +
                cut_comment +
                "\n IF B"
                "\n     "
                "\n  " +
                long_comment + "\n ENDIF";
    EXPECT_EQ(read_file("TEST.TAB"), disk_file(expected));
}

TEST_F(OutputTest, ConsoleShowsGlyphsInAUtf8LocaleAndFilesKeepCodePage437) {
    write_file("TEST.PRG", "IF A\r\n* caf\x82 \x07\r\nENDIF\r\n");
    const std::string report = console_report(false, true, false, "CON:", "TEST.PRG");
    const std::string listing = std::string(listing_start) + "\n     1 ┌──IF A"
                                                             "\n     2 │     * café •"
                                                             "\n     3 └──ENDIF"
                                                             "\nProcedure blocked correctly";
    const std::string end = "\nEnd of Execution\n";
    // Console in the C locale: code page 437 bytes (é is 130, • the bell 7).
    EXPECT_EQ(
        run_bw({"test"}, "C").console,
        dos(report + "\n" + std::string(listing).replace(listing.find("é"), 2, "\x82") + end));
    // Console in a UTF-8 locale, here into a file: the glyphs in UTF-8.
    EXPECT_EQ(run_bw({"test"}, "C.UTF-8").console, crlf(report + "\n" + listing + end));
    // A listing file and the copy are code page 437 in any locale.
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}, "C.UTF-8").status, 0);
    EXPECT_EQ(read_file("OUT.LST"),
              disk_file(std::string(listing).replace(listing.find("é"), 2, "\x82")));
    EXPECT_NE(read_file("TEST.TAB").find("\r\n    * caf\x82 \x07\r\n"), std::string::npos);
}

TEST_F(OutputTest, FilesOfWholeRecordsGetNoFilling) {
    // The listing start (11 + 6 * 57 bytes), two lines of 2 + 10 + 53 bytes
    // and the summary (29 bytes) make 512 bytes.
    std::string comment = "* " + repeated("e", 51);
    write_file("TEST.PRG", comment + "\r\n" + comment + "\r\n");
    ASSERT_EQ(run_bw({"test", "out.lst"}).status, 0);
    std::string listing = read_file("OUT.LST");
    EXPECT_EQ(listing.size(), 512U);
    EXPECT_EQ(listing.substr(listing.size() - 29), "\r\nProcedure blocked correctly");
}

struct OddSource {
    const char* name;
    std::string bytes;
    int status; // 2 when the source has nesting errors
};

// Sources that are no programs: every one is listed to its end.
std::vector<OddSource> odd_sources() {
    std::mt19937 random(7);
    std::string garbage;
    for (int i = 0; i < 1 << 16; ++i)
        garbage += static_cast<char>(random() % 256);
    return {
        {"empty_file", "", 0},
        {"binary_garbage", garbage, 0},
        {"nul_bytes", std::string(100000, '\0'), 0},
        {"ten_megabyte_line", repeated("STORE 1 TO A", 900000) + "\r\n", 0},
        {"hundred_thousand_nested_ifs", repeated("IF A\r\n", 100000), 2},
    };
}

// Names the case in test messages instead of dumping its bytes.
void PrintTo(const OddSource& source, std::ostream* out) {
    *out << source.name;
}

class OddSourceTest : public BwTest, public ::testing::WithParamInterface<OddSource> {};

TEST_P(OddSourceTest, IsListedToTheEnd) {
    write_file("TEST.PRG", GetParam().bytes);
    BwRun run = run_bw({"test", "out.lst", "/f"});
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.console, dos(console_report(false, true, true, "OUT.LST", "TEST.PRG") +
                               "\nEnd of Execution\n"));
    std::string listing = read_file("OUT.LST");
    std::string start = dos(listing_start);
    EXPECT_EQ(listing.substr(0, start.size()), start);
    EXPECT_EQ(listing.size() % 128, 0U);
    EXPECT_EQ(read_file("TEST.TAB").size() % 128, 0U);
}

INSTANTIATE_TEST_SUITE_P(Sources, OddSourceTest, ::testing::ValuesIn(odd_sources()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputTest, DeepNestingIsReportedInFull) {
    write_file("TEST.PRG", repeated("IF A\r\n", 100000));
    ASSERT_EQ(run_bw({"test", "out.lst"}).status, 2);
    std::string listing = read_file("OUT.LST");
    std::size_t unmatched = 0;
    for (std::size_t at = listing.find("====> IF"); at != std::string::npos;
         at = listing.find("====> IF", at + 1))
        ++unmatched;
    EXPECT_EQ(unmatched, 100000U);
    EXPECT_NE(listing.find(dos("\n100000 " + repeated("│  ", 24) + "••")), std::string::npos);
}

} // namespace
