// Whole scripted runs of panelix: the display question, the boxes of the
// menu loop, the menu name, the store and another-menu questions, the
// stored screen file, the error trap and the exit message.

#include <tuple>

#include "painter/error_trap.h"
#include "painter/rescue.h"
#include "painter_runs.h"
#include "screen_pictures.h"
#include "screens/dialogs.h"

namespace {

const std::string blank(80, ' ');
const std::string status_row = row_with(19, "   F1-INSTRUCTIONS   **********   F10-END  ");

// The boxes of the menu loop as they stand when a scripted run waits for a
// key; the scripted clock makes the time of each run the same.
const std::string use_stored_box = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │                                    │
                     │                                    │
                     │        Do you wish to use a        │
                     │       previously stored menu?      │
                     │                                    │
                     │                                    │
                     │                                    │
                     │              ▒░▓▒░▓▒               │
                     │                                    │
                     │  01-01-2027              hh:mm:ss  │
                     │                                    │
                     └────────────────────────────────────┘
)");
const std::string store_box = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │                                    │
                     │                                    │
                     │        Do you wish to store        │
                     │      your newly created menu?      │
                     │                                    │
                     │                                    │
                     │     Type Y or N or ...             │
                     │     Press ESC to return to menu.   │
                     │                                    │
                     │  01-01-2027              hh:mm:ss  │
                     │                                    │
                     └────────────────────────────────────┘
)");
const std::string another_box = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │                                    │
                     │                                    │
                     │        Do you wish to create       │
                     │          another new menu?         │
                     │                                    │
                     │                                    │
                     │                                    │
                     │              ▒░▓▒░▓▒               │
                     │                                    │
                     │  01-01-2027              hh:mm:ss  │
                     │                                    │
                     └────────────────────────────────────┘
)");
const std::string name_box = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │                                    │
                     │        File names for menus        │
                     │    are limited to 8 characters.    │
                     │                                    │
                     │      The system then will add      │
                     │     appropriate file extension.    │
                     │                                    │
                     │    Enter the menu name desired.    │
                     │    Press ENTER key to continue.    │
                     │                                    │
                     │              ∙∙∙∙∙∙∙∙              │
                     │                                    │
                     │                                    │
                     └────────────────────────────────────┘
)");
const std::string instructions_box = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │    Esc  Field Marker               │
                     │     F1  Instructions               │
                     │     F2  Center Target Row          │
                     │     F3  Move Target Row Up         │
                     │     F4  Move Target Row Down       │
                     │     F5  Roll Up from Target Row    │
                     │     F6  Roll Down from Target Row  │
                     │     F7  Copy Target Row Up         │
                     │     F8  Copy Target Row Down       │
                     │     F9  Erase Target Row           │
                     │    F10  End Menu Processing        │
                     │                                    │
                     │   PgDn  More Keys         (1 of 3) │
                     │              ▒░▓▒░▓▒               │
                     │  01-01-2027           hh:mm:ss     │
                     │                                    │
                     └────────────────────────────────────┘
)");

const std::string instructions_page_2 = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │  Shift-F1-F8  ┌ ┐ └ ┘ ├ ┤ ┬ ┴      │
                     │ Shift-F9,F10  │ Moving Down, ─     │
                     │    Alt-F1-F8  ╔ ╗ ╚ ╝ ╠ ╣ ╦ ╩      │
                     │   Alt-F9,F10  ║ Moving Down, ═     │
                     │   Ctrl-F1,F2  ╬, ┼                 │
                     │   Ctrl-Right  Repeat Last, Right   │
                     │    Ctrl-PgDn  Repeat Last, Down    │
                     │    Alt-C,M,S  Copy, Move, Swap Row │
                     │  Ctrl-F9,F10  Single, Double Box   │
                     │                                    │
                     │                                    │
                     │                                    │
                     │   PgDn, PgUp  More, Back  (2 of 3) │
                     │              ▒░▓▒░▓▒               │
                     │  01-01-2027           hh:mm:ss     │
                     │                                    │
                     └────────────────────────────────────┘
)");
const std::string instructions_page_3 = picture(R"(

                     ┌────────────────────────────────────┐
                     │       ╔════════════════════╗       │
                     │       ║  Panelix Painter   ║       │
                     │       ╚════════════════════╝       │
                     │                                    │
                     │       Arrows  Move, Wrap at Edges  │
                     │    Home, End  First, Last Cell     │
                     │ Enter,Ctrl-L  Start of Next Row    │
                     │    Backspace  Move Left            │
                     │     Ins, Del  Insert, Delete Char  │
                     │ Alt-I, Alt-D  Insert, Delete Row   │
                     │        Alt-E  Erase Target Row     │
                     │ Alt-U, Alt-R  Undo, Redo           │
                     │ Alt-1..Alt-0  F1..F10              │
                     │        Alt-P  Picture, NAME.PNG    │
                     │  Mouse Click  Cursor to the Cell   │
                     │        Paste  Typed at the Cursor  │
                     │   PgUp  Back              (3 of 3) │
                     │              ▒░▓▒░▓▒               │
                     │  01-01-2027           hh:mm:ss     │
                     │                                    │
                     └────────────────────────────────────┘
)");

