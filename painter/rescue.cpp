// Keeps painted work when panelix is ended by a signal: the painted screen
// is stored as a new stored screen file RESCUEnn.TXT.
#include "painter/rescue.h"

#include "generators/stored_screen.h"
#include "screens/dialogs.h"

namespace {

constexpr int last_rescue_number = 99;

// "RESCUE" and the number in two digits.
std::string rescue_name(int number) {
    return "RESCUE" + std::string(number < 10 ? "0" : "") + std::to_string(number);
}

} // namespace

// Whether any painted row holds something other than spaces.
bool has_painted_work(const PanelixState& state) {
    for (const std::string& row : state.screen_lines) {
        if (row.find_first_not_of(' ') != std::string::npos)
            return true;
    }
    return false;
}

// Stores the painted screen under the first free rescue name.
std::optional<std::string> rescue_painted_screen(Console& console, const PanelixState& state) {
    if (!has_painted_work(state))
        return std::nullopt;
    try {
        close_all_files(console);
        for (int number = 1; number <= last_rescue_number; ++number) {
            const std::string menu_name = rescue_name(number);
            if (file_exists(console, menu_name + ".TXT"))
                continue;
            save_stored_screen(console, menu_name, state.screen_lines);
            return menu_name;
        }
    } catch (const RunError&) {
        close_all_files(console);
    }
    return std::nullopt;
}
