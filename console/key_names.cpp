// The table of key names and their key strings, used by the script end to
// read key lists and by the console probe to show keys.
#include "console/key_names.h"

#include "console/console.h"

#include <cctype>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Every named key, the first name of a key being the one it is shown as.
const std::vector<std::pair<std::string, std::string>>& name_table() {
    // Built once, on the first call, and then shared by both lookups, which search it from the
    // top.
    static const std::vector<std::pair<std::string, std::string>> table = [] {
        // These entries must stay ahead of the generated ones. Ctrl-H, Ctrl-I and Ctrl-M below
        // repeat the bytes 8, 9 and 13, and name_of_key takes the first match, so those keys show
        // as {Backspace}, {Tab} and {Enter}.
        std::vector<std::pair<std::string, std::string>> names = {
            {"Enter", "\r"},
            {"Esc", "\x1b"},
            {"Backspace", "\b"},
            {"Tab", "\t"},
            {"Space", " "},
            {"Shift-Tab", extended_key(scan::shift_tab)},
            {"Click", extended_key(scan::mouse_click)},
            {"Home", extended_key(scan::home)},
            {"Up", extended_key(scan::up)},
            {"PgUp", extended_key(scan::page_up)},
            {"Left", extended_key(scan::left)},
            {"Right", extended_key(scan::right)},
            {"End", extended_key(scan::end)},
            {"Down", extended_key(scan::down)},
            {"PgDn", extended_key(scan::page_down)},
            {"Ins", extended_key(scan::ins)},
            {"Del", extended_key(scan::del)},
            {"Ctrl-Left", extended_key(scan::ctrl_left)},
            {"Ctrl-Right", extended_key(scan::ctrl_right)},
            {"Ctrl-End", extended_key(scan::ctrl_end)},
            {"Ctrl-PgDn", extended_key(scan::ctrl_page_down)},
            {"Ctrl-Home", extended_key(scan::ctrl_home)},
            {"Ctrl-PgUp", extended_key(scan::ctrl_page_up)},
            {"Ctrl-Up", extended_key(scan::ctrl_up)},
            {"Ctrl-Down", extended_key(scan::ctrl_down)},
            {"Ctrl-Ins", extended_key(scan::ctrl_ins)},
            {"Ctrl-Del", extended_key(scan::ctrl_del)},
            {"Alt-Home", extended_key(scan::alt_home)},
            {"Alt-Up", extended_key(scan::alt_up)},
            {"Alt-PgUp", extended_key(scan::alt_page_up)},
            {"Alt-Left", extended_key(scan::alt_left)},
            {"Alt-Right", extended_key(scan::alt_right)},
            {"Alt-End", extended_key(scan::alt_end)},
            {"Alt-Down", extended_key(scan::alt_down)},
            {"Alt-PgDn", extended_key(scan::alt_page_down)},
            {"Alt-Ins", extended_key(scan::alt_ins)},
            {"Alt-Del", extended_key(scan::alt_del)},
            {"F11", extended_key(scan::f11)},
            {"F12", extended_key(scan::f12)},
            {"Shift-F11", extended_key(scan::shift_f11)},
            {"Shift-F12", extended_key(scan::shift_f12)},
            {"Ctrl-F11", extended_key(scan::ctrl_f11)},
            {"Ctrl-F12", extended_key(scan::ctrl_f12)},
            {"Alt-F11", extended_key(scan::alt_f11)},
            {"Alt-F12", extended_key(scan::alt_f12)},
        };
        // F1 to F10 have consecutive codes in each group, so F10 is 59 + 9 = 68. F11 and F12 start
        // again at 133 and are therefore listed by hand above.
        for (int n = 0; n < 10; ++n) {
            const std::string number = std::to_string(n + 1);
            names.emplace_back("F" + number, extended_key(scan::f1 + n));
            names.emplace_back("Shift-F" + number, extended_key(scan::shift_f1 + n));
            names.emplace_back("Ctrl-F" + number, extended_key(scan::ctrl_f1 + n));
            names.emplace_back("Alt-F" + number, extended_key(scan::alt_f1 + n));
            // The digit 0 comes last in the row: n = 9 gives the name Alt-0 and the code 120 + 9 =
            // 129.
            names.emplace_back("Alt-" + std::to_string((n + 1) % 10),
                               extended_key(scan::alt_digit1 + n));
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            names.emplace_back(std::string("Alt-") + letter,
                               extended_key(letter_scan_code(letter)));
            // Ctrl with a letter is a single control byte, 1 for A to 26 for Z, not an extended
            // key.
            names.emplace_back(std::string("Ctrl-") + letter,
                               std::string(1, static_cast<char>(letter - 'A' + 1)));
        }
        return names;
    }();
    return table;
}

// A click as the decoder makes it, from "row,column" of the grid; "" when
// the cell is outside it.
std::string click_key_for_name(const std::string& cell) {
    int row = 0;
    int col = 0;
    char comma = 0;
    std::istringstream in(cell);
    // The end-of-input test refuses anything after the column, so "5,10x" and even "5,10 " fail,
    // while blanks before a number are skipped.
    if (!(in >> row >> comma >> col) || comma != ',' || !in.eof()) {
        return "";
    }
    return click_key(row, col);
}

} // namespace

// The click key and the cell's row and column as two bytes.
std::string click_key(int row, int col) {
    // Rows and columns count from 1. Checking before the casts below keeps a number too large for
    // a byte from wrapping round to another cell.
    if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) {
        return "";
    }
    // Row 5, column 10 becomes the four bytes 0, 240, 5, 10. read_key knows a click by that length
    // and its first two bytes.
    return extended_key(scan::mouse_click) + static_cast<char>(row) + static_cast<char>(col);
}

// The key string of a name, or "".
std::string key_for_name(const std::string& name) {
    // The blank is part of the test: plain "Click" goes to the table and yields the two-byte key
    // without a cell.
    if (name.starts_with("Click ")) {
        return click_key_for_name(name.substr(6));
    }
    // Names must match exactly, case included.
    for (const auto& [known_name, key] : name_table()) {
        if (known_name == name) {
            return key;
        }
    }
    // No key is an empty string, so script_keys can take "" as an unknown name and throw.
    return "";
}

// The scan code of a letter key, 0 when the character is not a letter.
int letter_scan_code(char letter) {
    // Both cases give one code: 'e' and 'E' are third in the row that starts at 16, hence 18.
    return scan::alt_letter(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

// How a key is shown.
std::string name_of_key(const std::string& key) {
    // Compared as unsigned, so bytes from 128 up also show as themselves. A space goes on to the
    // table and shows as {Space}.
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) > ' ') {
        return key;
    }
    for (const auto& [name, known_key] : name_table()) {
        if (known_key == key) {
            return "{" + name + "}";
        }
    }
    // Alt-Enter, which has no table entry, shows as {0,28}. key_for_name does not read this form
    // back.
    if (key.size() == 2) {
        return "{0," + std::to_string(static_cast<unsigned char>(key[1])) + "}";
    }
    // Left here are byte 0 and 28 to 31, since the table names 1 to 27 and the space.
    if (key.size() == 1) {
        return "{Ctrl-" + std::to_string(static_cast<unsigned char>(key[0])) + "}";
    }
    // An empty key, or a click that still carries its cell.
    return "{}";
}
