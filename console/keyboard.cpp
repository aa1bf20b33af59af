// Keys: the script end's key lists, read_key for both ends, and the
// prompted line entry with its items.
#include "console/console.h"
#include "console/key_names.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

// Turns key names into keys: "{Name}" is a named key, other text one key
// per character.
std::vector<std::string> script_keys(const std::vector<std::string>& key_names) {
    std::vector<std::string> keys;
    for (const std::string& text : key_names) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] != '{' || text.size() - at < 3) {
                keys.emplace_back(1, text[at]);
                continue;
            }
            const std::size_t close = text.find('}', at + 2);
            if (close == std::string::npos) {
                throw std::invalid_argument("no closing brace in key name: " + text);
            }
            const std::string name = text.substr(at + 1, close - at - 1);
            std::string key = key_for_name(name);
            if (key.empty()) {
                throw std::invalid_argument("unknown key name: {" + name + "}");
            }
            keys.push_back(key);
            at = close;
        }
    }
    return keys;
}

namespace {

// The next key as either end has it: a click still carries its cell.
std::string next_key_of_end(Console& console) {
    if (!console.scripted) {
        return terminal_read_key(console);
    }
    ScriptEnd& script = console.script;
    if (script.next_key >= script.keys.size()) {
        throw ScriptExhausted();
    }
    return script.keys[script.next_key++];
}

} // namespace

// The next key: from the script at once, or from the terminal after at
// most a short wait. A click's cell goes to mouse_row and mouse_col, so
// that the key itself is an extended key like any other.
std::string read_key(Console& console) {
    std::string key = next_key_of_end(console);
    if (key.size() == 4 && scan_code_of(key.substr(0, 2)) == scan::mouse_click) {
        console.mouse_row = static_cast<unsigned char>(key[2]);
        console.mouse_col = static_cast<unsigned char>(key[3]);
        key.resize(2);
    }
    return key;
}

// The key string of an extended key: the character 0 and the scan code.
std::string extended_key(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

namespace {

constexpr std::size_t longest_line = 255;

// Reads one typed line with echo and Backspace; Enter ends it and moves
// the cursor to the start of the next line.
std::string read_typed_line(Console& console) {
    std::string line;
    // As on the PC, the cursor shows while a line is typed, even where the
    // program had hidden it; it is hidden again however the line ends, an
    // end request or a run out of keys too.
    struct CursorShown {
        Console& console;
        bool was_visible;
        ~CursorShown() { console.cursor_visible = was_visible; }
    } cursor_shown{console, console.cursor_visible};
    console.cursor_visible = true;
    for (;;) {
        const std::string key = read_key(console);
        if (key.size() != 1) {
            continue;
        }
        const auto ch = static_cast<unsigned char>(key[0]);
        if (ch == '\r') {
            print_line(console, "");
            return line;
        }
        if (ch == '\b') {
            if (line.empty()) {
                continue;
            }
            line.pop_back();
            if (console.col > 1) {
                --console.col;
            } else if (console.row > 1) {
                --console.row;
                console.col = screen_cols;
            }
            const Cell blank{' ', read_cell(console, console.row, console.col).attr};
            console.grid[console.row - 1][console.col - 1] = blank;
        } else if (ch >= ' ' && ch != 127) {
            if (line.size() >= longest_line) {
                beep(console);
                continue;
            }
            line += static_cast<char>(ch);
            print_text(console, key);
        }
    }
}

// Splits a line at its commas.
std::vector<std::string> split_items(const std::string& line) {
    std::vector<std::string> items(1);
    for (char ch : line) {
        if (ch == ',') {
            items.emplace_back();
        } else {
            items.back() += ch;
        }
    }
    return items;
}

// Whether the text is a number: sign, digits, point, exponent (E or D);
// blanks after it are allowed, an empty item is zero.
bool parse_number(const std::string& text, double& value) {
    if (text.find_first_not_of(' ') == std::string::npos) {
        value = 0;
        return true;
    }
    std::size_t at = 0;
    std::string cleaned;
    auto take_digits = [&] {
        std::size_t count = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            cleaned += text[at++];
            ++count;
        }
        return count;
    };
    auto next_is = [&](std::string_view choices) {
        return at < text.size() &&
               choices.find(static_cast<char>(
                   std::toupper(static_cast<unsigned char>(text[at])))) != std::string_view::npos;
    };
    if (next_is("+-")) {
        cleaned += text[at++];
    }
    std::size_t mantissa_digits = take_digits();
    if (next_is(".")) {
        cleaned += text[at++];
        mantissa_digits += take_digits();
    }
    if (mantissa_digits == 0) {
        return false;
    }
    if (next_is("ED")) {
        cleaned += 'e';
        ++at;
        if (next_is("+-")) {
            cleaned += text[at++];
        }
        if (take_digits() == 0) {
            return false;
        }
    }
    if (text.find_first_not_of(' ', at) != std::string::npos) {
        return false;
    }
    value = std::strtod(cleaned.c_str(), nullptr);
    return true;
}

enum class ItemCheck { good, not_a_number, overflow };

// Fills an item from its typed text.
ItemCheck read_item(const std::string& typed, ItemKind kind, InputItem& item) {
    item.text = typed.substr(std::min(typed.find_first_not_of(' '), typed.size()));
    if (kind == ItemKind::text) {
        return ItemCheck::good;
    }
    double value = 0;
    if (!parse_number(item.text, value)) {
        return ItemCheck::not_a_number;
    }
    if (kind == ItemKind::integer) {
        if (std::fabs(value) > 40000 || round_to_integer(value) < -32768 ||
            round_to_integer(value) > 32767) {
            return ItemCheck::overflow;
        }
        value = static_cast<double>(round_to_integer(value));
    } else if (!std::isfinite(static_cast<float>(value))) {
        return ItemCheck::overflow;
    }
    item.number = static_cast<float>(value);
    return ItemCheck::good;
}

} // namespace

// Prompts and reads a line of comma-separated items, asking again until
// the line holds the right items.
std::vector<InputItem> input_line(Console& console, const std::string& prompt,
                                  const std::vector<ItemKind>& items, bool no_question_mark) {
    for (;;) {
        print_text(console, no_question_mark ? prompt : prompt + "? ");
        const std::vector<std::string> typed = split_items(read_typed_line(console));
        std::vector<InputItem> result(items.size());
        ItemCheck check = typed.size() == items.size() ? ItemCheck::good : ItemCheck::not_a_number;
        for (std::size_t n = 0; n < items.size() && check == ItemCheck::good; ++n) {
            check = read_item(typed[n], items[n], result[n]);
        }
        if (check == ItemCheck::good) {
            return result;
        }
        if (check == ItemCheck::overflow) {
            print_line(console, "Overflow");
        }
        print_line(console, "?Redo from start");
    }
}
