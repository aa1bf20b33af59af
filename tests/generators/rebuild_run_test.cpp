// Whole scripted runs that rebuild a stored screen from the files panelix
// wrote: with NAME.TXT gone, "Rebuild the screen from NAME.FMT (Y/N)?" at
// the menu name, then storing again with every offered default gives back
// NAME.TXT, NAME.FMT and NAME.PRG byte for byte; and the list of what a
// hand-written file with macros could not place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
                       {3, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"}},
                      "C",
                      {"GREETING", "{Enter}", "N", "Y", "WHEN", "{Enter}", "Y", "N"},
                      2,
                      0},
        RoundTripCase{"FortyFields", forty_fields(), "B", times(40, {"{Enter}", "N", "{Enter}"}),
                      40, 0}));

} // namespace
