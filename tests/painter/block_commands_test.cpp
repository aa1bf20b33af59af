// Row and block commands driven by keys in whole scripted runs: the painted
// screen and its attributes as pictures, the cursor, the beeps and the row
// 25 prompts.

#include <string>
#include <vector>

#include "painter_runs.h"
#include "screen_pictures.h"

namespace {

// The letters of the attributes on the colour display: normal blue on
// white, bright, and the reversed status line.
const std::map<int, char> legend = {{0x71, 'n'}, {0x79, 'b'}, {0x17, 's'}};

// Paints "ROW 01" to "ROW 23" at the start of the rows; the cursor goes
// back to row 1, column 1.
std::vector<std::string> painted_rows() {
    // These two answers go in before any row text. Neither letter shows up in the expected
    // pictures, so the program must take them before painting starts, and dropping one would let
    // the first row's text be read as an answer.
    std::vector<std::string> keys = {"C", "N"};
    // Row 23 is the last row the commands can reach: a {Down} from it beeps in the cases below.
    // Row 24 is left unpainted, which is why each full picture has an empty line above the status
    // line.
    for (int row = 1; row <= 23; ++row) {
        // The zero padding makes every label six characters long, so row 7 gives "ROW 07". The
        // text fills columns 1 to 6, and a box started at column 10 is drawn over blanks.
        keys.push_back(std::string("ROW ") + (row < 10 ? "0" : "") + std::to_string(row));
        // Row 23 gets no Enter, so the cursor is still on it when {Home} follows.
        if (row < 23)
            keys.push_back("{Enter}");
    }
    // Everything that moves the cursor afterwards counts from row 1, column 1, so this key has to
    // stay last.
    keys.push_back("{Home}");
    return keys;
}

// Joins the copies into one string, since a script entry may hold several keys in a row. For
// example, repeat("{Down}", 3) gives "{Down}{Down}{Down}".
std::string repeat(const std::string& key, int times) {
    std::string keys;
    // A count of zero gives an empty string. command_keys depends on this when the start is in row
    // 1 or column 1.
    for (int i = 0; i < times; ++i)
        keys += key;
    return keys;
}

// The painted rows from the cursor at row 1, column 1, the cursor moved to
// (row, col), the command key and the keys after it.
std::vector<std::string> command_keys(const std::string& command, int row, int col,
                                      const std::vector<std::string>& after) {
    // The text must be painted first, because the moves below are relative to where painted_rows
    // leaves the cursor.
    std::vector<std::string> keys = painted_rows();
    // Positions count from 1, so the number of steps is one less than the target: (5, 12) takes
    // four {Down} and eleven {Right}. These moves come before the command key and therefore set
    // its source row or its top left corner.
    keys.push_back(repeat("{Down}", row - 1) + repeat("{Right}", col - 1));
    keys.push_back(command);
    // The keys that follow are read while the command is waiting for its second position. An empty
    // list suits a command that ends by itself.
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// The rows that painted_rows paints.
const std::string painted = picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23
)");

// The painted rows and the status line as the editor shows them.
const std::string unchanged_screen = painted + "\n" + picture(R"(
                     F1-INSTRUCTIONS   **********   F10-END
)");

// After a row command the prompt's place on row 25 is blank in the normal
// colour; after a frame command in the bright one.
const std::string after_row_command = picture(R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnsssssssssssssssssssssssssssssssssssssssssssnnnnnnnnnnnnnnnnnnn
)");
// Used for each box command that got as far as its prompt, whether the frame was drawn or refused.
// Rows 1 to 24 are normal throughout, so a drawn frame takes the normal colour too. On row 25 the
// status line is back, with bright cells left on both sides of it where the prompt's stretch was
// blanked. A box command turned down at once in row 22 or 23 expects after_row_command instead,
// because no bright cells are left behind.
const std::string after_box_command = picture(R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
bbbbbbbbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssbbbbbbbbbbbbbbnnnnn
)");

// One command run from start to finish: where it starts, which keys finish it, and everything
// checked afterwards. The fields are filled by position in the table, so their order here must
// match the entries.
struct CommandCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    // {Alt-C} copies, {Alt-M} moves and {Alt-S} swaps a row; {Ctrl-F9} draws a single-line box and
    // {Ctrl-F10} a double-line one.
    const char* command;
    // Counted from 1. It is the source row of a row command or the top edge of a box.
    int start_row;
    // Counted from 1 up to 80. Row commands work on the whole row, so for them the column matters
    // just for the cursor check; for a box it is the left edge.
    int start_col;
    // Keys sent after the command key. The split into strings is for reading, as one string can
    // carry several keys. The list is empty where the command beeps and ends without asking for a
    // corner.
    std::vector<std::string> keys;
    // The text of all 25 rows, including the empty row 24 and the status line on row 25.
    std::string screen;
    // A row command leaves the cursor on the row picked, a box command on the corner picked. A
    // refused box does not send it back: BoxTwoRowsHighRefused starts in row 3 and ends in row 4.
    int cursor_row;
    // Row commands keep the starting column, even when the row is picked by a click: MoveByClick
    // clicks column 40 and the cursor stays in column 12.
    int cursor_col;
    // Counted over the whole run. In BoxFromColumn79Refused the second {Right} beeps at column 80
    // and Enter beeps for a box two columns wide, which makes 2. Keys that a command ignores, such
    // as {Esc} or a letter, add nothing.
    int beeps;
    // Kept apart from the text because a highlight left behind would not show in the characters.
    std::string attributes;
};

