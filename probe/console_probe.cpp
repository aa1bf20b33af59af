// The console check program: draws every colour and every glyph, and shows
// each key as the programs see it, so that a terminal's keys and colours can
// be checked by eye or from a tmux test. Esc pressed twice ends it.
#include "console/console.h"
#include "console/key_names.h"

#include <cstdio>
#include <optional>

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The colour chart: foregrounds 0-15 on each background, then blinking ones.
void draw_colours(Console& console) {
    locate(console, 3, 1);
    set_color(console, 7, 0);
    print_text(console, "Colours: foreground 0-F across, background 0-7 down, blinking last");
    for (int bg = 0; bg <= 8; ++bg) {
        locate(console, 4 + bg, 1);
        set_color(console, 7, 0);
        print_text(console, bg < 8 ? std::string("bg ") + hex_digits[bg] + " " : "blink");
        for (int fg = 0; fg < 16; ++fg) {
            set_color(console, bg < 8 ? fg : fg + 16, bg < 8 ? bg : 0);
            print_text(console, std::string(" F") + hex_digits[fg] + " ");
        }
    }
}

// The 256 glyphs of code page 437, 32 to a row.
void draw_glyphs(Console& console) {
    set_color(console, 7, 0);
    locate(console, 14, 1);
    print_text(console, "Glyphs 0-255:");
    for (int code = 0; code < 256; ++code) {
        const int row = 15 + code / 32;
        const int col = 8 + code % 32 * 2;
        if (code % 32 == 0) {
            char label[8];
            std::snprintf(label, sizeof label, "%3d:", code);
            locate(console, row, 1);
            print_text(console, label);
        }
        write_cell(console, row, col, static_cast<std::uint8_t>(code), 7);
    }
}

// Shows the last key, its codes and the keys before it.
void show_key(Console& console, const std::string& key, std::string& history) {
    std::string codes;
    for (char byte : key) {
        codes += ' ';
        codes += std::to_string(static_cast<unsigned char>(byte));
    }
    const std::string name = name_of_key(key);
    std::string line = "Last key: " + name + "   codes:" + codes;
    if (scan_code_of(key) == scan::mouse_click) {
        line += "   cell " + std::to_string(console.mouse_row) + "," +
                std::to_string(console.mouse_col);
    }
    line.resize(80, ' ');
    set_color(console, 15, 0);
    locate(console, 23, 1);
    print_text(console, line);
    history += name + " ";
    if (history.size() > 73) {
        history.erase(0, history.size() - 73);
    }
    std::string keys_line = "Keys: " + history;
    keys_line.resize(79, ' ');
    set_color(console, 7, 0);
    locate(console, 24, 1);
    print_text(console, keys_line);
}

// Draws the screen and shows keys until Esc comes twice in a row.
void run_probe(Console& console) {
    set_color(console, 7, 0);
    clear_screen(console);
    print_text(console, "console_probe: press keys to see them as the programs do.");
    draw_colours(console);
    draw_glyphs(console);
    set_color(console, 0, 7);
    locate(console, 25, 1);
    print_text(console, " Esc twice ends the probe.  Ctrl-C is key 3 here. ");
    locate(console, 23, 1, 1);
    use_mouse(console);
    std::string history;
    std::string previous;
    for (;;) {
        const std::string key = read_key(console);
        if (key.empty()) {
            continue;
        }
        if (key == "\x1b" && previous == "\x1b") {
            return;
        }
        show_key(console, key, history);
        locate(console, 23, 1);
        previous = key;
    }
}

} // namespace

// Takes over the terminal, runs the probe, gives the terminal back.
int main() {
    std::optional<Console> terminal = terminal_console_for("console_probe");
    if (!terminal) {
        return 1;
    }
    Console& console = *terminal;
    try {
        run_probe(console);
    } catch (const EndRequested& end) {
        release_console(console);
        end_with_signal(end.signal_number);
    }
    release_console(console);
    return 0;
}