// Any key but PgDn and PgUp ends the instructions, on any page (PgDn on
// the last one too); the key is not typed and painting goes on in its cell.
TEST(Instructions, AnotherKeyGoesBackToPainting) {
    for (const Keys& paging :
         {Keys{"x"}, Keys{"{PgDn}", "{F10}"}, Keys{"{PgDn}", "{PgDn}", "{PgDn}"}}) {
        PanelixRun run = run_keys(Keys{"C", "N", "A", "{F1}"} + paging + Keys{"B"});
        ASSERT_TRUE(run.keys_ran_out);
        EXPECT_EQ(row_text(run.console, 1), row_with(1, "AB")) << paging.size();
        EXPECT_EQ(row_text(run.console, 25), status_row) << paging.size();
        EXPECT_EQ(cursor_col(run.console), 3);
    }
}

// The display question with and without the monochrome option's row.
TEST(DisplayQuestion, ListsTheAdaptersAndWaits) {
    PanelixRun run = run_keys({});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(screen_picture(run.console), picture(R"(








                        WHICH DISPLAY DO YOU WISH TO USE?

                             C   Color Display (RGB)
                             B   Color Display (B&W)
                             M   Monochrome Display

                             My choice is
)"));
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
    EXPECT_EQ(screen_picture(run.console), use_stored_box);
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
    std::string screen;
    bool clock_shown;
};

// Shows a case by its name in test listings.
void PrintTo(const BoxCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<BoxCase> box_cases = {
    {"use_stored", {"C"}, use_stored_box, true},
    {"store", {"C", "N", "{F10}"}, store_box, true},
    {"another", {"C", "N", "{F10}", "N"}, another_box, true},
    {"menu_name", {"C", "Y"}, name_box, false},
    {"instructions", {"C", "N", "{F1}"}, instructions_box, true},
    {"alt_1_shows_the_instructions", {"C", "N", "{Alt-1}"}, instructions_box, true},
    {"instructions_second_page", {"C", "N", "{F1}", "{PgDn}"}, instructions_page_2, true},
    {"instructions_third_page", {"C", "N", "{F1}", "{PgDn}", "{PgDn}"}, instructions_page_3, true},
    {"instructions_pgup_turns_back",
     {"C", "N", "{F1}", "{PgDn}", "{PgDn}", "{PgUp}"},
     instructions_page_2,
     true},
    {"instructions_first_page_back_at_pgup",
     {"C", "N", "{F1}", "{PgDn}", "{PgUp}"},
     instructions_box,
     true},
    {"alt_0_ends_painting", {"C", "N", "{Alt-0}"}, store_box, true},
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

// The whole screen of each box; the cursor is hidden while a clock runs.
TEST_P(Boxes, DrawsEveryRow) {
    const BoxCase& test_case = GetParam();
    PanelixRun run = run_keys(test_case.keys);
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(screen_picture(run.console), test_case.screen);
    EXPECT_EQ(run.console.cursor_visible, !test_case.clock_shown);
}

INSTANTIATE_TEST_SUITE_P(Menu, Boxes, ::testing::ValuesIn(box_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::vector<std::string> typed;
    std::string row_17;
    int cursor_col;
    int beeps;
};

// Shows a case by its name in test listings.
void PrintTo(const NameCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<NameCase> name_cases = {
    {"backspace_puts_a_dot_back",
     {"AB", "{Backspace}", "C"},
     "                     │              AC∙∙∙∙∙∙              │",
     39,
     0},
    {"backspace_in_an_empty_name",
     {"{Backspace}", "X"},
     "                     │              X∙∙∙∙∙∙∙              │",
     38,
     0},
    {"letters_are_upper_cased",
     {"cu$t"},
     "                     │              CU$T∙∙∙∙              │",
     41,
     0},
    {"dos_name_characters",
     {"$%'-_@{}"},
     "                     │              $%'-_@{}              │",
     45,
     0},
    {"more_dos_name_characters",
     {"~!#()&`9"},
     "                     │              ~!#()&`9              │",
     45,
     0},
    {"a_ninth_character_beeps",
     {"ABCDEFGHI", "{Backspace}", "J"},
     "                     │              ABCDEFGJ              │",
     45,
     1},
    {"characters_outside_the_set_beep",
     {"A", ".", "/", " ", "*", "?", "\\", "\x82", "{F1}", "{Tab}", "B"},
     "                     │              AB∙∙∙∙∙∙              │",
     39,
     9},
};

class MenuName : public ::testing::TestWithParam<NameCase> {};

// The name box stays whole, with the name over its dots.
TEST_P(MenuName, ShowsTheNameOverTheDots) {
    const NameCase& test_case = GetParam();
    std::vector<std::string> keys = {"C", "Y"};
    keys.insert(keys.end(), test_case.typed.begin(), test_case.typed.end());
    PanelixRun run = run_keys(keys);
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_picture(run.console, 17), test_case.row_17);
    EXPECT_EQ(row_picture(run.console, 18),
              "                     │                                    │");
    EXPECT_EQ(cursor_row(run.console), 17);
    EXPECT_EQ(cursor_col(run.console), test_case.cursor_col);
    EXPECT_EQ(beep_count(run.console), test_case.beeps);
}

// Enter on an empty name beeps and the name box stays as it was.
TEST(MenuNameEnter, OnAnEmptyNameBeepsAndTheBoxStays) {
    PanelixRun run = run_keys({"C", "Y", "{Enter}", "{Enter}"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(screen_picture(run.console), name_box);
    EXPECT_EQ(beep_count(run.console), 2);
    EXPECT_EQ(cursor_row(run.console), 17);
    EXPECT_EQ(cursor_col(run.console), 37);
}

INSTANTIATE_TEST_SUITE_P(Names, MenuName, ::testing::ValuesIn(name_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class WholeRun : public InTempFolder {};

// Esc at the name box goes back to the question that opened it, whatever
// was typed: the store question (nothing written), the load question, or,
// for the picture key, painting without a picture or a name.
TEST_F(WholeRun, EscAtTheNameBoxGoesBack) {
    PanelixRun storing = run_keys(to_editor({"A", "{F10}", "Y", "AB", "{Esc}"}));
    ASSERT_TRUE(storing.keys_ran_out);
    EXPECT_EQ(screen_picture(storing.console), store_box);
    PanelixRun then_no = run_keys(to_editor({"A", "{F10}", "Y", "AB", "{Esc}", "N"}));
    ASSERT_TRUE(then_no.keys_ran_out);
    EXPECT_EQ(screen_picture(then_no.console), another_box);
    PanelixRun then_esc = run_keys(to_editor({"A", "{F10}", "Y", "{Esc}", "{Esc}", "B"}));
    ASSERT_TRUE(then_esc.keys_ran_out);
    EXPECT_EQ(row_text(then_esc.console, 1), row_with(1, "AB"));
    EXPECT_EQ(file_names("."), std::vector<std::string>{});

    PanelixRun loading = run_keys({"C", "Y", "X", "{Esc}"});
    ASSERT_TRUE(loading.keys_ran_out);
    EXPECT_EQ(screen_picture(loading.console), use_stored_box);

    PanelixRun picture = run_keys(to_editor({"A", "{Alt-P}", "{Esc}", "B"}));
    ASSERT_TRUE(picture.keys_ran_out);
    EXPECT_EQ(row_text(picture.console, 1), row_with(1, "AB"));
    EXPECT_EQ(row_text(picture.console, 25), status_row);
    EXPECT_EQ(file_names("."), std::vector<std::string>{});
}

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
    // The file and the system's reason stand right above, in the same colours.
    EXPECT_EQ(row_text(at_error.console, 24), row_with(6, "NOPE.TXT: No such file or directory"));
    EXPECT_EQ(read_cell(at_error.console, 24, 6).attr, 0x79);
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

// A cause short enough for the room that the message leaves on row 25
// stands after it there; a longer one on row 24, cut to the row.
TEST(ErrorTrap, CauseStandsAfterTheMessageWhereTheRowHasRoom) {
    for (const auto& [cause, row_25, row_24] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"A.TXT", "     BASIC ERROR CONDITION 5 AT LINE 1 . PRESS RETURN TO CONTINUE. A.TXT",
              ""},
             {std::string(80, 'n'),
              "     BASIC ERROR CONDITION 5 AT LINE 1 . PRESS RETURN TO CONTINUE.",
              std::string(5, ' ') + std::string(75, 'n')}}) {
        Console console = scripted_console({});
        PanelixState state;
        state.text_fg = 7;
        state.text_bg = 0;
        EXPECT_THROW(error_trap(console, state, 5, 1, cause), ScriptExhausted);
        EXPECT_EQ(row_text(console, 25), row_with(1, row_25));
        EXPECT_EQ(row_text(console, 24), row_with(1, row_24));
        EXPECT_EQ(cursor_row(console), 25);
    }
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
    EXPECT_EQ(row_text(short_file.console, 24),
              row_with(6, "SHORT.TXT: the file has no more lines"));
    PanelixRun after = run_keys({"C", "Y", "SHORT", "{Enter}", "{Enter}"});
    ASSERT_TRUE(after.keys_ran_out);
    for (int row = 1; row <= 22; ++row)
        EXPECT_EQ(row_text(after.console, row), row_with(1, "s"));
    EXPECT_EQ(row_text(after.console, 23), blank);
}

// A stored screen with LF line ends, as a Unix editor writes it (trailing
// blanks dropped, no byte 26), loads as one with CR LF does; one of 22 such
// lines ends in error 62 as the CR LF form does.
TEST_F(WholeRun, LoadsAStoredScreenWithLineFeedEnds) {
    std::string unix_text = "\n    CUSTOMER ENTRY\n\nName: \x02XXXXXXXXXX\n";
    for (int row = 5; row <= 23; ++row)
        unix_text += row == 23 ? "last row\n" : "\n";
    write_file("UNIX.TXT", unix_text);
    PanelixRun run = run_keys({"C", "Y", "UNIX", "{Enter}"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_text(run.console, 2), row_with(5, "CUSTOMER ENTRY"));
    EXPECT_EQ(row_text(run.console, 4), row_with(1, "Name: \x02XXXXXXXXXX"));
    EXPECT_EQ(row_text(run.console, 23), row_with(1, "last row"));
    EXPECT_EQ(row_text(run.console, 25), status_row);

    write_file("SHORT.TXT", std::string(22, '\n'));
    PanelixRun short_file = run_keys({"C", "Y", "SHORT", "{Enter}"});
    ASSERT_TRUE(short_file.keys_ran_out);
    EXPECT_EQ(row_text(short_file.console, 25),
              row_with(1, "     BASIC ERROR CONDITION 62 AT LINE 101 . PRESS RETURN TO CONTINUE."));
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
    EXPECT_EQ(row_picture(run.console, 1), "Panelix program (Version 3.3) terminated at hh:mm:ss");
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
    EXPECT_EQ(screen_picture(run.console), store_box);

    PanelixRun then_no = run_keys({"C", "N", "{F10}", "q", "N"});
    EXPECT_EQ(screen_picture(then_no.console), another_box);
}

// Esc at "another new menu?" beeps; yes starts a blank screen, and the
// repeat key still knows the character placed in the last menu.
TEST(AnotherMenu, EscBeepsAndYesStartsBlank) {
    PanelixRun asked = run_keys({"C", "N", "X", "{F10}", "N", "{Esc}"});
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(beep_count(asked.console), 1);
    EXPECT_EQ(screen_picture(asked.console), another_box);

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
    EXPECT_EQ(row_picture(asking.console, 10),
              "                         ║ dBASE Command File Generator ║");
    EXPECT_EQ(cursor_row(asking.console), 24);
    EXPECT_EQ(cursor_col(asking.console), 1);

    std::vector<std::string> keys = to_question;
    keys.insert(keys.end(), {"x", "{F1}", "{Backspace}", "{Esc}"});
    PanelixRun reentered = run_keys(keys);
    ASSERT_TRUE(reentered.keys_ran_out);
    EXPECT_EQ(row_picture(reentered.console, 10),
              "                     │      your newly created menu?      │");
    EXPECT_EQ(file_bytes("old.txt"), old_bytes);
    EXPECT_FALSE(std::filesystem::exists("OLD.PRG"));
    EXPECT_FALSE(std::filesystem::exists("OLD.FMT"));

    keys.insert(keys.end(), {"Y", "OLD", "{Enter}", "{Enter}", "N"});
    PanelixRun replaced = run_keys(keys);
    EXPECT_EQ(replaced.status, 0);
    std::vector<std::string> rows(23, blank);
    rows[0] = row_with(1, "A");
    EXPECT_EQ(file_bytes("old.txt"), console_text_file(rows));
    EXPECT_FALSE(std::filesystem::exists("OLD.TXT"));
}

// The DATA FILE question fills row 25 in the bright colour; its 80th
// character scrolls rows 1-24 up by one.
TEST(DataFileQuestion, AsksOnRow25) {
    Console console = scripted_console({});
    PanelixState state;
    locate(console, 11, 1);
    print_text(console, "row 11");
    EXPECT_THROW(ask_replace_data_file(console, text_colours(state)), ScriptExhausted);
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
        EXPECT_EQ(ask_replace_data_file(console, text_colours(state)), replace) << key;
        EXPECT_EQ(row_text(console, 25), blank);
        EXPECT_EQ(row_picture(console, 11),
                  "                         ║ dBASE Command File Generator ║");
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
