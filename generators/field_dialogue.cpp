// The dialogues of the generation run that talk about the painted screen:
// naming the fields, the FULL screen question and the row colours.
#include <optional>
#include <string>

#include "console/scan_codes.h"
#include "generators/earlier_answers.h"
#include "generators/fields.h"
#include "screens/dialogs.h"

namespace {

// The normal text colours.
void normal(Console& console, const PanelixState& state) {
    set_color(console, state.text_fg, state.text_bg);
}

// Said when a typed field name is not a dBASE name.
constexpr const char* field_name_rule =
    "A field name is a letter, then letters, digits or _ (at most 10)";

// Shows the field's row with the field highlighted and asks for its name,
// with the earlier run's name as the default where there is one.
void show_name_prompt(Console& console, const PanelixState& state, const FieldEntry& field,
                      const EarlierAnswer* earlier) {
    const std::string& line = state.screen_lines[field.row - 1];
    print_glyphs(console, line.substr(0, field.column - 1));
    set_bright_colour(console, text_colours(state));
    print_glyphs(console, line.substr(field.column - 1, field.width));
    normal(console, state);
    print_glyphs(console, line.substr(field.column - 1 + field.width));
    print_line(console, "");

    print_line(console, "Enter a field name (up to 10 characters)");
    print_text(console, "for the highlighted field starting at column");
    print_text(console, number_field(console, field.column));
    if (earlier)
        print_text(console, "(DEFAULT=" + earlier->name + ")");
    print_text(console, ": ");
}

// Asks for one field name: empty for Enter, else a dBASE name; a comma
// makes the console ask again, any other name that is not a dBASE name
// beeps, says what a name is and asks the whole prompt again. Blanks
// around it are dropped.
std::string read_field_name(Console& console, const PanelixState& state, const FieldEntry& field,
                            const EarlierAnswer* earlier) {
    for (;;) {
        show_name_prompt(console, state, field, earlier);
        std::string name = input_line(console, "", {ItemKind::text}, true).front().text;
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty() || is_field_name(name))
            return name;
        beep(console);
        print_line(console, field_name_rule);
    }
}

// " (Y/N)? ", or with an earlier answer " (Y/N, DEFAULT=Y)? ".
std::string yes_no_prompt(std::optional<bool> earlier) {
    if (!earlier)
        return " (Y/N)? ";
    return std::string(" (Y/N, DEFAULT=") + (*earlier ? "Y" : "N") + ")? ";
}

// Whether a key answers yes; Enter takes the earlier answer when there is
// one, else it means enter_means.
bool answers_yes(const std::string& key, std::optional<bool> earlier, bool enter_means) {
    if (is_key(key, enter_key))
        return earlier.value_or(enter_means);
    return key == "Y" || key == "y";
}

// Asks the name, DISPLAY only and initialisation of field number; answers
// of an earlier run for the field's row and column are the defaults.
void ask_about_field(Console& console, PanelixState& state, int number, int command_file) {
    FieldEntry& field = state.generator.field_table[number - 1];
    const EarlierAnswer* earlier = earlier_answer_at(state.generator, field.row, field.column);
    print_text(console, "Line");
    print_text(console, number_field(console, field.row));
    print_line(console, "of your screen was entered as follows:");
    print_line(console, "");
    field.name = read_field_name(console, state, field, earlier);
    if (field.name.empty()) {
        field.name = earlier ? earlier->name : "V" + std::to_string(number);
        print_text(console, "Default field name of ");
        print_text(console, field.name);
        print_line(console, " was entered for this field.");
    } else {
        print_text(console, "Field name of ");
        set_bright_colour(console, text_colours(state));
        print_text(console, field.name);
        normal(console, state);
        print_line(console, " has been entered for this field.");
    }

    const std::optional<bool> earlier_display_only =
        earlier ? std::optional<bool>(earlier->display_only) : std::nullopt;
    print_text(console, "Will this be a DISPLAY only field" + yes_no_prompt(earlier_display_only));
    if (answers_yes(wait_for_key(console), earlier_display_only, false)) {
        print_line(console, "Yes.");
        field.say_get = "SAY";
    } else {
        print_line(console, "No.");
        field.say_get = "GET";
    }

    const std::optional<bool> earlier_initialised = earlier ? earlier->initialised : std::nullopt;
    print_text(console, "Initialize this field to spaces" + yes_no_prompt(earlier_initialised));
    if (answers_yes(wait_for_key(console), earlier_initialised, true)) {
        print_line(console, "Field initialized!");
        write_line(console, command_file,
                   "STORE \"" + std::string(field.width, ' ') + "\" TO " + field.name);
    } else {
        print_line(console, "No.");
        // A SAY of a variable that does not exist stops the generated
        // program, so the program that shows the screen must fill it first.
        if (field.say_get == "SAY")
            print_line(console, field.name + " must hold a value before the screen is shown");
    }

    print_line(console, "");
    print_line(console, std::string(80, static_cast<char>(205)));
    print_line(console, "");
}

