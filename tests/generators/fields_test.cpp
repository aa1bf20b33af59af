// Field detection, clearing of field areas, colour marks and the colour
// numbers of each display, on the painted rows alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/fields.h"

namespace {

const std::string marker(1, field_marker);

// A state whose painted rows are blank except for the given ones.
PanelixState painted(const std::vector<std::pair<int, std::string>>& rows) {
    PanelixState state;
    state.screen_lines.fill(std::string(work_cols, ' '));
    for (const auto& [row, text] : rows)
        state.screen_lines[row - 1].replace(0, text.size(), text);
    return state;
}

struct ExpectedField {
    int row;
    int column;
    int width;
    std::string template_text;
};

struct DetectionCase {
    const char* title;
    std::vector<std::pair<int, std::string>> rows;
    std::vector<ExpectedField> fields;
    std::vector<std::pair<int, std::string>> rows_after; // whole rows, padded
};

// Names the case in test output.
void PrintTo(const DetectionCase& c, std::ostream* out) {
    *out << c.title;
}

class DetectionTest : public testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTest, FindsFieldsAndCleansMarkers) {
    const DetectionCase& c = GetParam();
    PanelixState state = painted(c.rows);
    detect_fields(state);
    const auto& table = state.generator.field_table;
    ASSERT_EQ(table.size(), c.fields.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].row, c.fields[i].row) << i;
        EXPECT_EQ(table[i].column, c.fields[i].column) << i;
        EXPECT_EQ(table[i].width, c.fields[i].width) << i;
        EXPECT_EQ(table[i].template_text, c.fields[i].template_text) << i;
    }
    for (const auto& [row, text] : c.rows_after)
        EXPECT_EQ(state.screen_lines[row - 1], text + std::string(work_cols - text.size(), ' '))
            << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DetectionTest,
    testing::Values(DetectionCase{"NamedField",
                                  {{4, "Name: " + marker + "XXXXXXXXXX"}},
                                  {{4, 8, 10, "XXXXXXXXXX"}},
                                  {{4, "Name: " + marker + "XXXXXXXXXX"}}},
                    DetectionCase{
                        "RowsTopToBottomLeftToRight",
                        {{9, marker + "99/99/99 " + marker + "AA"}, {2, "  " + marker + "X"}},
                        {{2, 4, 1, "X"}, {9, 2, 8, "99/99/99"}, {9, 12, 2, "AA"}},
                        {}},
                    DetectionCase{"MarkerBeforeSpaceEndsTheRow",
                                  {{3, "A" + marker + " " + marker + "XX " + marker + "Y"}},
                                  {},
                                  {{3, "A  " + marker + "XX " + marker + "Y"}}},
                    DetectionCase{"MarkerInColumn80",
                                  {{5, std::string(79, '-') + marker}},
                                  {},
                                  {{5, std::string(79, '-') + " "}}},
                    DetectionCase{"NoSpaceToTheEndOfTheRow",
                                  {{6, std::string(70, ' ') + marker + "XXXXXXXXX"}},
                                  {},
                                  {{6, std::string(71, ' ') + "XXXXXXXXX"}}},
                    DetectionCase{"ClosingSpaceInColumn77StopsTheRow",
                                  {{7, std::string(69, ' ') + marker + "XXXXXX " + marker + "X"}},
                                  {{7, 71, 6, "XXXXXX"}},
                                  {{7, std::string(69, ' ') + marker + "XXXXXX " + marker + "X"}}},
                    DetectionCase{"ClosingSpaceInColumn76GoesOn",
                                  {{8, std::string(68, ' ') + marker + "XXXXXX " + marker + "XX"}},
                                  {{8, 70, 6, "XXXXXX"}, {8, 78, 2, "XX"}},
                                  {}}),
    [](const testing::TestParamInfo<DetectionCase>& info) { return info.param.title; });

// Rows 1-5 each hold 26 markers with a one-character field; the 129th and
// 130th markers are never reached and stay in the text.
TEST(DetectFields, StopsAfter128Fields) {
    std::string row_text;
    for (int i = 0; i < 26; ++i)
        row_text += marker + "X ";
    PanelixState state = painted({{1, row_text},
                                  {2, row_text},
                                  {3, row_text},
                                  {4, row_text},
                                  {5, row_text},
                                  {6, marker + "Z "}});
    detect_fields(state);
    const auto& table = state.generator.field_table;
    ASSERT_EQ(table.size(), 128u);
    EXPECT_EQ(table.back().row, 5);
    EXPECT_EQ(table.back().column, 71);
    EXPECT_EQ(state.screen_lines[4].substr(72, 4), marker + "X " + marker);
    EXPECT_EQ(state.screen_lines[5].substr(0, 2), marker + "Z");
}

TEST(DetectFields, RebuildsTheTableEveryRun) {
    PanelixState state = painted({{1, marker + "X"}});
    detect_fields(state);
    detect_fields(state);
    EXPECT_EQ(state.generator.field_table.size(), 1u);
}

TEST(ClearFieldAreas, BlanksMarkersAndFieldCharacters) {
    PanelixState state =
        painted({{4, "Name: " + marker + "XXXXXXXXXX  Date " + marker + "99/99/99 end"}});
    detect_fields(state);
    clear_field_areas(state);
    EXPECT_EQ(state.screen_lines[3], "Name:" + std::string(14, ' ') + "Date" +
                                         std::string(11, ' ') + "end" + std::string(43, ' '));
}

TEST(MarkColourRows, OnlyATildeInColumn1Marks) {
    PanelixState state = painted({{1, "~"}, {5, "~Total"}, {6, " ~"}, {23, "~~"}});
    state.generator.colour_marks[9] = true; // left from an earlier run
    mark_colour_rows(state);
    for (int row = 1; row <= work_rows; ++row)
        EXPECT_EQ(state.generator.colour_marks[row - 1], row == 1 || row == 5 || row == 23)
            << "row " << row;
}

TEST(InitGeneratorSettings, ColourNumbersPerDisplay) {
    const std::array<std::string, 5> colour{"39", "46", "112", "33", "41"};
    const std::array<std::string, 5> plain{"7", "15", "112", "1", "9"};
    for (char display : {'C', 'B', 'M'}) {
        GeneratorState generator;
        generator.default_say_code = 4;
        init_generator_settings(generator, display);
        EXPECT_EQ(generator.colour_numbers, display == 'C' ? colour : plain) << display;
        EXPECT_EQ(generator.default_say_code, 1);
        EXPECT_EQ(generator.default_get_code, 3);
    }
}

TEST(SetColorLine, GetColourFirst) {
    GeneratorState generator;
    generator.say_colour[4] = "15";
    generator.get_colour[4] = "112";
    EXPECT_EQ(set_color_line(generator, 5), "SET COLOR TO 112,15");
}

} // namespace
