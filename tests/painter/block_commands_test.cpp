// Row and block commands driven by keys on a scripted console: the painted
// rows, the screen, the cursor, the tones and the row 25 prompts.

#include "painter/block_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string status_row =
    std::string(18, ' ') + "   F1-INSTRUCTIONS   **********   F10-END  " + std::string(19, ' ');
const std::string blank(80, ' ');

// Colour display set-up: blue on white.
constexpr int fg = 1;
constexpr int bg = 7;
constexpr int normal_attr = (bg << 4) | fg;
constexpr int bright_attr = (bg << 4) | (fg + 8);
constexpr int status_attr = (fg << 4) | bg;

// A painted row that tells its number: "ROW 05" and then letters.
std::string painted_row(int r) {
    std::string text = "ROW " + std::string(r < 10 ? "0" : "") + std::to_string(r);
    return text + std::string(80 - text.size(), static_cast<char>('a' + r - 1));
}

struct PaintedRun {
    Console console;
    PanelixState state;
};

// A painted screen drawn as the editor draws it, the cursor at (row, col).
PaintedRun painted_screen(const std::vector<std::string>& key_names, int row, int col) {
    PaintedRun setup{scripted_console(key_names), PanelixState{}};
    setup.state.text_fg = fg;
    setup.state.text_bg = bg;
    Console& console = setup.console;
    set_color(console, fg, bg);
    clear_screen(console);
    locate(console, 25, 19);
    set_color(console, bg, fg);
    print_text(console, status_row.substr(18, 43));
    set_color(console, fg, bg);
    for (int r = 1; r <= 23; ++r) {
        setup.state.screen_lines[r - 1] = painted_row(r);
        locate(console, r, 1);
        print_text(console, painted_row(r));
    }
    locate(console, row, col, 1);
    setup.state.target_row = row;
    setup.state.target_col = col;
    return setup;
}

// Text written over a painted row from a column.
struct Overlay {
    int row;
    int col;
    std::string text;
};

struct CommandCase {
    const char* name;
    int scan_code;
    int start_row;
    int start_col;
    std::vector<std::string> keys;
    std::vector<Overlay> changes;
    int cursor_row;
    int cursor_col;
    int beeps;
    int row_25_blank_attr; // colour of the blanked prompt cells
};

std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) {
        keys += key;
    }
    return keys;
}

const std::string single_top = "\xDA" + std::string(9, '\xC4') + "\xBF";
const std::string single_bottom = "\xC0" + std::string(9, '\xC4') + "\xD9";
const std::string double_top = "\xC9" + std::string(9, '\xCD') + "\xBB";
const std::string double_bottom = "\xC8" + std::string(9, '\xCD') + "\xBC";

const std::vector<CommandCase> command_cases = {
    {"CopyAtOnceChangesNothing", 46, 5, 12, {"{Enter}"}, {}, 5, 12, 0, normal_attr},
    {"SwapAtOnceChangesNothing", 31, 5, 12, {"{Enter}"}, {}, 5, 12, 0, normal_attr},
    // Moving a row onto itself keeps its text.
    {"MoveAtOnceKeepsRow", 50, 5, 12, {"{Enter}"}, {}, 5, 12, 0, normal_attr},
    {"MoveFourDown",
     50,
     5,
     12,
     {repeat("{Down}", 4), "{Enter}"},
     {{9, 1, painted_row(5)}, {5, 1, blank}},
     9,
     12,
     0,
     normal_attr},
    {"SwapRows2And20",
     31,
     2,
     1,
     {repeat("{Down}", 18), "{Enter}"},
     {{2, 1, painted_row(20)}, {20, 1, painted_row(2)}},
     20,
     1,
     0,
     normal_attr},
    {"CopyThreeUp",
     46,
     10,
     40,
     {"{Up}{Up}{Up}{Enter}"},
     {{7, 1, painted_row(10)}},
     7,
     40,
     0,
     normal_attr},
    {"CopyRow1UpBeepsOtherKeysIgnored",
     46,
     1,
     30,
     {"{Up}{Left}{Right}{Esc}x{Home}{Down}{Enter}"},
     {{2, 1, painted_row(1)}},
     2,
     30,
     1,
     normal_attr},
    {"MoveRow23DownBeeps",
     50,
     23,
     80,
     {"{Down}{Up}{Enter}"},
     {{22, 1, painted_row(23)}, {23, 1, blank}},
     22,
     80,
     1,
     normal_attr},
    {"SingleBox",
     102,
     3,
     10,
     {repeat("{Down}", 3), repeat("{Right}", 11), "{Left}{Enter}"},
     {{3, 10, single_top},
      {4, 10, "\xB3"},
      {4, 20, "\xB3"},
      {5, 10, "\xB3"},
      {5, 20, "\xB3"},
      {6, 10, single_bottom}},
     6,
     20,
     0,
     bright_attr},
    {"DoubleBox",
     103,
     3,
     10,
     {repeat("{Down}", 3), repeat("{Right}", 10), "{Enter}"},
     {{3, 10, double_top},
      {4, 10, "\xBA"},
      {4, 20, "\xBA"},
      {5, 10, "\xBA"},
      {5, 20, "\xBA"},
      {6, 10, double_bottom}},
     6,
     20,
     0,
     bright_attr},
    {"SmallestBoxAtBottomLeftLimitsBeep",
     102,
     20,
     1,
     {"{Up}{Left}{Esc}a", repeat("{Down}", 4), "{Right}{Right}{Enter}"},
     {{20, 1, "\xDA\xC4\xBF"},
      {21, 1, "\xB3"},
      {21, 3, "\xB3"},
      {22, 1, "\xB3"},
      {22, 3, "\xB3"},
      {23, 1, "\xC0\xC4\xD9"}},
     23,
     3,
     3,
     bright_attr},
    {"BoxTwoRowsHighRefused",
     103,
     3,
     10,
     {"{Down}{Right}{Right}{Right}{Right}{Enter}"},
     {},
     4,
     14,
     1,
     bright_attr},
    {"BoxInStartRowRefused",
     102,
     3,
     10,
     {repeat("{Right}", 5), "{Enter}"},
     {},
     3,
     15,
     1,
     bright_attr},
    {"BoxFromColumn79Refused",
     102,
     3,
     79,
     {"{Right}{Right}", repeat("{Down}", 3), "{Enter}"},
     {},
     6,
     80,
     2,
     bright_attr},
    {"BoxInRow22OnlyBeeps", 102, 22, 10, {}, {}, 22, 10, 1, normal_attr},
    {"BoxInRow23OnlyBeeps", 103, 23, 1, {}, {}, 23, 1, 1, normal_attr},
};

class BlockCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(BlockCommand, EndsWithExpectedScreen) {
    const CommandCase& c = GetParam();
    PaintedRun setup = painted_screen(c.keys, c.start_row, c.start_col);
    Console& console = setup.console;

    run_block_command(console, setup.state, c.scan_code);

    std::vector<std::string> expected;
    for (int r = 1; r <= 23; ++r) {
        expected.push_back(painted_row(r));
    }
    for (const Overlay& change : c.changes) {
        expected[change.row - 1].replace(change.col - 1, change.text.size(), change.text);
    }
    for (int r = 1; r <= 23; ++r) {
        EXPECT_EQ(setup.state.screen_lines[r - 1], expected[r - 1]) << "row " << r;
        EXPECT_EQ(row_text(console, r), expected[r - 1]) << "screen row " << r;
        for (int col = 1; col <= 80; ++col) {
            EXPECT_EQ(read_cell(console, r, col).attr, normal_attr) << r << "," << col;
        }
    }
    EXPECT_EQ(row_text(console, 25), status_row);
    for (int col = 1; col <= 80; ++col) {
        const bool status = col >= 19 && col <= 61;
        const int attr = status ? status_attr : col <= 75 ? c.row_25_blank_attr : normal_attr;
        EXPECT_EQ(read_cell(console, 25, col).attr, attr) << "row 25 col " << col;
    }
    EXPECT_EQ(cursor_row(console), c.cursor_row);
    EXPECT_EQ(cursor_col(console), c.cursor_col);
    EXPECT_TRUE(console.cursor_visible);
    EXPECT_EQ(console.script.tones.size(), static_cast<std::size_t>(c.beeps));
    EXPECT_EQ(console.script.next_key, console.script.keys.size()) << "every key read";
    EXPECT_EQ(console.fg, fg);
    EXPECT_EQ(console.bg, bg);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockCommand, testing::ValuesIn(command_cases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

struct PromptCase {
    int scan_code;
    std::string prompt;
};

const std::vector<PromptCase> prompt_cases = {
    {46, "     MOVE CURSOR TO COPY DESTINATION LINE.  THEN PRESS RETURN.       "},
    {50, "     MOVE CURSOR TO MOVE DESTINATION LINE.  THEN PRESS RETURN.       "},
    {31, "     MOVE CURSOR TO LINE TO BE SWAPPED. THEN PRESS RETURN.           "},
    {102, "    MOVE CURSOR TO BOTTOM RIGHT CORNER. THEN PRESS RETURN.           "},
    {103, "    MOVE CURSOR TO BOTTOM RIGHT CORNER. THEN PRESS RETURN.           "},
};

// While the second position is picked: the bright prompt on row 25, the
// source row highlighted for a row command only, the cursor one row down.
TEST(BlockCommandPick, ShowsPromptAndHighlight) {
    for (const PromptCase& p : prompt_cases) {
        SCOPED_TRACE(p.scan_code);
        PaintedRun setup = painted_screen({"{Down}"}, 5, 12);
        Console& console = setup.console;
        EXPECT_THROW(run_block_command(console, setup.state, p.scan_code), ScriptExhausted);

        ASSERT_EQ(p.prompt.size(), 69u);
        EXPECT_EQ(row_text(console, 25), p.prompt + status_row.substr(69));
        for (int col = 1; col <= 69; ++col) {
            EXPECT_EQ(read_cell(console, 25, col).attr, bright_attr) << "col " << col;
        }
        const bool row_command = p.scan_code < 100;
        for (int col = 1; col <= 80; ++col) {
            EXPECT_EQ(read_cell(console, 5, col).attr, row_command ? bright_attr : normal_attr);
            EXPECT_EQ(read_cell(console, 6, col).attr, normal_attr);
        }
        EXPECT_EQ(row_text(console, 5), painted_row(5));
        EXPECT_EQ(cursor_row(console), 6);
        EXPECT_EQ(cursor_col(console), 12);
        EXPECT_TRUE(console.cursor_visible);
    }
}

} // namespace