// Shows a case by its name in test listings.
void PrintTo(const CommandCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

// Moving row 5 to row 9 overwrites row 9 and blanks row 5; no other row shifts. A box needs at
// least three rows and three columns: rows 20 to 23 with columns 1 to 3 are accepted, while rows 3
// to 4 are refused. That is also why a box cannot start in row 22, with just row 23 below it. A
// frame overwrites its border cells and keeps the text inside, as the "O" of "ROW" in
// SmallestBoxAtBottomLeftLimitsBeep shows. The entries copy the picture constants during start-up,
// so those must be defined earlier in this file.
const std::vector<CommandCase> command_cases = {
    {"CopyAtOnceChangesNothing",
     "{Alt-C}",
     5,
     12,
     {"{Enter}"},
     unchanged_screen,
     5,
     12,
     0,
     after_row_command},
    {"SwapAtOnceChangesNothing",
     "{Alt-S}",
     5,
     12,
     {"{Enter}"},
     unchanged_screen,
     5,
     12,
     0,
     after_row_command},
    {"MoveAtOnceKeepsRow",
     "{Alt-M}",
     5,
     12,
     {"{Enter}"},
     unchanged_screen,
     5,
     12,
     0,
     after_row_command},
    {"MoveFourDown",
     "{Alt-M}",
     5,
     12,
     {repeat("{Down}", 4), "{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04

ROW 06
ROW 07
ROW 08
ROW 05
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     9,
     12,
     0,
     after_row_command},
    {"SwapRows2And20",
     "{Alt-S}",
     2,
     1,
     {repeat("{Down}", 18), "{Enter}"},
     picture(R"(
ROW 01
ROW 20
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 02
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     20,
     1,
     0,
     after_row_command},
    {"CopyThreeUp",
     "{Alt-C}",
     10,
     40,
     {"{Up}{Up}{Up}{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04
ROW 05
ROW 06
ROW 10
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     7,
     40,
     0,
     after_row_command},
    {"CopyRow1UpBeepsOtherKeysIgnored",
     "{Alt-C}",
     1,
     30,
     {"{Up}{Left}{Right}{Esc}x{Home}{Down}{Enter}"},
     picture(R"(
ROW 01
ROW 01
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     2,
     30,
     1,
     after_row_command},
    {"MoveRow23DownBeeps",
     "{Alt-M}",
     23,
     80,
     {"{Down}{Up}{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 23


                     F1-INSTRUCTIONS   **********   F10-END
)"),
     22,
     80,
     1,
     after_row_command},
    {"SingleBox",
     "{Ctrl-F9}",
     3,
     10,
     {repeat("{Down}", 3), repeat("{Right}", 11), "{Left}{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03   ┌─────────┐
ROW 04   │         │
ROW 05   │         │
ROW 06   └─────────┘
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     6,
     20,
     0,
     after_box_command},
    {"DoubleBox",
     "{Ctrl-F10}",
     3,
     10,
     {repeat("{Down}", 3), repeat("{Right}", 10), "{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03   ╔═════════╗
ROW 04   ║         ║
ROW 05   ║         ║
ROW 06   ╚═════════╝
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     6,
     20,
     0,
     after_box_command},
    {"SmallestBoxAtBottomLeftLimitsBeep",
     "{Ctrl-F9}",
     20,
     1,
     {"{Up}{Left}{Esc}a", repeat("{Down}", 4), "{Right}{Right}{Enter}"},
     picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
┌─┐ 20
│O│ 21
│O│ 22
└─┘ 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     23,
     3,
     3,
     after_box_command},
    {"BoxTwoRowsHighRefused",
     "{Ctrl-F10}",
     3,
     10,
     {"{Down}{Right}{Right}{Right}{Right}{Enter}"},
     unchanged_screen,
     4,
     14,
     1,
     after_box_command},
    {"BoxInStartRowRefused",
     "{Ctrl-F9}",
     3,
     10,
     {repeat("{Right}", 5), "{Enter}"},
     unchanged_screen,
     3,
     15,
     1,
     after_box_command},
    {"BoxFromColumn79Refused",
     "{Ctrl-F9}",
     3,
     79,
     {"{Right}{Right}", repeat("{Down}", 3), "{Enter}"},
     unchanged_screen,
     6,
     80,
     2,
     after_box_command},
    {"BoxInRow22OnlyBeeps",
     "{Ctrl-F9}",
     22,
     10,
     {},
     unchanged_screen,
     22,
     10,
     1,
     after_row_command},
    {"BoxInRow23OnlyBeeps", "{Ctrl-F10}", 23, 1, {}, unchanged_screen, 23, 1, 1, after_row_command},
    // A click picks the row or the corner as the cursor keys and Enter would;
    // where they cannot go, it beeps.
    {"MoveByClick",
     "{Alt-M}",
     5,
     12,
     {"{Click 9,40}"},
     picture(R"(
ROW 01
ROW 02
ROW 03
ROW 04

ROW 06
ROW 07
ROW 08
ROW 05
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     9,
     12,
     0,
     after_row_command},
    {"CopyByClickBelowThePaintedRowsBeeps",
     "{Alt-C}",
     5,
     12,
     {"{Click 24,3}", "{Click 2,70}"},
     picture(R"(
ROW 01
ROW 05
ROW 03
ROW 04
ROW 05
ROW 06
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     2,
     12,
     1,
     after_row_command},
    {"BoxByClickAboveOrLeftOfTheStartBeeps",
     "{Ctrl-F9}",
     3,
     10,
     {"{Click 2,20}", "{Click 6,5}", "{Click 6,21}"},
     picture(R"(
ROW 01
ROW 02
ROW 03   ┌──────────┐
ROW 04   │          │
ROW 05   │          │
ROW 06   └──────────┘
ROW 07
ROW 08
ROW 09
ROW 10
ROW 11
ROW 12
ROW 13
ROW 14
ROW 15
ROW 16
ROW 17
ROW 18
ROW 19
ROW 20
ROW 21
ROW 22
ROW 23

                     F1-INSTRUCTIONS   **********   F10-END
)"),
     6,
     21,
     2,
     after_box_command},
};

// Holds no state of its own; each case builds a fresh run, so the cases do not depend on each
// other's order.
class BlockCommand : public testing::TestWithParam<CommandCase> {};

// The same checks serve finished, refused and instantly rejected commands; the differences lie
// wholly in the table.
TEST_P(BlockCommand, EndsWithExpectedScreen) {
    const CommandCase& c = GetParam();
    // The run includes the painting and the walk to the start position, so a fault in either shows
    // up here as well.
    PanelixRun run = run_keys(command_keys(c.command, c.start_row, c.start_col, c.keys));
    // No script holds a key that leaves the editor, so the run has to stop for want of keys. If it
    // ended in another way, the screen below would not be the editor's, hence the fatal check.
    ASSERT_TRUE(run.keys_ran_out);
    // Comparing the full screen also catches changes to rows that the command should have left
    // alone.
    EXPECT_EQ(screen_picture(run.console), c.screen);
    // The legend names three attributes, and the picture has one letter for each screen cell.
    EXPECT_EQ(attribute_picture(run.console, legend), c.attributes);
    EXPECT_EQ(cursor_row(run.console), c.cursor_row);
    EXPECT_EQ(cursor_col(run.console), c.cursor_col);
    EXPECT_TRUE(run.console.cursor_visible);
    // An exact count, so the walk to the start must be silent too: MoveRow23DownBeeps goes to row
    // 23, column 80, and expects 1 beep, from the {Down} after the command key.
    EXPECT_EQ(beep_count(run.console), c.beeps);
}

// Each table entry becomes a test of its own, so one failing case does not hide the others and a
// new entry needs no further code.
INSTANTIATE_TEST_SUITE_P(Cases, BlockCommand, testing::ValuesIn(command_cases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             // Replaces GoogleTest's default numbering, giving names such as
                             // Cases/BlockCommand.EndsWithExpectedScreen/MoveFourDown that can be
                             // picked with a filter.
                             return std::string(info.param.name);
                         });

// What one command shows while it is still waiting. The start position and the key pressed are the
// same for all entries and are set in the test, so only the expectations vary.
struct PickCase {
    const char* command;
    std::string prompt_row; // row 25 without its trailing spaces
    // For row commands the bright source row in this picture is row 5, so it is tied to the start
    // position used in the test.
    std::string attributes;
};

// While a row command waits for its second row, the source row is bright.
const std::string picking_a_row = picture(R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnnnnnnnn
)");
// Unlike a row command, a box command highlights nothing among the painted rows; only the prompt's
// stretch of row 25 is bright.
const std::string picking_a_corner = picture(R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnnnnnnnn
)");

// The prompts are compared exactly, including the four or five leading spaces and the one or two
// spaces before "THEN". The swap prompt is shorter than the copy prompt yet shares its attribute
// picture, so the bright stretch does not follow the length of the text.
const std::vector<PickCase> pick_cases = {
    {"{Alt-C}", "     MOVE CURSOR TO COPY DESTINATION LINE.  THEN PRESS RETURN.", picking_a_row},
    {"{Alt-M}", "     MOVE CURSOR TO MOVE DESTINATION LINE.  THEN PRESS RETURN.", picking_a_row},
    {"{Alt-S}", "     MOVE CURSOR TO LINE TO BE SWAPPED. THEN PRESS RETURN.", picking_a_row},
    {"{Ctrl-F9}", "    MOVE CURSOR TO BOTTOM RIGHT CORNER. THEN PRESS RETURN.", picking_a_corner},
    {"{Ctrl-F10}", "    MOVE CURSOR TO BOTTOM RIGHT CORNER. THEN PRESS RETURN.", picking_a_corner},
};

// While the second position is picked: the bright prompt on row 25 over
// the status line's start, the painted rows as they were, the cursor one
// row down.
TEST(BlockCommandPick, ShowsPromptAndHighlight) {
    for (const PickCase& p : pick_cases) {
        // All commands share one test, so this adds the command key to any failure message.
        SCOPED_TRACE(p.command);
        // There is no Enter after the {Down}, so the command is still open when the keys run out
        // and its prompt can be examined. The {Down} takes the cursor off the source row, which
        // shows that the highlight stays on row 5 and does not follow the cursor.
        PanelixRun run = run_keys(command_keys(p.command, 5, 12, {"{Down}"}));
        // A failure here ends the whole test, leaving the remaining commands unchecked; the checks
        // below let the loop go on.
        ASSERT_TRUE(run.keys_ran_out);
        // The first line break stands for the empty row 24. The prompt then takes the place of the
        // whole status line, with none of its text left to the right.
        EXPECT_EQ(screen_picture(run.console), painted + "\n" + p.prompt_row + "\n");
        EXPECT_EQ(attribute_picture(run.console, legend), p.attributes);
        // One below the starting row 5: the cursor moves during the pick although nothing has been
        // copied, moved, swapped or drawn yet.
        EXPECT_EQ(cursor_row(run.console), 6);
        EXPECT_EQ(cursor_col(run.console), 12);
        EXPECT_TRUE(run.console.cursor_visible);
    }
}

} // namespace
