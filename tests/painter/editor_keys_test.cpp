// The painting editor driven by keys in whole scripted runs: the painted
// rows on the screen, the cursor and the beeps after each list of keys.

#include <map>

#include "painter_runs.h"

namespace {

// The text is 43 characters long, so it fills columns 19 to 61 of row 25. row_with pads the rest
// with spaces to 80, which lets the constant be compared with a whole screen row.
const std::string status_row = row_with(19, "   F1-INSTRUCTIONS   **********   F10-END  ");

// The keys that move the cursor from row 1, column 1 to (row, col).
std::vector<std::string> go(int row, int col) {
    // The cursor starts at row 1, column 1, so each count is one less than its target: go(23, 5)
    // gives 22 Downs and 4 Rights, and go(1, 1) gives none. Both arguments must be at least 1,
    // because a negative count would become a huge size in the cast.
    std::vector<std::string> keys(static_cast<std::size_t>(row - 1), "{Down}");
    keys.insert(keys.end(), static_cast<std::size_t>(col - 1), "{Right}");
    return keys;
}

// Flattens the parts in the order given, so that a case can put the list from go() in front of its
// own keys within one initializer.
std::vector<std::string> join(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> keys;
    for (const auto& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// All 80 characters differ, so a row shifted by even one cell no longer matches. Typing them fills
// row 1 and leaves the cursor at the start of row 2, which is why the cases that use it press Up
// next.
const std::string eighty =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&'()*+,-./:;<=";

// Rows 10, 11 and 23 painted; the cursor ends in row 10, column 5.
const std::vector<std::string> three_rows = join({go(10, 1),
                                                  {"ten{Enter}eleven", "{Home}", "{Up}", "last"},
                                                  std::vector<std::string>(10, "{Down}")});

// One scripted run and the screen it must leave. Rows and columns count from 1, as on the screen.
struct EditorCase {
    // Becomes part of the GoogleTest name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    // Pressed in the blank editor; the test itself puts the start-up keys in front.
    std::vector<std::string> keys;
    // The key is the screen row, 1 to 23, and the text must be the full 80 characters, since whole
    // rows are compared.
    std::map<int, std::string> rows; // rows not listed are blank
    int cursor_row;
    int cursor_col;
    // Stands last with a default, so that cases without a beep can leave it out.
    int beeps = 0;
};

// Shows a case by its name in test listings.
void PrintTo(const EditorCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

// The list is built from eighty and three_rows, which must stay defined above it, as constants of
// one file are initialized in order. The F2 cases fit a start column of 41 - length / 2 in whole
// numbers: 40 for two or three characters, 39 for four, 1 for a full row. In the limit-rows case
// F3, F5 and F7 beep in row 1, then End goes to row 23, where the other five keys beep: 8 in all.
const std::vector<EditorCase> editor_cases = {
    {"up_wraps_to_row_23", {"{Up}"}, {}, 23, 1},
    {"down_wraps_to_row_1", join({go(23, 5), {"{Down}"}}), {}, 1, 5},
    {"left_wraps_to_column_80", join({go(3, 1), {"{Left}"}}), {}, 3, 80},
    {"right_wraps_to_column_1", {"{End}", "{Right}"}, {}, 23, 1},
    {"home", {"{Down}", "{Right}", "{Home}"}, {}, 1, 1},
    {"end", {"{End}"}, {}, 23, 80},
    {"backspace_moves_left_only", {"AB", "{Backspace}"}, {{1, row_with(1, "AB")}}, 1, 2},
    {"typing_in_the_last_cell", {"{End}", "A"}, {{23, row_with(80, "A")}}, 23, 1},
    {"esc_places_the_marker_and_repeats",
     join({go(5, 10), {"{Esc}", "{Ctrl-Right}"}}),
     {{5, row_with(10, "\x02\x02")}},
     5,
     12},
    {"repeat_keys_before_anything_placed", {"{Ctrl-Right}", "{Ctrl-PgDn}"}, {}, 1, 1},
    {"ctrl_pgdn_repeats_down",
     {"{Shift-F1}", "{Ctrl-PgDn}"},
     {{1, row_with(1, codes({218, 218}))}},
     2,
     2},
    {"shift_f9_moves_down",
     join({go(5, 10), {"{Shift-F9}"}}),
     {{5, row_with(10, codes({179}))}},
     6,
     10},
    {"shift_f9_in_column_80",
     join({go(5, 80), {"{Shift-F9}"}}),
     {{5, row_with(80, codes({179}))}},
     6,
     80},
    {"shift_f9_in_row_22_column_80",
     join({go(22, 80), {"{Shift-F9}"}}),
     {{22, row_with(80, codes({179}))}},
     23,
     1},
    {"alt_f9_in_row_23",
     join({go(23, 10), {"{Alt-F9}"}}),
     {{23, row_with(10, codes({186}))}},
     23,
     11},
    {"frame_keys_that_move_right",
     {"{Shift-F1}", "{Shift-F2}", "{Shift-F3}", "{Shift-F4}",  "{Shift-F5}",
      "{Shift-F6}", "{Shift-F7}", "{Shift-F8}", "{Shift-F10}", "{Ctrl-F1}",
      "{Ctrl-F2}",  "{Alt-F1}",   "{Alt-F2}",   "{Alt-F3}",    "{Alt-F4}",
      "{Alt-F5}",   "{Alt-F6}",   "{Alt-F7}",   "{Alt-F8}",    "{Alt-F10}"},
     {{1, row_with(1, codes({218, 191, 192, 217, 195, 180, 194, 193, 196, 206,
                             197, 201, 187, 200, 188, 204, 185, 203, 202, 205}))}},
     1,
     21},
    {"f1_returns_to_the_same_cell_and_drops_its_key",
     join({go(3, 5), {"X", "{F1}", "q"}}),
     {{3, row_with(5, "X")}},
     3,
     6},
    {"f2_centres_two_characters", {"AB", "{F2}"}, {{1, row_with(40, "AB")}}, 1, 40},
    {"f2_centres_three_characters",
     join({go(1, 7), {"ABC", "{F2}"}}),
     {{1, row_with(40, "ABC")}},
     1,
     40},
    {"f2_keeps_inner_spaces",
     join({go(2, 70), {"A  B", "{F2}"}}),
     {{2, row_with(39, "A  B")}},
     2,
     40},
    {"f2_leaves_a_full_row", {eighty, "{Up}", "{F2}"}, {{1, eighty}}, 1, 40},
    {"f2_on_a_blank_row_beeps", {"{F2}"}, {}, 1, 1, 1},
    {"row_operations_at_their_limit_rows_beep",
     {"{F3}", "{F5}", "{F7}", "{End}", "{F4}", "{F6}", "{F8}", "{Enter}", "{Ctrl-L}"},
     {},
     23,
     80,
     8},
    {"f3_moves_the_row_up",
     join({go(4, 1), {"OLD4{Enter}NEW5", "{F3}"}}),
     {{4, row_with(1, "NEW5")}},
     5,
     5},
    {"f4_moves_the_row_down", {"A", "{F4}"}, {{2, row_with(1, "A")}}, 1, 2},
    {"alt_3_acts_as_f3", join({go(5, 1), {"X", "{Alt-3}"}}), {{4, row_with(1, "X")}}, 5, 2},
    {"f5_rolls_up",
     {"1{Enter}2{Enter}3{Enter}4{Enter}5", "{F5}"},
     {{1, row_with(1, "2")}, {2, row_with(1, "3")}, {3, row_with(1, "4")}, {4, row_with(1, "5")}},
     5,
     2},
    {"f6_rolls_down",
     join({go(20, 1), {"a{Enter}b{Enter}c{Enter}d", "{Up}", "{Up}", "{Up}", "{F6}"}}),
     {{21, row_with(1, "a")}, {22, row_with(1, "b")}, {23, row_with(1, "c")}},
     20,
     2},
    {"f7_copies_up",
     join({go(5, 1), {"X", "{F7}"}}),
     {{4, row_with(1, "X")}, {5, row_with(1, "X")}},
     5,
     2},
    {"f8_copies_down", {"X", "{F8}"}, {{1, row_with(1, "X")}, {2, row_with(1, "X")}}, 1, 2},
    {"f9_and_alt_e_erase", {"X", "{F9}", "{Down}", "Y", "{Alt-E}"}, {}, 2, 3},
    {"alt_d_deletes_the_row",
     join({three_rows, {"{Alt-D}"}}),
     {{10, row_with(1, "eleven")}, {22, row_with(1, "last")}},
     10,
     5},
    {"alt_i_inserts_a_row",
     join({three_rows, {"{Alt-I}"}}),
     {{11, row_with(1, "ten")}, {12, row_with(1, "eleven")}},
     10,
     5},
    {"alt_d_in_row_23", {"{Up}", "Z", "{Left}", "{Alt-D}"}, {}, 23, 1},
    {"ins_makes_room", {"ABC", "{Home}", "{Right}", "{Ins}"}, {{1, row_with(1, "A BC")}}, 1, 2},
    {"ins_in_column_80",
     {eighty, "{Up}", "{Left}", "{Ins}"},
     {{1, eighty.substr(0, 79) + " "}},
     1,
     80},
    {"del_in_column_80",
     {eighty, "{Up}", "{Left}", "{Del}"},
     {{1, eighty.substr(0, 79) + " "}},
     1,
     80},
    {"del_in_column_1", {"ABC", "{Home}", "{Del}"}, {{1, row_with(1, "BC")}}, 1, 1},
    {"enter_and_ctrl_l_start_the_next_row",
     {"A{Enter}B", "{Ctrl-L}", "C"},
     {{1, row_with(1, "A")}, {2, row_with(1, "B")}, {3, row_with(1, "C")}},
     3,
     2},
    {"ctrl_z_is_refused", {"A", "{Ctrl-Z}", "{Ctrl-Right}"}, {{1, row_with(1, "AA")}}, 1, 3, 1},
    {"tab_is_placed_as_its_glyph", {"{Tab}", "B"}, {{1, row_with(1, "\tB")}}, 1, 3},
    {"keys_without_a_meaning_beep", {"{PgUp}", "{PgDn}", "{Shift-Tab}", "{F11}"}, {}, 1, 1, 4},
    {"alt_m_is_handed_to_the_block_commands",
     join({go(5, 1),
           {"ROW5"},
           std::vector<std::string>(7, "{Right}"),
           {"{Alt-M}", "{Down}", "{Down}", "{Down}", "{Down}", "{Enter}"}}),
     {{9, row_with(1, "ROW5")}},
     9,
     12},
    {"click_puts_the_cursor_in_its_cell",
     {"{Click 5,10}", "X", "{Click 23,80}", "Y"},
     {{5, row_with(10, "X")}, {23, row_with(80, "Y")}},
     23,
     1},
    {"click_below_the_painted_rows_does_nothing",
     {"AB", "{Click 24,10}", "{Click 25,1}", "C"},
     {{1, row_with(1, "ABC")}},
     1,
     4},
};

// Needs no temporary folder, unlike the tests that store menus: no case presses F10, so none gets
// to the store question.
class EditorKeys : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorKeys, PaintsRowsAndMovesTheCursor) {
    const EditorCase& test_case = GetParam();
    PanelixRun run = run_keys(to_editor(test_case.keys));
    // The run must stop while the editor waits for a key. Had panelix ended instead, the screen
    // would be another one and the checks below would mean nothing.
    ASSERT_TRUE(run.keys_ran_out);
    for (int row = 1; row <= 23; ++row) {
        // Every row is checked, listed or not, so a key that also paints somewhere else fails the
        // case.
        const auto expected = test_case.rows.find(row);
        EXPECT_EQ(row_text(run.console, row),
                  expected == test_case.rows.end() ? std::string(80, ' ') : expected->second)
            << "row " << row;
    }
    // Row 24 lies between the painted rows and the status line, and no case may write to it.
    EXPECT_EQ(row_text(run.console, 24), std::string(80, ' '));
    EXPECT_EQ(row_text(run.console, 25), status_row);
    EXPECT_EQ(cursor_row(run.console), test_case.cursor_row);
    EXPECT_EQ(cursor_col(run.console), test_case.cursor_col);
    EXPECT_TRUE(run.console.cursor_visible);
    // Only tones of 800 Hz and 4 ticks count, so the 850 and 700 Hz tones of the display question
    // do not add to the number.
    EXPECT_EQ(beep_count(run.console), test_case.beeps);
}

// The lambda names each test after its case instead of its index, so a single case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeys, ::testing::ValuesIn(editor_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The work area's colours: painted rows in the normal colours, the status
// line reversed.
TEST(Editor, DrawsInTheChosenColours) {
    PanelixRun run = run_keys(to_editor({"A"}));
    // The high digit of the attribute is the background and the low digit the foreground: 0x71 is
    // colour 1 on 7, and the status line's 0x17 swaps them.
    EXPECT_EQ(read_cell(run.console, 1, 1).attr, 0x71);
    // Columns 19 and 61 are the first and last cells of the status text, so both ends of the
    // reversed part are checked.
    EXPECT_EQ(read_cell(run.console, 25, 19).attr, 0x17);
    EXPECT_EQ(read_cell(run.console, 25, 61).attr, 0x17);
}

} // namespace