// Waits for Enter (the default code) or 1-5 and returns the code chosen;
// other keys beep. The key itself is echoed.
int ask_colour_code(Console& console, const std::string& statement_kind, int offered_code,
                    bool& typed) {
    print_text(console,
               "What COLOR CODE do you want to use for " + statement_kind + " statements ");
    print_text(console, "(DEFAULT=");
    print_text(console, number_field(console, offered_code));
    print_text(console, ")?  ");
    std::string key;
    int code = 0;
    while (code == 0) {
        key = wait_for_key(console);
        if (is_key(key, enter_key))
            code = offered_code;
        else if (key.size() == 1 && key[0] >= '1' && key[0] <= '5')
            code = key[0] - '0';
        else
            beep(console);
    }
    typed = !is_key(key, enter_key);
    print_line(console, key);
    print_line(console, "");
    print_line(console, "");
    return code;
}

// The code 1-5 whose colour number an earlier run wrote for the row, or the
// running default when there is none on this display.
int offered_code(const GeneratorState& generator, const std::optional<RowColours>& earlier,
                 bool say, int running_default) {
    if (!earlier)
        return running_default;
    const std::string& number = say ? earlier->say : earlier->get;
    for (std::size_t code = 0; code < generator.colour_numbers.size(); ++code) {
        if (generator.colour_numbers[code] == number)
            return static_cast<int>(code) + 1;
    }
    return running_default;
}

} // namespace

// The teletype dialogue over every field, then the generator banner.
void run_field_dialogue(Console& console, PanelixState& state, int command_file) {
    const int field_count = static_cast<int>(state.generator.field_table.size());
    if (field_count == 0)
        return;
    clear_screen(console);
    for (int number = 1; number <= field_count; ++number)
        ask_about_field(console, state, number, command_file);
    clear_screen(console);
    show_generator_banner(console);
}

// Only y, Y, n and N answer; other keys are ignored silently.
void ask_full_screen(Console& console, PanelixState& state) {
    GeneratorState& generator = state.generator;
    generator.full_screen_mode = 0;
    bool any_marked = false;
    for (bool marked : generator.colour_marks)
        any_marked = any_marked || marked;
    if (!any_marked)
        return;
    clear_screen(console);
    locate(console, 12, 10);
    const std::optional<bool> earlier = generator.earlier_colours.full_screen;
    print_line(console, "Do you want FULL screen painting" + yes_no_prompt(earlier));
    std::string key;
    while (key != "y" && key != "Y" && key != "n" && key != "N" &&
           !(earlier && is_key(key, enter_key)))
        key = wait_for_key(console);
    const bool yes = answers_yes(key, earlier, false);
    print_line(console, is_key(key, enter_key) ? std::string(yes ? "Y" : "N") : key);
    generator.full_screen_mode = yes ? 1 : 2;
}

// Shows the row and the colour table, asks both codes, writes SET COLOR.
void run_colour_dialogue(Console& console, PanelixState& state, int row, int command_file) {
    GeneratorState& generator = state.generator;
    std::string& line = state.screen_lines[row - 1];
    line[0] = ' ';
    clear_screen(console);
    print_text(console, "Line ");
    print_text(console, number_field(console, row));
    print_line(console, "of your screen looks like this:");
    print_line(console, "");
    print_glyphs(console, line);
    print_line(console, "");
    print_line(console, "");
    print_line(console, "");
    print_line(console, "You may select a screen COLOR for the SAY and GET portions of the line.");
    print_line(console, "The following choices are available for each:");
    print_line(console, "");
    print_line(console, "");
    print_line(console, "COLOR CODE   IBM MONO DISPLAY    COLOR DISPLAY       B&W DISPLAY");
    print_line(console, std::string(69, '-'));
    print_line(console, "    1        Standard            Lt Grey on Green    Lt Grey on Black");
    print_line(console, "    2        Highlighted         Yellow on Green     White on Black");
    print_line(console, "    3        Reverse Video       Black on White      Black on White");
    print_line(console, "    4        Underlined          Blue on Green       Blue on Black");
    print_line(console, "    5        Brite Underlined    Lt Blue on Green    Lt Blue on Black");
    print_line(console, "");
    print_line(console, "");

    // An earlier run's colours of the row are offered; a code typed becomes
    // the default of later rows, Enter leaves the default as it was.
    const std::optional<RowColours>& earlier = generator.earlier_colours.rows[row - 1];
    bool typed = false;
    const int say_code = ask_colour_code(
        console, "SAY", offered_code(generator, earlier, true, generator.default_say_code), typed);
    if (typed || !earlier)
        generator.default_say_code = say_code;
    generator.say_colour[row - 1] = generator.colour_numbers[say_code - 1];
    const int get_code = ask_colour_code(
        console, "GET", offered_code(generator, earlier, false, generator.default_get_code), typed);
    if (typed || !earlier)
        generator.default_get_code = get_code;
    generator.get_colour[row - 1] = generator.colour_numbers[get_code - 1];

    clear_screen(console);
    show_generator_banner(console);
    write_line(console, command_file, set_color_line(generator, row));
}
