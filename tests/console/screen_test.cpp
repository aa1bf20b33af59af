// The grid rules: numbers as text, printing with wrap, scroll and control
// codes, the cursor, colours and cell access, on the scripted console.
#include "console/console.h"
#include "screen_pictures.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    double value;
    const char* text;
};

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, PrintsAsASingleValue) {
    const Console console = scripted_console({});
    EXPECT_EQ(number_text(console, GetParam().value), GetParam().text);
    EXPECT_EQ(number_field(console, GetParam().value), std::string(GetParam().text) + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    testing::Values(NumberCase{0, " 0"}, NumberCase{5, " 5"}, NumberCase{-12, "-12"},
                    NumberCase{24, " 24"}, NumberCase{-7, "-7"}, NumberCase{9999999, " 9999999"},
                    NumberCase{1e7, " 1E+07"}, NumberCase{123456789, " 1.234568E+08"},
                    NumberCase{0.5, " .5"}, NumberCase{1.0 / 3, " .3333333"},
                    NumberCase{-2.25, "-2.25"}, NumberCase{123456.78, " 123456.8"},
                    NumberCase{0.01234567, " 1.234567E-02"}, NumberCase{0.001, " .001"},
                    NumberCase{1e-8, " 1E-08"}, NumberCase{-1.5e20, "-1.5E+20"}));

TEST(Numbers, RoundHalvesAwayFromZero) {
    EXPECT_EQ(round_to_integer(2.5), 3);
    EXPECT_EQ(round_to_integer(-2.5), -3);
    EXPECT_EQ(round_to_integer(2.49), 2);
    EXPECT_EQ(round_to_integer(-0.4), 0);
}

TEST(Printing, ItemThatDoesNotFitStartsANewLine) {
    Console console = scripted_console({});
    locate(console, 3, 75);
    print_text(console, "0123456789");
    EXPECT_EQ(trimmed_row(console, 3), "");
    EXPECT_EQ(trimmed_row(console, 4), "0123456789");
    EXPECT_EQ(cursor_row(console), 4);
    EXPECT_EQ(cursor_col(console), 11);
}

TEST(Printing, EightyCharactersFillTheRow) {
    Console console = scripted_console({});
    locate(console, 5, 1);
    print_text(console, std::string(80, 'x'));
    EXPECT_EQ(row_text(console, 5), std::string(80, 'x'));
    EXPECT_EQ(cursor_row(console), 6);
    EXPECT_EQ(cursor_col(console), 1);
}

TEST(Printing, RowTwentyFourScrollsAndRowTwentyFiveStays) {
    Console console = scripted_console({});
    locate(console, 1, 1);
    print_text(console, "top");
    locate(console, 2, 1);
    print_text(console, "second");
    locate(console, 25, 1);
    print_text(console, "status");
    locate(console, 24, 75);
    print_text(console, "abcdefgh");
    EXPECT_EQ(trimmed_row(console, 1), "second");
    EXPECT_EQ(trimmed_row(console, 23), "");
    EXPECT_EQ(trimmed_row(console, 24), "abcdefgh");
    EXPECT_EQ(trimmed_row(console, 25), "status");
    EXPECT_EQ(cursor_row(console), 24);
}

TEST(Printing, EightyCharactersOnRowTwentyFiveScrollRowsOneToTwentyFour) {
    Console console = scripted_console({});
    locate(console, 1, 1);
    print_text(console, "top");
    locate(console, 25, 1);
    print_text(console, std::string(80, 'z'));
    EXPECT_EQ(trimmed_row(console, 1), "");
    EXPECT_EQ(row_text(console, 25), std::string(80, 'z'));
    EXPECT_EQ(cursor_row(console), 24);
    EXPECT_EQ(cursor_col(console), 1);
}

TEST(Printing, ScrolledRowIsBlankInTheCurrentColours) {
    Console console = scripted_console({});
    set_color(console, 1, 7);
    locate(console, 24, 1);
    print_line(console, "last");
    EXPECT_EQ(trimmed_row(console, 23), "last");
    EXPECT_EQ(read_cell(console, 24, 1).attr, 0x71);
}

TEST(Printing, ControlCodes) {
    Console console = scripted_console({});
    print_text(console, "a\tb");
    EXPECT_EQ(trimmed_row(console, 1), "a       b");
    print_text(console, "\rc\nd");
    EXPECT_EQ(trimmed_row(console, 2), "c");
    EXPECT_EQ(trimmed_row(console, 3), "d");
    print_text(console, "\x1c\x1cX\x1dY");
    EXPECT_EQ(trimmed_row(console, 3), "d  Y");
    locate(console, 5, 1);
    print_text(console, "\x1dZ");
    EXPECT_EQ(read_cell(console, 4, 80).ch, 'Z');
    print_text(console, std::string("\x01\x08\x7f\xc4", 4));
    EXPECT_EQ(row_text(console, 5).substr(0, 4), std::string("\x01\x08\x7f\xc4", 4));
    print_text(console, "\a");
    ASSERT_EQ(console.script.tones.size(), 1u);
    EXPECT_EQ(console.script.tones[0].frequency, 800);
    set_color(console, 2, 1);
    print_text(console, "\x0c");
    EXPECT_EQ(trimmed_row(console, 5), "");
    EXPECT_EQ(read_cell(console, 25, 80).attr, 0x12);
    EXPECT_EQ(cursor_row(console), 1);
}

TEST(Printing, PrintLineAndZones) {
    Console console = scripted_console({});
    print_line(console, "one");
    print_line(console, "");
    EXPECT_EQ(cursor_row(console), 3);
    print_text(console, "a");
    next_print_zone(console);
    print_text(console, "b");
    next_print_zone(console);
    print_number(console, -3);
    EXPECT_EQ(trimmed_row(console, 3), "a             b             -3");
}

TEST(Cells, ReadCellAfterPrintText) {
    Console console = scripted_console({});
    set_color(console, 7, 0);
    locate(console, 3, 5);
    print_text(console, "A");
    EXPECT_EQ(read_cell(console, 3, 5).ch, 65);
    EXPECT_EQ(read_cell(console, 3, 5).attr, 7);
    write_cell(console, 25, 80, 219, 0x9E);
    EXPECT_EQ(read_cell(console, 25, 80).ch, 219);
    EXPECT_EQ(read_cell(console, 25, 80).attr, 0x9E);
    EXPECT_EQ(cursor_col(console), 6);
}

TEST(Colours, AttributeFormula) {
    Console console = scripted_console({});
    set_color(console, 17, 3);
    print_text(console, "x");
    EXPECT_EQ(read_cell(console, 1, 1).attr, 0xB1);
    set_color(console, 14);
    print_text(console, "y");
    EXPECT_EQ(read_cell(console, 1, 2).attr, 0x3E);
    clear_screen(console);
    EXPECT_EQ(read_cell(console, 12, 40).attr, 0x3E);
}

TEST(Errors, BadPositionsAndColoursAreIllegalFunctionCalls) {
    Console console = scripted_console({});
    console.error_location = 1234;
    for (auto call : std::vector<void (*)(Console&)>{
             [](Console& c) { locate(c, 0, 1); }, [](Console& c) { locate(c, 26, 1); },
             [](Console& c) { locate(c, 1, 81); }, [](Console& c) { locate(c, 1, 1, 2); },
             [](Console& c) { set_color(c, 40, 0); }, [](Console& c) { set_color(c, 1, 8); },
             [](Console& c) { read_cell(c, 0, 1); }}) {
        try {
            call(console);
            ADD_FAILURE() << "no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number, 5);
            EXPECT_EQ(error.location, 1234);
            EXPECT_STREQ(error.what(), "Illegal function call");
        }
    }
}

TEST(Cursor, LocateKeepsOmittedCoordinates) {
    Console console = scripted_console({});
    locate(console, 10, 20, 0);
    locate(console, std::nullopt, 30);
    EXPECT_EQ(cursor_row(console), 10);
    EXPECT_EQ(cursor_col(console), 30);
    EXPECT_FALSE(console.cursor_visible);
    locate(console, 12, std::nullopt, 1);
    EXPECT_EQ(cursor_col(console), 30);
    EXPECT_TRUE(console.cursor_visible);
}

TEST(Messages, ErrorTable) {
    EXPECT_EQ(error_message(53), "File not found");
    EXPECT_EQ(error_message(62), "Input past end");
    EXPECT_EQ(error_message(1), "Unprintable error");
    EXPECT_EQ(static_cast<int>(error_number_for_errno(ENOENT)), 53);
    EXPECT_EQ(static_cast<int>(error_number_for_errno(ENOSPC)), 61);
    EXPECT_EQ(static_cast<int>(error_number_for_errno(EACCES)), 70);
    EXPECT_EQ(static_cast<int>(error_number_for_errno(ENAMETOOLONG)), 64);
    EXPECT_EQ(static_cast<int>(error_number_for_errno(EMFILE)), 67);
    EXPECT_EQ(static_cast<int>(error_number_for_errno(EIO)), 57);
}

TEST(Adapters, MemoryTestAnswersOnlyWherePresent) {
    for (bool colour : {true, false}) {
        Console console = scripted_console({}, colour);
        poke(console, 0xB000, 0, 0x33);
        EXPECT_EQ(peek(console, 0xB000, 0), 0x33);
        poke(console, 0xB800, 0, 0x55);
        EXPECT_EQ(peek(console, 0xB800, 0) == 0x55, colour);
        const std::uint8_t equipment = peek(console, 0, 0x410);
        poke(console, 0, 0x410, (equipment & 207) | 32);
        EXPECT_EQ(peek(console, 0, 0x410), (equipment & 207) | 32);
    }
}

} // namespace
