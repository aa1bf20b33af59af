// Undo (Alt-U) and redo (Alt-R) in the painting editor, in whole scripted
// runs: the painted rows, the cursor, the status line and the beeps.

#include <algorithm>

#include "painter_runs.h"
#include "screen_pictures.h"

namespace {

// The keys count times over.
Keys times(int count, const std::string& key) {
    return Keys(static_cast<std::size_t>(count), key);
}

const std::string status_row = "                     F1-INSTRUCTIONS   **********   F10-END";

// Rows 2 to 4 painted; the cursor ends in row 3, column 3.
const Keys three_rows = {"{Down}", "Two",    "{Enter}", "Three",  "{Enter}", "Four",
                         "{Up}",   "{Home}", "{Down}",  "{Down}", "{Right}", "{Right}"};

const std::string three_rows_picture = picture(R"(

Two
Three
Four




















                     F1-INSTRUCTIONS   **********   F10-END
)");

// The screen, the cursor and the beeps of a run that stopped at its last key.
struct Seen {
    std::string screen;
    int row;
    int col;
    int beeps;
};

Seen seen(const Keys& keys) {
    PanelixRun run = run_keys(to_editor(keys));
    EXPECT_TRUE(run.keys_ran_out);
    return {screen_picture(run.console), cursor_row(run.console), cursor_col(run.console),
            beep_count(run.console)};
}

// Each character typed is a step: undo takes them back one by one and puts
// the cursor where each was typed; redo puts them back.
TEST(Undo, TypedCharactersOneByOne) {
    const Seen undone = seen(three_rows + Keys{"XY", "{Alt-U}"});
    EXPECT_EQ(undone.screen, picture(R"(

Two
ThXee
Four




















                     F1-INSTRUCTIONS   **********   F10-END
)"));
    EXPECT_EQ(undone.row, 3);
    EXPECT_EQ(undone.col, 4);
    EXPECT_EQ(undone.beeps, 0);

    const Seen both = seen(three_rows + Keys{"XY", "{Alt-U}", "{Alt-U}"});
    EXPECT_EQ(both.screen, three_rows_picture);
    EXPECT_EQ(both.col, 3);

    const Seen redone = seen(three_rows + Keys{"XY", "{Alt-U}", "{Alt-U}", "{Alt-R}", "{Alt-R}"});
    EXPECT_EQ(redone.screen, picture(R"(

Two
ThXYe
Four




















                     F1-INSTRUCTIONS   **********   F10-END
)"));
    EXPECT_EQ(redone.row, 3);
    EXPECT_EQ(redone.col, 5);
}

struct ChangeCase {
    const char* name;
    Keys change;
    std::string changed; // rows 1-23 of the screen after the change
    int undone_col = 3;  // where the change was made, in row 3
};

// Shows a case by its name in test listings.
void PrintTo(const ChangeCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<ChangeCase> change_cases = {
    {"frame_key", {"{Shift-F1}"}, picture(R"(

Two
Th┌ee
Four
)")},
    {"marker", {"{Esc}"}, picture(R"(

Two
Th☻ee
Four
)")},
    {"repeat_key",
     {"{Right}", "{Ctrl-Right}"},
     picture(R"(

Two
Thrre
Four
)"),
     4},
    {"ins", {"{Ins}"}, picture(R"(

Two
Th ree
Four
)")},
    {"del", {"{Del}"}, picture(R"(

Two
Thee
Four
)")},
    {"centre", {"{F2}"}, picture(R"(

Two
                                      Three
Four
)")},
    {"move_row_up", {"{F3}"}, picture(R"(

Three

Four
)")},
    {"roll_down", {"{F6}"}, picture(R"(

Two

Three
Four
)")},
    {"erase_row", {"{Alt-E}"}, picture(R"(

Two

Four
)")},
    {"delete_row", {"{Alt-D}"}, picture(R"(

Two
Four
)")},
    {"copy_row", {"{Alt-C}", "{Down}", "{Enter}"}, picture(R"(

Two
Three
Three
)")},
    {"move_row", {"{Alt-M}", "{Up}", "{Up}", "{Enter}"}, picture(R"(
Three
Two

Four
)")},
    {"swap_rows", {"{Alt-S}", "{Up}", "{Enter}"}, picture(R"(

Three
Two
Four
)")},
    {"box", {"{Ctrl-F10}", "{Down}", "{Down}", "{Right}", "{Right}", "{Enter}"}, picture(R"(

Two
Th╔═╗
Fo║r║
  ╚═╝
)")},
};

class UndoOneChange : public ::testing::TestWithParam<ChangeCase> {};

// Every kind of change is one step: undo brings the screen and the cursor
// back as they were, redo the changed screen; the status line stays.
TEST_P(UndoOneChange, AndRedoIt) {
    const ChangeCase& test_case = GetParam();
    const auto with_status = [](const std::string& rows) {
        std::string screen = rows;
        const auto lines = static_cast<int>(std::count(screen.begin(), screen.end(), '\n'));
        screen += std::string(static_cast<std::size_t>(24 - lines), '\n') + status_row + "\n";
        return screen;
    };
    const Seen changed = seen(three_rows + test_case.change);
    EXPECT_EQ(changed.screen, with_status(test_case.changed));

    const Seen undone = seen(three_rows + test_case.change + Keys{"{Alt-U}"});
    EXPECT_EQ(undone.screen, three_rows_picture);
    EXPECT_EQ(undone.row, 3);
    EXPECT_EQ(undone.col, test_case.undone_col);

    const Seen redone = seen(three_rows + test_case.change + Keys{"{Alt-U}", "{Alt-R}"});
    EXPECT_EQ(redone.screen, changed.screen);
    EXPECT_EQ(redone.row, changed.row);
    EXPECT_EQ(redone.col, changed.col);
    EXPECT_EQ(redone.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoOneChange, ::testing::ValuesIn(change_cases),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string blank_editor = picture(R"(
























                     F1-INSTRUCTIONS   **********   F10-END
)");

// Nothing to undo or redo beeps and changes nothing; keys that change no
// row (cursor keys, a row operation at its limit) are no steps.
TEST(Undo, NothingToUndoBeeps) {
    const Seen fresh = seen({"{Alt-U}", "{Alt-R}"});
    EXPECT_EQ(fresh.screen, blank_editor);
    EXPECT_EQ(fresh.beeps, 2);

    const Seen moved = seen({"A", "{Down}", "{Right}", "{Home}", "{F3}", "{Alt-U}"});
    EXPECT_EQ(moved.screen, blank_editor);
    EXPECT_EQ(moved.row, 1);
    EXPECT_EQ(moved.col, 1);
    EXPECT_EQ(moved.beeps, 1);
}

// A change after an undo drops what could be redone.
TEST(Undo, NewChangeDropsRedo) {
    const Seen run = seen({"AB", "{Alt-U}", "X", "{Alt-R}"});
    EXPECT_EQ(run.screen, picture(R"(
AX























                     F1-INSTRUCTIONS   **********   F10-END
)"));
    EXPECT_EQ(run.beeps, 1);
}

// 500 steps are kept: 520 characters typed, 500 undone, the 501st beeps.
TEST(Undo, KeepsFiveHundredSteps) {
    const Keys typed = times(520, "u");
    const Seen run = seen(typed + times(501, "{Alt-U}"));
    EXPECT_EQ(run.screen, std::string(20, 'u') + blank_editor);
    EXPECT_EQ(run.row, 1);
    EXPECT_EQ(run.col, 21);
    EXPECT_EQ(run.beeps, 1);
}

// Going back to the editor after Esc at the store question keeps the
// history; a new menu and a loaded stored screen start a new one.
TEST(Undo, HistoryPerMenu) {
    const Seen resumed = seen({"A", "{F10}", "{Esc}", "{Alt-U}"});
    EXPECT_EQ(resumed.screen, blank_editor);
    EXPECT_EQ(resumed.beeps, 0);

    const Seen new_menu = seen({"A", "{F10}", "N", "Y", "N", "{Alt-U}"});
    EXPECT_EQ(new_menu.screen, blank_editor);
    EXPECT_EQ(new_menu.beeps, 1);
}

class UndoAfterLoad : public InTempFolder {};

TEST_F(UndoAfterLoad, StartsANewHistory) {
    write_file("OLD.TXT", console_text_file(std::vector<std::string>(23, row_with(3, "old"))));
    PanelixRun run = run_keys({"C", "N", "A", "{F10}", "N", "Y", "Y", "OLD", "{Enter}", "{Alt-U}"});
    ASSERT_TRUE(run.keys_ran_out);
    for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(row_picture(run.console, row), "  old");
    EXPECT_EQ(beep_count(run.console), 1);
}

} // namespace
