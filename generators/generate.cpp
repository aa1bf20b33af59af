// The generation run: turns the painted screen into the stored screen file,
// the dBASE command file and format file, with the field and colour
// dialogues in between, and offers the matching data file.
#include "generators/generate.h"

#include <string>

#include "painter/dialogs.h"
#include "painter/stored_screen.h"

namespace {

// Places of the generation run reported by the error trap.
constexpr int location_existence_test = 201;
constexpr int location_stored_screen = 202;

// Five spaces, a double-line frame row of 32 characters, four spaces.
std::string banner_row(char left, const std::string& middle, char right) {
    return std::string(5, ' ') + left + middle + right + std::string(4, ' ');
}

} // namespace

// Draws the framed "dBASE Command File Generator" box on rows 10-12.
void show_generator_banner(Console& console, const PanelixState& state) {
    (void)state;
    locate(console, std::nullopt, std::nullopt, 0);
    const std::string line(30, static_cast<char>(205));
    locate(console, 10, 21);
    print_text(console, banner_row(static_cast<char>(201), line, static_cast<char>(187)));
    locate(console, 11, 21);
    print_text(console, banner_row(static_cast<char>(186), " dBASE Command File Generator ",
                                   static_cast<char>(186)));
    locate(console, 12, 21);
    print_text(console, banner_row(static_cast<char>(200), line, static_cast<char>(188)));
}

// Runs one generation: existence test, then the stored screen file.
GenerationEnd generate_files(Console& console, PanelixState& state) {
    clear_screen(console);
    show_generator_banner(console, state);
    const std::string stored_name = state.menu_name + ".TXT";
    const std::string command_name = state.menu_name + ".PRG";
    console.error_location = location_existence_test;
    if (file_exists(console, stored_name) || file_exists(console, command_name)) {
        if (!ask_replace_files(console, state))
            return GenerationEnd::reenter;
    }
    console.error_location = location_stored_screen;
    save_stored_screen(console, state);
    return GenerationEnd::normal;
}
