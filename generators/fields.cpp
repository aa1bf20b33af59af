// Field detection and the colour marks: the parts of the field handling that
// only read and change the painted rows and the field table.
#include "generators/fields.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The attribute numbers of the colour codes 1-5 on the colour display and
// on the black-and-white and monochrome displays.
constexpr std::array<const char*, 5> colour_display_numbers{"39", "46", "112", "33", "41"};
constexpr std::array<const char*, 5> plain_display_numbers{"7", "15", "112", "1", "9"};

// The 1-based column of the first ch at or after column from, or 0.
int find_from(const std::string& line, char ch, int from) {
    if (from > static_cast<int>(line.size()))
        return 0;
    const auto at = line.find(ch, static_cast<std::size_t>(from - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

} // namespace

// Colour numbers of the display, and the default codes SAY 1, GET 3.
void init_generator_settings(GeneratorState& generator, char display_choice) {
    const auto& numbers = display_choice == 'C' ? colour_display_numbers : plain_display_numbers;
    for (std::size_t code = 0; code < numbers.size(); ++code)
        generator.colour_numbers[code] = numbers[code];
    generator.default_say_code = 1;
    generator.default_get_code = 3;
}

// A letter first, then letters, digits or "_", 1 to 10 characters.
bool is_field_name(const std::string& name) {
    const auto is_letter = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); };
    const auto is_name_character = [&](char ch) {
        return is_letter(ch) || std::isdigit(static_cast<unsigned char>(ch)) || ch == '_';
    };
    return !name.empty() && name.size() <= max_field_name && is_letter(name.front()) &&
           std::all_of(name.begin(), name.end(), is_name_character);
}

// Scans rows 1-23 left to right for markers, at most 128 fields in all.
void detect_fields(PanelixState& state) {
    auto& table = state.generator.field_table;
    table.clear();
    for (int row = 1; row <= work_rows; ++row) {
        std::string& line = state.screen_lines[row - 1];
        int search = 1;
        while (true) {
            const int marker = find_from(line, field_marker, search);
            if (marker == 0)
                break;
            search = marker + 1;
            const int end = find_from(line, ' ', search);
            if (end == 0 || end == search) {
                line[marker - 1] = ' ';
                break;
            }
            FieldEntry field;
            field.row = row;
            field.column = search;
            field.width = end - search;
            field.template_text = line.substr(search - 1, field.width);
            table.push_back(field);
            search = end + 1;
            if (table.size() == max_fields)
                return;
            if (search >= 78)
                break;
        }
    }
}

// The marker and the field's characters become spaces.
void clear_field_areas(PanelixState& state) {
    for (const FieldEntry& field : state.generator.field_table) {
        std::string& line = state.screen_lines[field.row - 1];
        line.replace(field.column - 2, field.width + 1, field.width + 1, ' ');
    }
}

// A row is colour-marked when column 1 holds "~".
void mark_colour_rows(PanelixState& state) {
    for (int row = 0; row < work_rows; ++row)
        state.generator.colour_marks[row] = state.screen_lines[row].starts_with('~');
}

// The GET colour first, the SAY colour second.
std::string set_color_line(const GeneratorState& generator, int row) {
    return "SET COLOR TO " + generator.get_colour[row - 1] + "," + generator.say_colour[row - 1];
}
