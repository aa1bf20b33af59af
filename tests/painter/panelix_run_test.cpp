// Whole scripted runs of panelix: the display question, the boxes of the
// menu loop, the menu name, the store and another-menu questions, the
// stored screen file, the error trap and the exit message.

#include <map>
#include <regex>

#include "screens/dialogs.h"
#include "painter/rescue.h"
#include "painter_runs.h"

namespace {

const std::string blank(80, ' ');
const std::string status_row = row_with(19, "   F1-INSTRUCTIONS   **********   F10-END  ");
const std::string shades =
    std::string(14, ' ') + codes({177, 176, 178, 177, 176, 178, 177}) + std::string(15, ' ');
const std::string name_dots = std::string(14, ' ') + std::string(8, '\xF9') + std::string(14, ' ');

// One row of a framed box: columns 21 to 60, spaces elsewhere.
std::string box_line(int left, const std::string& inside, int right) {
    return row_with(21, " " + codes({left}) + inside + codes({right}) + " ");
}

// The 25 screen rows of a framed box on rows 2 to last_row.
std::vector<std::string> framed_box(int last_row, const std::map<int, std::string>& body) {
    const std::string seven(7, ' ');
    std::vector<std::string> rows(26, blank);
    rows[2] = box_line(218, std::string(36, '\xC4'), 191);
    rows[3] =
        box_line(179, seven + codes({201}) + std::string(20, '\xCD') + codes({187}) + seven, 179);
    rows[4] =
        box_line(179, seven + codes({186}) + "  Panelix Painter   " + codes({186}) + seven, 179);
    rows[5] =
        box_line(179, seven + codes({200}) + std::string(20, '\xCD') + codes({188}) + seven, 179);
    for (int row = 6; row < last_row; ++row) {
        const auto text = body.find(row);
        rows[static_cast<std::size_t>(row)] =
            box_line(179, text == body.end() ? std::string(36, ' ') : text->second, 179);
    }
    rows[static_cast<std::size_t>(last_row)] = box_line(192, std::string(36, '\xC4'), 217);
    return rows;
}

// The clock of a box: the date, and a time of the form hh:mm:ss.
void put_clock(std::vector<std::string>& rows, const Console& console, int row, int date_col,
               int time_col) {
    std::string& text = rows[static_cast<std::size_t>(row)];
    text.replace(static_cast<std::size_t>(date_col - 1), 10, "01-01-2027");
    const std::string time =
        row_text(console, row).substr(static_cast<std::size_t>(time_col - 1), 8);
    EXPECT_TRUE(std::regex_match(time, std::regex("12:[0-5][0-9]:[0-5][0-9]"))) << time;
    text.replace(static_cast<std::size_t>(time_col - 1), 8, time);
}

void expect_screen(const Console& console, const std::vector<std::string>& rows) {
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(row_text(console, row), rows[static_cast<std::size_t>(row)]) << "row " << row;
}

const std::map<int, std::string> use_stored_body = {
    {9, "        Do you wish to use a        "},
    {10, "       previously stored menu?      "},
    {14, shades},
};
const std::map<int, std::string> store_body = {
    {9, "        Do you wish to store        "},
    {10, "      your newly created menu?      "},
    {13, "     Type Y or N or ...             "},
    {14, "     Press ESC to return to menu.   "},
};
const std::map<int, std::string> another_body = {
    {9, "        Do you wish to create       "},
    {10, "          another new menu?         "},
    {14, shades},
};
const std::map<int, std::string> name_body = {
    {8, "        File names for menus        "},
    {9, "    are limited to 8 characters.    "},
    {11, "      The system then will add      "},
    {12, "     appropriate file extension.    "},
    {14, "    Enter the menu name desired.    "},
    {15, "    Press ENTER key to continue.    "},
    {17, name_dots},
};
const std::map<int, std::string> instructions_body = {
    {7, "    Esc  Field Marker               "},  {8, "     F1  Instructions               "},
    {9, "     F2  Center Target Row          "},  {10, "     F3  Move Target Row Up         "},
    {11, "     F4  Move Target Row Down       "}, {12, "     F5  Roll Up from Target Row    "},
    {13, "     F6  Roll Down from Target Row  "}, {14, "     F7  Copy Target Row Up         "},
    {15, "     F8  Copy Target Row Down       "}, {16, "     F9  Erase Target Row           "},
    {17, "    F10  End Menu Processing        "}, {20, shades},
};

// The display question with and without the monochrome option's row.
TEST(DisplayQuestion, ListsTheAdaptersAndWaits) {
    PanelixRun run = run_keys({});
    ASSERT_TRUE(run.keys_ran_out);
    std::vector<std::string> rows(26, blank);
    rows[9] = row_with(25, "WHICH DISPLAY DO YOU WISH TO USE?");
    rows[11] = row_with(25, "     C   Color Display (RGB)");
    rows[12] = row_with(25, "     B   Color Display (B&W)");
    rows[13] = row_with(25, "     M   Monochrome Display");
    rows[15] = row_with(25, "     My choice is ");
    expect_screen(run.console, rows);
    EXPECT_EQ(cursor_row(run.console), 15);
    EXPECT_EQ(cursor_col(run.console), 43);
    ASSERT_EQ(run.console.script.tones.size(), 2U);
    EXPECT_EQ(run.console.script.tones[0].frequency, 850);
    EXPECT_EQ(run.console.script.tones[1].frequency, 700);
}

// The start pause: the scripted clock, which starts at 12:00:00, has run on
// five seconds when the load question shows the time.
TEST(StartUp, PausesFiveSecondsBeforeTheLoadQuestion) {
    PanelixRun run = run_keys({"C"});
    EXPECT_EQ(row_text(run.console, 16).substr(48, 8), "12:00:05");
}

struct DisplayCase {
    const char* name;
    bool colour_adapter;
    std::vector<std::string> keys;
    Adapter adapter;
    int attribute; // of the box drawn next
    int equipment_mode_bits;
    int beeps;
};

// Shows a case by its name in test listings.
void PrintTo(const DisplayCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<DisplayCase> display_cases = {
    {"colour", true, {"C"}, Adapter::colour, 0x71, 0x20, 0},
    {"colour_lower_case", true, {"c"}, Adapter::colour, 0x71, 0x20, 0},
    {"black_and_white", true, {"b"}, Adapter::colour, 0x07, 0x20, 0},
    {"monochrome", true, {"m"}, Adapter::monochrome, 0x07, 0x30, 0},
    {"other_keys_beep", true, {"x", "{F1}", "M"}, Adapter::monochrome, 0x07, 0x30, 2},
    {"no_colour_adapter_asks_nothing", false, {}, Adapter::monochrome, 0x07, 0x30, 0},
};

class DisplayChoice : public ::testing::TestWithParam<DisplayCase> {};

// After the choice (or without a question) the load question is drawn in
// the chosen colours on the chosen adapter.
TEST_P(DisplayChoice, SetsTheScreenUp) {
    const DisplayCase& test_case = GetParam();
    PanelixRun run = run_keys(test_case.keys, test_case.colour_adapter);
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_text(run.console, 9), framed_box(18, use_stored_body)[9]);
    EXPECT_EQ(read_cell(run.console, 9, 30).attr, test_case.attribute);
    EXPECT_EQ(run.console.adapter, test_case.adapter);
    EXPECT_EQ(peek(run.console, 0, 0x410) & 0x30, test_case.equipment_mode_bits);
    EXPECT_EQ(beep_count(run.console), test_case.beeps);
    EXPECT_EQ(run.console.script.tones.size() == 0, !test_case.colour_adapter);
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayChoice, ::testing::ValuesIn(display_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    std::vector<std::string> keys;
    int last_row;
    std::map<int, std::string> body;
    int clock_row; // 0: no clock
    int time_col;
};

// Shows a case by its name in test listings.
void PrintTo(const BoxCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<BoxCase> box_cases = {
    {"use_stored", {"C"}, 18, use_stored_body, 16, 49},
    {"store", {"C", "N", "{F10}"}, 18, store_body, 16, 49},
    {"another", {"C", "N", "{F10}", "N"}, 18, another_body, 16, 49},
    {"menu_name", {"C", "Y"}, 20, name_body, 0, 0},
    {"instructions", {"C", "N", "{F1}"}, 23, instructions_body, 21, 46},
    {"alt_1_shows_the_instructions", {"C", "N", "{Alt-1}"}, 23, instructions_body, 21, 46},
    {"alt_0_ends_painting", {"C", "N", "{Alt-0}"}, 18, store_body, 16, 49},
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, DrawsEveryRow) {
    const BoxCase& test_case = GetParam();
    PanelixRun run = run_keys(test_case.keys);
    ASSERT_TRUE(run.keys_ran_out);
    std::vector<std::string> rows = framed_box(test_case.last_row, test_case.body);
    if (test_case.clock_row != 0)
        put_clock(rows, run.console, test_case.clock_row, 25, test_case.time_col);
    expect_screen(run.console, rows);
    EXPECT_EQ(run.console.cursor_visible, test_case.clock_row == 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, Boxes, ::testing::ValuesIn(box_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::vector<std::string> typed;
    std::string row_17_from_37;
    int cursor_col;
};

// Shows a case by its name in test listings.
void PrintTo(const NameCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<NameCase> name_cases = {
    {"backspace_puts_a_dot_back", {"AB", "{Backspace}", "C"}, "AC\xF9\xF9\xF9\xF9\xF9\xF9", 39},
    {"backspace_in_an_empty_name", {"{Backspace}", "X"}, "X\xF9\xF9\xF9\xF9\xF9\xF9\xF9", 38},
    {"a_ninth_character_is_accepted", {"ABCDEFGHI"}, "ABCDEFGHI", 46},
    {"backspace_after_the_name_wrapped",
     {std::string(44, 'W'), "{Backspace}"},
     std::string(43, 'W') + "\xF9",
     80},
};

class MenuName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MenuName, ShowsTheNameOverTheDots) {
    const NameCase& test_case = GetParam();
    std::vector<std::string> keys = {"C", "Y"};
    keys.insert(keys.end(), test_case.typed.begin(), test_case.typed.end());
    PanelixRun run = run_keys(keys);
    ASSERT_TRUE(run.keys_ran_out);
    std::string expected = framed_box(20, name_body)[17];
    expected.replace(36, test_case.row_17_from_37.size(), test_case.row_17_from_37);
    EXPECT_EQ(row_text(run.console, 17), expected);
    EXPECT_EQ(cursor_row(run.console), 17);
    EXPECT_EQ(cursor_col(run.console), test_case.cursor_col);
}

INSTANTIATE_TEST_SUITE_P(Names, MenuName, ::testing::ValuesIn(name_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class WholeRun : public InTempFolder {};

// A menu name typed with a Backspace loads the file of the corrected name.
TEST_F(WholeRun, LoadsTheMenuNamedWithBackspace) {
    write_file("AC.TXT", console_text_file(std::vector<std::string>(23, row_with(3, "ac"))));
    PanelixRun run = run_keys({"C", "Y", "AB", "{Backspace}", "C", "{Enter}"});
    ASSERT_TRUE(run.keys_ran_out);
    for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(row_text(run.console, row), row_with(3, "ac"));
    EXPECT_EQ(row_text(run.console, 25), status_row);
}

// A missing stored screen: error 53 on row 25 in the bright colour with the
// alert tones; keys but Enter are ignored; painting goes on afresh.
TEST_F(WholeRun, MissingStoredScreenGoesToTheErrorTrap) {
    PanelixRun at_error = run_keys({"C", "Y", "NOPE", "{Enter}", "x", "{F10}"});
    ASSERT_TRUE(at_error.keys_ran_out);
    EXPECT_EQ(row_text(at_error.console, 25),
              row_with(1, "     BASIC ERROR CONDITION 53 AT LINE 101 . PRESS RETURN TO CONTINUE."));
    EXPECT_EQ(read_cell(at_error.console, 25, 6).attr, 0x79);
    EXPECT_FALSE(at_error.console.cursor_visible);
    const std::vector<Tone>& tones = at_error.console.script.tones;
    ASSERT_GE(tones.size(), 4U);
    const std::vector<int> rising = {400, 500, 600, 800};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tones[tones.size() - 4 + i].frequency, rising[i]);
        EXPECT_EQ(tones[tones.size() - 4 + i].ticks, 1);
    }

    PanelixRun painting = run_keys({"C", "Y", "NOPE", "{Enter}", "x", "{F10}", "{Enter}", "Z"});
    ASSERT_TRUE(painting.keys_ran_out);
    EXPECT_EQ(row_text(painting.console, 1), row_with(1, "Z"));
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(row_text(painting.console, row), blank);
    EXPECT_EQ(row_text(painting.console, 25), status_row);
    EXPECT_EQ(cursor_row(painting.console), 1);
    EXPECT_EQ(cursor_col(painting.console), 2);
}

// Lines of other length are padded or cut to 80; a file of 22 lines loads
// them and ends in error 62, leaving row 23 as it was.
TEST_F(WholeRun, LoadsLinesOfOtherLengthAndShortFiles) {
    std::vector<std::string> lines(23, "short");
    lines[1] = std::string(100, 'L');
    write_file("ODD.TXT", console_text_file(lines));
    PanelixRun odd = run_keys({"C", "Y", "ODD", "{Enter}"});
    ASSERT_TRUE(odd.keys_ran_out);
    EXPECT_EQ(row_text(odd.console, 1), row_with(1, "short"));
    EXPECT_EQ(row_text(odd.console, 2), std::string(80, 'L'));
    EXPECT_EQ(row_text(odd.console, 23), row_with(1, "short"));

    write_file("SHORT.TXT", console_text_file(std::vector<std::string>(22, row_with(1, "s"))));
    PanelixRun short_file = run_keys({"C", "Y", "SHORT", "{Enter}"});
    ASSERT_TRUE(short_file.keys_ran_out);
    EXPECT_EQ(row_text(short_file.console, 25),
              row_with(1, "     BASIC ERROR CONDITION 62 AT LINE 101 . PRESS RETURN TO CONTINUE."));
    PanelixRun after = run_keys({"C", "Y", "SHORT", "{Enter}", "{Enter}"});
    ASSERT_TRUE(after.keys_ran_out);
    for (int row = 1; row <= 22; ++row)
        EXPECT_EQ(row_text(after.console, row), row_with(1, "s"));
    EXPECT_EQ(row_text(after.console, 23), blank);
}

// Every code but CR and Ctrl-Z, markers and frame characters included,
// comes back byte for byte from a load and a store.
TEST_F(WholeRun, StoredScreenRoundTrip) {
    std::vector<std::string> rows(23);
    int code = 0;
    for (std::string& row : rows) {
        while (row.size() < 80) {
            code = (code + 1) % 256;
            if (code != 13 && code != 26)
                row += static_cast<char>(code);
        }
    }
    const std::string bytes = console_text_file(rows);
    ASSERT_EQ(bytes.size(), 1920U);
    write_file("SRC.TXT", bytes);
    PanelixRun shown = run_keys({"C", "Y", "SRC", "{Enter}"});
    for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(row_text(shown.console, row), rows[static_cast<std::size_t>(row - 1)]);

    // The generation run stores the screen before it asks about the fields.
    run_keys({"C", "Y", "SRC", "{Enter}", "{F10}", "Y", "DST", "{Enter}"});
    EXPECT_EQ(file_bytes("DST.TXT"), bytes);
}

// A screen painted with the marker and frame keys is stored exactly; the
// run ends with the exit message.
TEST_F(WholeRun, PaintStoreAndLeave) {
    PanelixRun run =
        run_keys({"C", "N", "Name:", "{Esc}", " ", "{Shift-F1}", "{Shift-F10}", "{Shift-F2}",
                  "{Down}", "{Shift-F9}", "{F10}", "Y", "CUST", "{Enter}", "N"});
    EXPECT_FALSE(run.keys_ran_out);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> rows(23, blank);
    rows[0] = row_with(1, "Name:" + codes({2, 32, 218, 196, 191}));
    rows[1] = row_with(11, codes({179}));
    EXPECT_EQ(file_bytes("CUST.TXT"), console_text_file(rows));
    const std::string exit_row = row_text(run.console, 1);
    EXPECT_TRUE(
        std::regex_match(exit_row, std::regex("Panelix program \\(Version 3\\.3\\) terminated at "
                                              "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] {28}")))
        << exit_row;
    EXPECT_EQ(row_text(run.console, 2), row_with(1, "Thank you for painting with Panelix."));
    EXPECT_EQ(row_text(run.console, 3), blank);
    EXPECT_TRUE(run.console.files.by_number.empty());
}

// Esc at the store question resumes painting in the cell of F10.
TEST(StoreQuestion, EscResumesWhereF10WasPressed) {
    std::vector<std::string> keys = {"C", "N", "{Down}", "{Down}", "{Down}", "{Down}"};
    keys.insert(keys.end(), 7, "{Right}");
    for (const char* key : {"AB", "{F10}", "{Esc}", "Z"})
        keys.emplace_back(key);
    PanelixRun run = run_keys(keys);
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_text(run.console, 5), row_with(8, "ABZ"));
    EXPECT_EQ(row_text(run.console, 25), status_row);
    EXPECT_EQ(cursor_row(run.console), 5);
    EXPECT_EQ(cursor_col(run.console), 11);
}

// Other keys at the store question beep and the question waits on.
TEST(StoreQuestion, OtherKeysBeep) {
    PanelixRun run = run_keys({"C", "N", "{F10}", "q", "{F1}"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(beep_count(run.console), 2);
    std::vector<std::string> rows = framed_box(18, store_body);
    put_clock(rows, run.console, 16, 25, 49);
    expect_screen(run.console, rows);

    PanelixRun then_no = run_keys({"C", "N", "{F10}", "q", "N"});
    EXPECT_EQ(row_text(then_no.console, 10), framed_box(18, another_body)[10]);
}

// Esc at "another new menu?" beeps; yes starts a blank screen, and the
// repeat key still knows the character placed in the last menu.
TEST(AnotherMenu, EscBeepsAndYesStartsBlank) {
    PanelixRun asked = run_keys({"C", "N", "X", "{F10}", "N", "{Esc}"});
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(beep_count(asked.console), 1);
    EXPECT_EQ(row_text(asked.console, 10), framed_box(18, another_body)[10]);

    PanelixRun next =
        run_keys({"C", "N", "X", "{F10}", "N", "{Esc}", "Y", "N", "{Right}", "{Ctrl-Right}"});
    ASSERT_TRUE(next.keys_ran_out);
    EXPECT_EQ(row_text(next.console, 1), row_with(2, "X"));
    for (int row = 2; row <= 23; ++row)
        EXPECT_EQ(row_text(next.console, row), blank);
}

// The FILE NAME question: only Enter and Esc end it; after Esc the old file
// is unchanged and the store question comes back; Enter replaces the file
// found under another letter case.
TEST_F(WholeRun, FileNameQuestion) {
    const std::string old_bytes = "old screen\r\n\x1a";
    write_file("old.txt", old_bytes);
    const std::vector<std::string> to_question = {"C", "N", "A", "{F10}", "Y", "OLD", "{Enter}"};

    PanelixRun asking = run_keys(to_question);
    ASSERT_TRUE(asking.keys_ran_out);
    EXPECT_EQ(row_text(asking.console, 25),
              "FILE NAME ALREADY EXISTS. PRESS RETURN TO ERASE EXISTING FILE OR ESC TO REENTER.");
    EXPECT_EQ(read_cell(asking.console, 25, 1).attr, 0x79);
    // The 80th character started a new line: rows 1-24 scrolled up by one.
    EXPECT_EQ(
        row_text(asking.console, 10),
        row_with(21, "     " + codes({186}) + " dBASE Command File Generator " + codes({186})));
    EXPECT_EQ(cursor_row(asking.console), 24);
    EXPECT_EQ(cursor_col(asking.console), 1);

    std::vector<std::string> keys = to_question;
    keys.insert(keys.end(), {"x", "{F1}", "{Backspace}", "{Esc}"});
    PanelixRun reentered = run_keys(keys);
    ASSERT_TRUE(reentered.keys_ran_out);
    EXPECT_EQ(row_text(reentered.console, 10), framed_box(18, store_body)[10]);
    EXPECT_EQ(file_bytes("old.txt"), old_bytes);
    EXPECT_FALSE(std::filesystem::exists("OLD.PRG"));
    EXPECT_FALSE(std::filesystem::exists("OLD.FMT"));

    keys.insert(keys.end(), {"Y", "OLD", "{Enter}", "{Enter}", "N"});
    PanelixRun replaced = run_keys(keys);
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(file_bytes("old.txt"), console_text_file(std::vector<std::string>({row_with(1, "A"),
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank,
                                                                                 blank})));
    EXPECT_FALSE(std::filesystem::exists("OLD.TXT"));
}

// The DATA FILE question fills row 25 in the bright colour; its 80th
// character scrolls rows 1-24 up by one.
TEST(DataFileQuestion, AsksOnRow25) {
    Console console = scripted_console({});
    PanelixState state;
    locate(console, 11, 1);
    print_text(console, "row 11");
    EXPECT_THROW(ask_replace_data_file(console, state), ScriptExhausted);
    EXPECT_EQ(row_text(console, 25),
              "DATA FILE ALREADY EXISTS. PRESS RETURN TO ERASE FILE OR OTHER KEY TO SAVE FILE. ");
    EXPECT_EQ(read_cell(console, 25, 1).attr, 0x0F);
    EXPECT_EQ(row_text(console, 10), row_with(1, "row 11"));
    EXPECT_EQ(cursor_row(console), 24);
    EXPECT_FALSE(console.cursor_visible);
}

// The DATA FILE question: Enter replaces, any other key keeps.
TEST(DataFileQuestion, EnterReplacesOtherKeysKeep) {
    for (const auto& [key, replace] : std::vector<std::pair<std::string, bool>>{
             {"{Enter}", true}, {"x", false}, {"{F1}", false}}) {
        Console console = scripted_console({key});
        PanelixState state;
        state.text_fg = 1;
        state.text_bg = 7;
        EXPECT_EQ(ask_replace_data_file(console, state), replace) << key;
        EXPECT_EQ(row_text(console, 25), blank);
        EXPECT_EQ(
            row_text(console, 11),
            row_with(21, "     " + codes({186}) + " dBASE Command File Generator " + codes({186})));
        EXPECT_EQ(console.script.tones.size(), 4U);
    }
}

class Rescue : public InTempFolder {};

// The painted screen goes to the first free RESCUEnn.TXT, whatever the
// letter case of the files there; a blank screen stores nothing.
TEST_F(Rescue, StoresUnderTheFirstFreeName) {
    write_file("rescue01.txt", "keep");
    Console console = scripted_console({});
    PanelixState state;
    state.screen_lines.fill(blank);
    EXPECT_EQ(rescue_painted_screen(console, state), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists("RESCUE02.TXT"));

    state.screen_lines[4] = row_with(3, "painted" + codes({2, 201}));
    EXPECT_EQ(rescue_painted_screen(console, state), "RESCUE02");
    EXPECT_EQ(file_bytes("rescue01.txt"), "keep");
    std::vector<std::string> rows(state.screen_lines.begin(), state.screen_lines.end());
    EXPECT_EQ(file_bytes("RESCUE02.TXT"), console_text_file(rows));
}

class FileExists : public InTempFolder {};

// Found whatever the letter case; a missing file is false; a name the
// system refuses is an error for the trap.
TEST_F(FileExists, AnswersAndThrows) {
    write_file("Here.TXT", "x");
    Console console = scripted_console({});
    EXPECT_TRUE(file_exists(console, "HERE.TXT"));
    EXPECT_FALSE(file_exists(console, "GONE.TXT"));
    EXPECT_FALSE(file_exists(console, "nofolder/GONE.TXT"));
    console.error_location = 201;
    try {
        file_exists(console, std::string("BAD\0NAME.TXT", 12));
        ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number, 64);
        EXPECT_EQ(error.location, 201);
    }
    EXPECT_TRUE(console.files.by_number.empty());
}

} // namespace
