// The menu loop of panelix: one pass per painted screen, from the question
// whether to load a stored screen to the question whether to paint another.
#include "painter/menu_loop.h"

#include <cctype>
#include <map>
#include <string_view>

#include "console/scan_codes.h"
#include "generators/generate.h"
#include "generators/stored_screen.h"
#include "painter/editor.h"
#include "painter/screen_rebuild.h"
#include "painter/start_up.h"
#include "painter/undo.h"
#include "screens/dialogs.h"

namespace {

// Places reported by the error trap.
constexpr int location_start_up = 100;
constexpr int location_load_stored_screen = 101;
constexpr int location_menu_questions = 102;
constexpr int location_exit = 103;

constexpr std::size_t max_menu_name = 8;

const std::string exit_banner = "Thank you for painting with Panelix.";

// Bodies of the four boxes of the loop, by row.
const std::map<int, std::string> use_stored_box = {
    {9, "        Do you wish to use a        "},
    {10, "       previously stored menu?      "},
    {14, shade_decoration()},
};
const std::map<int, std::string> store_menu_box = {
    {9, "        Do you wish to store        "},
    {10, "      your newly created menu?      "},
    {13, "     Type Y or N or ...             "},
    {14, "     Press ESC to return to menu.   "},
};
const std::map<int, std::string> another_menu_box = {
    {9, "        Do you wish to create       "},
    {10, "          another new menu?         "},
    {14, shade_decoration()},
};
const std::map<int, std::string> menu_name_box = {
    {8, "        File names for menus        "},
    {9, "    are limited to 8 characters.    "},
    {11, "      The system then will add      "},
    {12, "     appropriate file extension.    "},
    {14, "    Enter the menu name desired.    "},
    {15, "    Press ENTER key to continue.    "},
    {17, std::string(14, ' ') + std::string(8, '\xF9') + std::string(14, ' ')},
};

// Whether a character may stand in a DOS file name: a letter, a digit or
// one of $ % ' - _ @ { } ~ ! # ( ) & and the backquote.
bool is_file_name_character(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return std::isalnum(code) ||
           std::string_view("$%'-_@{}~!#()&`").find(ch) != std::string_view::npos;
}

bool is_yes(const std::string& key) {
    return key == "Y" || key == "y";
}

bool is_no(const std::string& key) {
    return key == "N" || key == "n";
}

// The question of a box with a clock: draws it and returns the key.
std::string ask_with_box(Console& console, const std::map<int, std::string>& body) {
    console.error_location = location_menu_questions;
    show_framed_box(console, 18, body);
    return wait_key_with_clock(console, 16, 25, 49);
}

// Loads a stored screen when the user wants one; Esc at the name asks
// again. Either way the painting that follows has a history of its own.
MenuStep ask_load(Console& console, PanelixState& state) {
    start_new_history(state);
    if (!state.rebuild_from.empty()) {
        const std::string path = state.rebuild_from;
        state.rebuild_from.clear();
        rebuild_screen(console, state, path);
    } else if (is_yes(ask_with_box(console, use_stored_box))) {
        const std::optional<std::string> name = ask_menu_name(console);
        if (!name)
            return MenuStep::ask_load;
        state.menu_name = *name;
        console.error_location = location_load_stored_screen;
        if (!offer_rebuild(console, state))
            load_stored_screen(console, state, state.menu_name);
    }
    clear_screen(console);
    return MenuStep::paint;
}

// Store the screen, skip it, or go back to painting with Esc.
MenuStep ask_store(Console& console, PanelixState& state) {
    std::string key = ask_with_box(console, store_menu_box);
    for (;;) {
        if (is_key(key, esc_key)) {
            clear_screen(console);
            run_editor(console, state, EditorEntry::resume);
            key = ask_with_box(console, store_menu_box);
        } else if (is_no(key)) {
            return MenuStep::ask_another;
        } else if (is_yes(key)) {
            return MenuStep::generate;
        } else {
            beep(console);
            key = wait_key_with_clock(console, 16, 25, 49);
        }
    }
}

// The name, then the generation run; Esc at the name or at the overwrite
// question asks again whether to store.
MenuStep name_and_generate(Console& console, PanelixState& state) {
    const std::optional<std::string> name = ask_menu_name(console);
    if (!name)
        return MenuStep::ask_store;
    state.menu_name = *name;
    if (generate_files(console, state) == GenerationEnd::reenter)
        return MenuStep::ask_store;
    return MenuStep::ask_another;
}

// Another menu starts blank and without a name, so that its picture asks
// for one; any key but yes or no beeps.
MenuStep ask_another(Console& console, PanelixState& state) {
    for (;;) {
        const std::string key = ask_with_box(console, another_menu_box);
        if (is_no(key))
            return MenuStep::leave;
        if (is_yes(key)) {
            state.screen_lines.fill(std::string(work_cols, ' '));
            state.menu_name.clear();
            return MenuStep::ask_load;
        }
        beep(console);
    }
}

// The exit message with the time; every file closed.
MenuStep leave(Console& console) {
    console.error_location = location_exit;
    clear_screen(console);
    print_text(console, "Panelix program (Version 3.3) terminated at ");
    print_line(console, time_text(console));
    print_line(console, exit_banner);
    close_all_files(console);
    return MenuStep::ended;
}

} // namespace

// The name box and the name typed into it.
std::optional<std::string> ask_menu_name(Console& console) {
    console.error_location = location_menu_questions;
    show_framed_box(console, 20, menu_name_box);
    locate(console, 17, 37, 1);
    return enter_menu_name(console);
}

// Runs one step of the menu loop.
MenuStep run_menu_step(Console& console, PanelixState& state, MenuStep step) {
    switch (step) {
    case MenuStep::start:
        console.error_location = location_start_up;
        warn_of_tmux_escape_time(console);
        clear_screen(console);
        select_display(console, state);
        show_start_banner(console, state.start_pause_seconds);
        start_new_run_settings(state);
        return MenuStep::ask_load;
    case MenuStep::ask_load:
        return ask_load(console, state);
    case MenuStep::paint:
        run_editor(console, state, EditorEntry::fresh);
        return MenuStep::ask_store;
    case MenuStep::ask_store:
        return ask_store(console, state);
    case MenuStep::generate:
        return name_and_generate(console, state);
    case MenuStep::ask_another:
        return ask_another(console, state);
    case MenuStep::leave:
        return leave(console);
    case MenuStep::ended:
        break;
    }
    return MenuStep::ended;
}

// Typed keys join the name, upper-cased as DOS names are, and show over the
// dots; a key that is not a file-name character, a ninth character and
// Enter on an empty name beep. Backspace puts a dot back; Enter ends the
// name, Esc gives it up.
std::optional<std::string> enter_menu_name(Console& console) {
    std::string name;
    for (;;) {
        const std::string key = wait_for_key(console);
        if (is_key(key, enter_key) && !name.empty())
            return name;
        if (is_key(key, esc_key))
            return std::nullopt;
        if (is_key(key, backspace_key)) {
            if (name.empty())
                continue;
            locate(console, std::nullopt, cursor_col(console) - 1);
            print_text(console, "\xF9");
            locate(console, std::nullopt, cursor_col(console) - 1);
            name.pop_back();
            continue;
        }
        if (key.size() != 1 || !is_file_name_character(key[0]) || name.size() == max_menu_name) {
            beep(console);
            continue;
        }
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        name += upper;
        print_text(console, std::string(1, upper));
    }
}
