// The table of key names and their key strings, used by the script end to
// read key lists and by the console probe to show keys.
#include "console/key_names.h"

#include "console/console.h"

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The PC keyboard's letter keys in scan-code order: Q-P from 16, A-L from
// 30, Z-M from 44.
constexpr std::string_view letter_rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr int letter_row_starts[] = {16, 30, 44};

// Every named key, the first name of a key being the one it is shown as.
const std::vector<std::pair<std::string, std::string>>& name_table() {
    static const std::vector<std::pair<std::string, std::string>> table = [] {
        std::vector<std::pair<std::string, std::string>> names = {
            {"Enter", "\r"},
            {"Esc", "\x1b"},
            {"Backspace", "\b"},
            {"Tab", "\t"},
            {"Space", " "},
            {"Shift-Tab", extended_key(scan::shift_tab)},
            {"Home", extended_key(71)},
            {"Up", extended_key(72)},
            {"PgUp", extended_key(73)},
            {"Left", extended_key(75)},
            {"Right", extended_key(77)},
            {"End", extended_key(79)},
            {"Down", extended_key(80)},
            {"PgDn", extended_key(81)},
            {"Ins", extended_key(82)},
            {"Del", extended_key(83)},
            {"Ctrl-Left", extended_key(115)},
            {"Ctrl-Right", extended_key(116)},
            {"Ctrl-End", extended_key(117)},
            {"Ctrl-PgDn", extended_key(118)},
            {"Ctrl-Home", extended_key(119)},
            {"Ctrl-PgUp", extended_key(132)},
            {"Ctrl-Up", extended_key(141)},
            {"Ctrl-Down", extended_key(145)},
            {"Ctrl-Ins", extended_key(146)},
            {"Ctrl-Del", extended_key(147)},
            {"Alt-Home", extended_key(151)},
            {"Alt-Up", extended_key(152)},
            {"Alt-PgUp", extended_key(153)},
            {"Alt-Left", extended_key(155)},
            {"Alt-Right", extended_key(157)},
            {"Alt-End", extended_key(159)},
            {"Alt-Down", extended_key(160)},
            {"Alt-PgDn", extended_key(161)},
            {"Alt-Ins", extended_key(162)},
            {"Alt-Del", extended_key(163)},
            {"F11", extended_key(scan::f11)},
            {"F12", extended_key(scan::f12)},
            {"Shift-F11", extended_key(scan::shift_f11)},
            {"Shift-F12", extended_key(scan::shift_f12)},
            {"Ctrl-F11", extended_key(scan::ctrl_f11)},
            {"Ctrl-F12", extended_key(scan::ctrl_f12)},
            {"Alt-F11", extended_key(scan::alt_f11)},
            {"Alt-F12", extended_key(scan::alt_f12)},
        };
        for (int n = 0; n < 10; ++n) {
            const std::string number = std::to_string(n + 1);
            names.emplace_back("F" + number, extended_key(scan::f1 + n));
            names.emplace_back("Shift-F" + number, extended_key(scan::shift_f1 + n));
            names.emplace_back("Ctrl-F" + number, extended_key(scan::ctrl_f1 + n));
            names.emplace_back("Alt-F" + number, extended_key(scan::alt_f1 + n));
            names.emplace_back("Alt-" + std::to_string((n + 1) % 10),
                               extended_key(scan::alt_digit1 + n));
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            names.emplace_back(std::string("Alt-") + letter,
                               extended_key(letter_scan_code(letter)));
            names.emplace_back(std::string("Ctrl-") + letter,
                               std::string(1, static_cast<char>(letter - 'A' + 1)));
        }
        return names;
    }();
    return table;
}

} // namespace

// The key string of a name, or "".
std::string key_for_name(const std::string& name) {
    for (const auto& [known_name, key] : name_table()) {
        if (known_name == name) {
            return key;
        }
    }
    return "";
}

// The scan code of a letter key, 0 when the character is not a letter.
int letter_scan_code(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int row = 0; row < 3; ++row) {
        const auto at = letter_rows[row].find(upper);
        if (upper != '\0' && at != std::string_view::npos) {
            return letter_row_starts[row] + static_cast<int>(at);
        }
    }
    return 0;
}

// How a key is shown.
std::string name_of_key(const std::string& key) {
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) > ' ') {
        return key;
    }
    for (const auto& [name, known_key] : name_table()) {
        if (known_key == key) {
            return "{" + name + "}";
        }
    }
    if (key.size() == 2) {
        return "{0," + std::to_string(static_cast<unsigned char>(key[1])) + "}";
    }
    if (key.size() == 1) {
        return "{Ctrl-" + std::to_string(static_cast<unsigned char>(key[0])) + "}";
    }
    return "{}";
}
