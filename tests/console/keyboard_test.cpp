// Scripted keys, the scripted clock and tones, and the prompted line entry.
#include "console/console.h"
#include "console/key_names.h"
#include "screen_pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptKeys, NamesAndText) {
    const std::vector<std::string> keys = script_keys(
        {"Y",           "CU",        "{Enter}",  "{Esc}",    "{F1}",         "{F10}",
         "{Shift-F1}",  "{Ctrl-F9}", "{Alt-F1}", "{Alt-E}",  "{Alt-1}",      "{Alt-0}",
         "{Up}",        "{Down}",    "{Left}",   "{Right}",  "{Home}",       "{End}",
         "{PgUp}",      "{PgDn}",    "{Ins}",    "{Del}",    "{Ctrl-Right}", "{Ctrl-PgDn}",
         "{Backspace}", "{Tab}",     "{Ctrl-L}", "{Ctrl-Z}", "{F11}",        "{F12}",
         "{Shift-Tab}", "a{Enter}b"});
    const std::vector<std::string> expected = {"Y",
                                               "C",
                                               "U",
                                               "\r",
                                               "\x1b",
                                               extended_key(59),
                                               extended_key(68),
                                               extended_key(84),
                                               extended_key(102),
                                               extended_key(104),
                                               extended_key(18),
                                               extended_key(120),
                                               extended_key(129),
                                               extended_key(72),
                                               extended_key(80),
                                               extended_key(75),
                                               extended_key(77),
                                               extended_key(71),
                                               extended_key(79),
                                               extended_key(73),
                                               extended_key(81),
                                               extended_key(82),
                                               extended_key(83),
                                               extended_key(116),
                                               extended_key(118),
                                               "\b",
                                               "\t",
                                               "\x0c",
                                               "\x1a",
                                               extended_key(133),
                                               extended_key(134),
                                               extended_key(15),
                                               "a",
                                               "\r",
                                               "b"};
    EXPECT_EQ(keys, expected);
    EXPECT_THROW(script_keys({"{Nonsense}"}), std::invalid_argument);
    EXPECT_EQ(name_of_key(extended_key(84)), "{Shift-F1}");
    EXPECT_EQ(name_of_key("\r"), "{Enter}");
    EXPECT_EQ(name_of_key("q"), "q");
}

TEST(ScriptEnd, KeysThenExhausted) {
    Console console = scripted_console({"A", "{F10}"});
    EXPECT_EQ(read_key(console), "A");
    const std::string f10 = read_key(console);
    ASSERT_EQ(f10.size(), 2u);
    EXPECT_EQ(f10[0], '\0');
    EXPECT_EQ(f10[1], 68);
    EXPECT_THROW(read_key(console), ScriptExhausted);
}

TEST(ScriptEnd, ClickKeepsItsCellInTheConsole) {
    Console console = scripted_console({"{Click 5,10}", "a", "{Click 25,80}"});
    EXPECT_EQ(read_key(console), extended_key(240));
    EXPECT_EQ(console.mouse_row, 5);
    EXPECT_EQ(console.mouse_col, 10);
    EXPECT_EQ(read_key(console), "a");
    EXPECT_EQ(read_key(console), extended_key(240));
    EXPECT_EQ(console.mouse_row, 25);
    EXPECT_EQ(console.mouse_col, 80);
    EXPECT_EQ(name_of_key(extended_key(240)), "{Click}");
    EXPECT_THROW(script_keys({"{Click 26,1}"}), std::invalid_argument);
    EXPECT_THROW(script_keys({"{Click 1,81}"}), std::invalid_argument);
    EXPECT_THROW(script_keys({"{Click 1}"}), std::invalid_argument);
}

TEST(ScriptEnd, ClockMovesOnAtEveryReading) {
    Console console = scripted_console({});
    console.script.clock_seconds = 59 * 24 * 3600 + 23 * 3600 + 59 * 60 + 59.5;
    console.script.clock_step = 0.5;
    EXPECT_EQ(date_text(console), "03-01-2027");
    EXPECT_EQ(time_text(console), "00:00:00");
    console.script.clock_seconds = 12 * 3600;
    EXPECT_EQ(time_text(console), "12:00:00");
    EXPECT_EQ(date_text(console), "01-01-2027");
}

TEST(ScriptEnd, TonesAreRecorded) {
    Console console = scripted_console({});
    sound(console, 850, 1);
    beep(console);
    ASSERT_EQ(console.script.tones.size(), 2u);
    EXPECT_EQ(console.script.tones[0].frequency, 850);
    EXPECT_EQ(console.script.tones[0].ticks, 1);
    EXPECT_EQ(console.script.tones[1].frequency, 800);
    EXPECT_THROW(sound(console, 20, 1), RunError);
}

TEST(InputLine, ItemsWithEchoAndBackspace) {
    Console console = scripted_console({"  Bx{Backspace}ob, 12,-3.5", "{Enter}"});
    locate(console, 2, 1);
    const auto items = input_line(console, "Name, age, weight",
                                  {ItemKind::text, ItemKind::integer, ItemKind::single});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Bob");
    EXPECT_EQ(items[1].number, 12);
    EXPECT_EQ(items[2].number, -3.5f);
    EXPECT_EQ(trimmed_row(console, 2), "Name, age, weight?   Bob, 12,-3.5");
    EXPECT_EQ(cursor_row(console), 3);
    EXPECT_EQ(cursor_col(console), 1);
}

TEST(InputLine, RedoFromStartAndOverflow) {
    Console console = scripted_console({"abc{Enter}", "1,2{Enter}", "40000{Enter}", "7{Enter}"});
    const auto items = input_line(console, "Count", {ItemKind::integer});
    EXPECT_EQ(items[0].number, 7);
    EXPECT_EQ(trimmed_row(console, 1), "Count? abc");
    EXPECT_EQ(trimmed_row(console, 2), "?Redo from start");
    EXPECT_EQ(trimmed_row(console, 3), "Count? 1,2");
    EXPECT_EQ(trimmed_row(console, 4), "?Redo from start");
    EXPECT_EQ(trimmed_row(console, 5), "Count? 40000");
    EXPECT_EQ(trimmed_row(console, 6), "Overflow");
    EXPECT_EQ(trimmed_row(console, 7), "?Redo from start");
    EXPECT_EQ(trimmed_row(console, 8), "Count? 7");
}

TEST(InputLine, NoQuestionMark) {
    Console console = scripted_console({"1.5E2{Enter}"});
    const auto items = input_line(console, "Value: ", {ItemKind::single}, true);
    EXPECT_EQ(items[0].number, 150.0f);
    EXPECT_EQ(trimmed_row(console, 1), "Value: 1.5E2");
}

TEST(InputLine, CursorIsHiddenAgainWhenTheKeyReadThrows) {
    Console console = scripted_console({"ab"});
    locate(console, 1, 1, 0);
    EXPECT_THROW(input_line(console, "Name", {ItemKind::text}), ScriptExhausted);
    EXPECT_FALSE(console.cursor_visible);
}

} // namespace
