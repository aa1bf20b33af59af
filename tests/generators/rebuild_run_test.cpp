// Whole scripted runs that rebuild a stored screen from the files panelix
// wrote: with NAME.TXT gone, "Rebuild the screen from NAME.FMT (Y/N)?" at
// the menu name, then storing again with every offered default gives back
// NAME.TXT, NAME.FMT and NAME.PRG byte for byte; and the list of what a
// hand-written file with macros could not place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbf/dbf_layout.h"
#include "generator_runs.h"
#include "screen_pictures.h"

namespace fs = std::filesystem;

namespace {

// A screen stored and then rebuilt: its rows, the display, the answers of
// the first generation run and how many fields and colour-marked rows it
// has (each asks its questions again, answered by Enter).
struct RoundTripCase {
    const char* title;
    std::vector<std::pair<int, std::string>> rows;
    std::string display;
    Keys first_answers; // the field, FULL screen and colour dialogues
    int fields = 0;
    int colour_rows = 0;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.title;
}

// The 23 rows as a stored screen file.
std::string stored_screen_of(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::string> lines(23, std::string(80, ' '));
    for (const auto& [row, text] : rows)
        lines[static_cast<std::size_t>(row - 1)].replace(0, text.size(), text);
    return console_text_file(lines);
}

// The keys count times over.
Keys times(int count, const Keys& keys) {
    Keys all;
    for (int i = 0; i < count; ++i)
        all = all + keys;
    return all;
}

// Forty fields of the V names on twenty rows, two a row.
std::vector<std::pair<int, std::string>> forty_fields() {
    std::vector<std::pair<int, std::string>> rows;
    for (int row = 2; row <= 21; ++row)
        rows.push_back({row, "Item:  \x02XXXXXXXX   Price: \x02"
                             "9999.99"});
    return rows;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {
  protected:
    WorkingFolder working{"panelix-rebuild"};
};

// Stores the screen once with the case's answers, removes NAME.TXT,
// rebuilds it at the menu name and stores it again with Enter everywhere.
TEST_P(RoundTrip, StoringTheRebuiltScreenGivesTheSameFiles) {
    const RoundTripCase& c = GetParam();
    write_file("SCREEN.TXT", stored_screen_of(c.rows));
    const Keys data_question = c.fields > 0 ? Keys{"N"} : Keys{};
    run_to_exit(
        Keys{c.display, "Y", "SCREEN", "{Enter}", "{F10}", "Y", "SCREEN", "{Enter}", "{Enter}"} +
        c.first_answers + data_question + Keys{"N"});
    const std::string stored = file_bytes("SCREEN.TXT");
    const std::string format = file_bytes("SCREEN.FMT");
    const std::string program = file_bytes("SCREEN.PRG");
    ASSERT_FALSE(program.empty());
    fs::remove("SCREEN.TXT");

    const int enters = 3 * c.fields + (c.colour_rows > 0 ? 1 + 2 * c.colour_rows : 0);
    const Console rebuilt = run_to_exit(Keys{c.display, "Y", "SCREEN", "{Enter}", "Y", "{F10}", "Y",
                                             "SCREEN", "{Enter}", "{Enter}"} +
                                        times(enters, {"{Enter}"}) + data_question + Keys{"N"});
    EXPECT_EQ(file_bytes("SCREEN.TXT"), stored);
    EXPECT_EQ(file_bytes("SCREEN.FMT"), format);
    EXPECT_EQ(file_bytes("SCREEN.PRG"), program);
}

INSTANTIATE_TEST_SUITE_P(
    GeneratorScreens, RoundTrip,
    testing::Values(
        RoundTripCase{"WorkedExample",
                      {{2, "          CUSTOMER ENTRY"}, {4, "Name: \x02XXXXXXXXXX"}},
                      "C",
                      {"CUSTNAME", "{Enter}", "N", "Y"},
                      1,
                      0},
        RoundTripCase{"DisplayOnlyNotInitialised",
                      {{2, "          CUSTOMER ENTRY"}, {4, "Name: \x02XXXXXXXXXX"}},
                      "B",
                      {"custname", "{Enter}", "y", "N"},
                      1,
                      0},
        RoundTripCase{
            "ScreenWithoutFields", {{3, "   MAIN MENU"}, {5, "   1. Customers"}}, "C", {}, 0, 0},
        RoundTripCase{"ColourRows",
                      {{5, "~Total: \x02"
                           "999"},
                       {7, "~Notes follow"}},
                      "C",
                      {"{Enter}", "N", "N", "N", "2", "3", "4", "5"},
                      1,
                      2},
        RoundTripCase{"ColourRowsFullScreen",
                      {{5, "~Total: \x02"
                           "999"},
                       {7, "~Notes follow"},
                       {12, "~"}},
                      "M",
                      {"TOTAL", "{Enter}", "N", "Y", "Y", "2", "3", "4", "5", "1", "1"},
                      1,
                      3},
        RoundTripCase{"FramesQuotesAndTwoFieldsARow",
                      {{1, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB"},
                       {2, "\xBA He said \"hi\" \x02XXX  \x02"
                           "99/99/99"},
                       {3, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"},
                       {5, "   R&D costs &total, 'quoted' [bracketed]"},
                       {6, "   A 5\" disk [or ' \x02X\"Y\"Z"}},
                      "C",
                      {"GREETING", "{Enter}", "N", "Y", "WHEN", "{Enter}", "Y", "N", "DISK",
                       "{Enter}", "N", "Y"},
                      3,
                      0},
        RoundTripCase{"FortyFields", forty_fields(), "B", times(40, {"{Enter}", "N", "{Enter}"}),
                      40, 0}));

// A hand-written format file with macros and a data file's widths.
const std::vector<std::string> invoice_format = {"* INVOICE.FMT, hand-written",
                                                 "@ 1,0 TO 6,39",
                                                 "@ 2,2 SAY \"Invoice no.\" GET invno",
                                                 "@ 3,2 SAY \"Customer\"",
                                                 "@ 3,&mcol GET cust",
                                                 "@ 4,2 SAY &mlabel",
                                                 "@ 5,2 SAY \"Total\"",
                                                 "@ 5,14 GET total PICTURE \"99999.99\"",
                                                 "@ ROW()+2,2 SAY \"Thank you\""};

// The stored screen rebuilt from the invoice format file.
std::vector<std::string> invoice_rows() {
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0] = row_with(1, "\xDA" + std::string(38, '\xC4') + "\xBF");
    rows[1] = row_with(1, "\xB3 Invoice no.\x02XXXXXXXXXX");
    rows[2] = row_with(1, "\xB3 Customer");
    rows[3] = row_with(1, "\xB3");
    rows[4] = row_with(1, "\xB3 Total      \x02"
                          "99999.99");
    for (int row = 1; row < 5; ++row)
        rows[static_cast<std::size_t>(row)][39] = '\xB3';
    rows[5] = row_with(1, "\xC0" + std::string(38, '\xC4') + "\xD9");
    return rows;
}

class Rebuild : public testing::Test {
  protected:
    WorkingFolder working{"panelix-rebuild"};
    void SetUp() override { write_file("INVOICE.FMT", console_text_file(invoice_format)); }
};

// At the menu name the question names the format file; Y rebuilds the
// screen, writes INVOICE.TXT and lists what was not placed, with line
// numbers, until a key; then the rebuilt rows are painted.
TEST_F(Rebuild, AtTheMenuNameListsWhatIsNotPlaced) {
    const Keys to_question = {"C", "Y", "invoice", "{Enter}"};
    const Console question = run_until_keys_end(to_question);
    EXPECT_EQ(screen_picture(question), picture(R"(










         There is no INVOICE.TXT, but there is INVOICE.FMT.

         Rebuild the screen from INVOICE.FMT (Y/N)?
)"));
    const Console list = run_until_keys_end(to_question + Keys{"Y"});
    EXPECT_EQ(screen_picture(list), picture(R"(
INVOICE.TXT was rebuilt from INVOICE.FMT.

Not placed:
  line 5: a macro (&) decides what is shown: @ 3,&mcol GET cust
  line 6: a macro (&) decides what is shown: @ 4,2 SAY &mlabel
  line 9: the row or column is no number: @ ROW()+2,2 SAY "Thank you"

Placed, with a choice made:
  line 3: the field invno has no width in a PICTURE, the data file or a STORE
      line: 10 is taken













Press any key to paint the screen.
)"));
    EXPECT_EQ(file_bytes("INVOICE.TXT"), console_text_file(invoice_rows()));
}

// A format file with LF line ends, as Unix editors write it, is rebuilt as
// the one with CR LF is: the same list and the same stored screen.
TEST_F(Rebuild, FormatFileWithLfLineEnds) {
    std::string lf_lines;
    for (const std::string& line : invoice_format)
        lf_lines += line + "\n";
    write_file("INVOICE.FMT", lf_lines);
    const Console list = run_until_keys_end({"C", "Y", "invoice", "{Enter}", "Y"});
    EXPECT_EQ(row_picture(list, 4),
              "  line 5: a macro (&) decides what is shown: @ 3,&mcol GET cust");
    EXPECT_EQ(row_picture(list, 9),
              "  line 3: the field invno has no width in a PICTURE, the data file or a STORE");
    EXPECT_EQ(file_bytes("INVOICE.TXT"), console_text_file(invoice_rows()));
}

// --import starts the painter on the rebuilt screen after the list; storing
// it offers the names of the format file's fields.
TEST_F(Rebuild, ImportOnTheCommandLineOffersTheFileNames) {
    PanelixRun run{scripted_console({"C", "x", "{F10}", "Y", "INVOICE", "{Enter}", "{Enter}"})};
    try {
        run.status = run_panelix(run.console, 5, "INVOICE.FMT");
    } catch (const ScriptExhausted&) {
        run.keys_ran_out = true;
    }
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_picture(run.console, 3), "│ Invoice no.☻XXXXXXXXXX               │");
    EXPECT_EQ(row_picture(run.console, 6),
              "for the highlighted field starting at column 15 (DEFAULT=invno):");
}

// N at the question loads the screen as before: it is not there.
TEST_F(Rebuild, NoAtTheQuestionLoadsAsBefore) {
    const Console trapped = run_until_keys_end({"C", "Y", "INVOICE", "{Enter}", "N"});
    EXPECT_TRUE(row_picture(trapped, 25).starts_with("     BASIC ERROR CONDITION 53 AT LINE"))
        << row_picture(trapped, 25);
    EXPECT_FALSE(fs::exists("INVOICE.TXT"));
}

// The command line: one .FMT or .PRG file that is there.
TEST_F(Rebuild, ImportCommandLineRefusals) {
    const std::string panelix = PANELIX_PATH;
    const CommandResult none = run_command(panelix + " --import 2>&1");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.output, "panelix: --import takes one format file (.FMT) or command file (.PRG)\n"
                           "Try 'panelix --help'.\n");
    EXPECT_EQ(run_command(panelix + " --import INVOICE.TXT 2>&1").status, 2);
    const CommandResult missing = run_command(panelix + " --import NOPE.FMT 2>&1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "panelix: NOPE.FMT: File not found\n");
}

// A field without a PICTURE takes the width of the data file's field of
// its name, dBASE III or dBASE II, before the STORE line's.
TEST_F(Rebuild, WidthsFromTheDataFile) {
    for (const bool dbase3 : {true, false}) {
        const std::vector<DbfField> fields = {{"INVNO", 6}, {"CUST", 12}};
        write_file("INVOICE.DBF", dbase3 ? dbase3_file_bytes(fields) : dbase2_file_bytes(fields));
        write_file("INVOICE.FMT", console_text_file({"@ 2,2 SAY \"Invoice no.\" GET invno",
                                                     "@ 3,2 SAY \"Customer\" GET cust",
                                                     "STORE SPACE(30) TO cust"}));
        fs::remove("INVOICE.TXT");
        const Console rebuilt = run_until_keys_end({"C", "Y", "INVOICE", "{Enter}", "Y"});
        EXPECT_EQ(row_picture(rebuilt, 2), "  Invoice no.☻XXXXXX") << dbase3;
        EXPECT_EQ(row_picture(rebuilt, 3), "  Customer☻XXXXXXXXXXXX") << dbase3;
    }
}

// A list longer than a screen comes 20 lines at a time.
TEST_F(Rebuild, LongListsComeAPageAtATime) {
    std::vector<std::string> lines;
    for (int row = 1; row <= 23; ++row)
        lines.push_back("@ " + std::to_string(row) + ",&mcol SAY \"x\"");
    write_file("INVOICE.FMT", console_text_file(lines));
    const Console first = run_until_keys_end({"C", "Y", "INVOICE", "{Enter}", "Y"});
    EXPECT_EQ(row_picture(first, 4),
              "  line 1: a macro (&) decides what is shown: @ 1,&mcol SAY \"x\"");
    EXPECT_EQ(row_picture(first, 22),
              "  line 19: a macro (&) decides what is shown: @ 19,&mcol SAY \"x\"");
    EXPECT_EQ(row_picture(first, 24), "Press any key for more.");
    fs::remove("INVOICE.TXT"); // the first run rebuilt it
    const Console second = run_until_keys_end({"C", "Y", "INVOICE", "{Enter}", "Y", "x"});
    EXPECT_EQ(screen_picture(second), picture(R"(
INVOICE.TXT was rebuilt from INVOICE.FMT.

  line 20: a macro (&) decides what is shown: @ 20,&mcol SAY "x"
  line 21: a macro (&) decides what is shown: @ 21,&mcol SAY "x"
  line 22: a macro (&) decides what is shown: @ 22,&mcol SAY "x"
  line 23: a macro (&) decides what is shown: @ 23,&mcol SAY "x"

















Press any key to paint the screen.
)"));
}

} // namespace
