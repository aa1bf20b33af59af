// The PC text console: a 25 x 80 grid of code page 437 cells with a cursor,
// colours, keys, tones, the clock, numbers as text and numbered run-time
// errors. The grid is the only truth; the terminal end only shows it, the
// script end lets tests drive a whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/run_error.h"
#include "console/terminal.h"

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
};

enum class Adapter { monochrome, colour };

// A tone that was sounded: frequency in Hz and duration in clock ticks.
struct Tone {
    int frequency = 0;
    int ticks = 0;
};

// The scripted end: keys come from a list, the clock moves on by a fixed
// step at every reading, tones are recorded.
struct ScriptEnd {
    std::vector<std::string> keys;
    std::size_t next_key = 0;
    double clock_seconds = 12 * 3600.0; // seconds since 01-01-2027 00:00:00
    double clock_step = 0.25;
    std::vector<Tone> tones;
    std::optional<int> tmux_escape_time_ms; // the tmux the run plays to be in; none: no tmux
};

struct Console {
    std::array<std::array<Cell, screen_cols>, screen_rows> grid{};
    int row = 1; // cursor, 1-based
    int col = 1;
    bool cursor_visible = true;
    int mouse_row = 0; // the cell of the last mouse click
    int mouse_col = 0;
    int fg = 7; // last set_color values
    int bg = 0;
    Adapter adapter = Adapter::colour;
    bool colour_present = true; // whether the emulated machine has a colour adapter
    bool colour_burst = true;
    std::uint8_t equipment_byte = 0x20;          // BIOS equipment byte at 0000:0410
    std::array<std::uint8_t, 2> mono_memory{};   // first bytes of segment B000
    std::array<std::uint8_t, 2> colour_memory{}; // first bytes of segment B800
    int error_location = 0; // the program step now running, carried by RunError
    bool scripted = true;
    ScriptEnd script;
    TerminalEnd terminal;
    OpenFiles files;

    // Moved, never copied: the terminal end that took the terminal over
    // gives it back once, and each open file has one holder.
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    Console(Console&&) = default;
    Console& operator=(Console&&) = default;
};

// The ends of the console.
// Fits out the emulated machine: a monochrome adapter always, a colour one
// when colour_present, the active adapter and the BIOS equipment byte to match.
void set_up_machine(Console& console, bool colour_present);
Console scripted_console(const std::vector<std::string>& key_names, bool colour_adapter = true);
// Takes over the terminal; throws TerminalUnfit without one that can place
// the cursor, before anything is sent to it.
Console terminal_console();
// The terminal console for a program's main; without a terminal it can use,
// "<program>: <why>" on standard error and nothing.
std::optional<Console> terminal_console_for(const char* program);
// Closes every file and gives the terminal back with the last screen printed
// on it; a second call does nothing more. A console that goes without it
// still gives the terminal back.
void release_console(Console& console);
// After EndRequested and release_console: ends the process with the signal's status.
[[noreturn]] void end_with_signal(int signal_number);

// Turns key names such as "Y", "CUST", "{Enter}", "{F10}", "{Alt-E}" into keys:
// text outside braces is one key per character.
std::vector<std::string> script_keys(const std::vector<std::string>& key_names);

// Screen.
void clear_screen(Console& console);
void locate(Console& console, std::optional<int> row, std::optional<int> col,
            std::optional<int> cursor_on = std::nullopt);
void set_color(Console& console, int fg, int bg);
void set_color(Console& console, int fg);
void print_text(Console& console, const std::string& text);
void print_line(Console& console, const std::string& text);
// print_text without the control codes: every byte is shown as its glyph.
void print_glyphs(Console& console, const std::string& text);
void print_number(Console& console, double value);
void next_print_zone(Console& console);
int cursor_row(const Console& console);
int cursor_col(const Console& console);
Cell read_cell(const Console& console, int row, int col);
void write_cell(Console& console, int row, int col, std::uint8_t ch, std::uint8_t attr);
// Shows the grid on the terminal now, for screens that stay up without a
// key wait (the start banner); a scripted run has nothing to show.
void show_screen(Console& console);
void beep(Console& console);
void sound(Console& console, int frequency, int ticks);
// The text of one grid row (80 bytes), for tests and for readers of the screen.
std::string row_text(const Console& console, int row);
// What the screen shows, as UTF-8 lines down to the last row that holds
// anything: printed after the terminal is given back, so that a program's
// last words stay in view.
std::string screen_text(const Console& console);

// Display adapter control used by start-up.
std::uint8_t peek(const Console& console, std::uint16_t segment, std::uint16_t offset);
void poke(Console& console, std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void set_adapter(Console& console, Adapter adapter);
void set_text_mode(Console& console, bool colour_burst);
void set_cursor_shape(Console& console, int start_line, int end_line);
void set_border(Console& console, int colour);

// Keyboard. A key is "", one character, or the character 0 and a scan code.
std::string read_key(Console& console);
// Has the terminal report left clicks as the key scan::mouse_click, where
// its TERM says it can; until the terminal is given back.
void use_mouse(Console& console);
std::string extended_key(int scan_code);

enum class ItemKind { text, single, integer };
struct InputItem {
    std::string text; // the item as typed, leading blanks skipped
    float number = 0; // the value of a numeric item
};
std::vector<InputItem> input_line(Console& console, const std::string& prompt,
                                  const std::vector<ItemKind>& items,
                                  bool no_question_mark = false);

// Numbers as text, as a single-precision value prints.
std::string number_text(const Console& console, double value);
std::string number_field(const Console& console, double value);
long long round_to_integer(double value); // halves away from zero

// Clock.
std::string time_text(Console& console); // "hh:mm:ss"
std::string date_text(Console& console); // "mm-dd-yyyy"
// Waits without reading keys: the terminal end shows what changed and
// sleeps, the script end moves its clock on at once.
void sleep_seconds(Console& console, double seconds);
