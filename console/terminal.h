// The terminal end of the console: raw mode, the alternate screen, drawing
// what changed in the grid, and decoding the bytes of keys.
#pragma once

#include "console/key_reader.h"
#include "console/tones.h"

#include <cstdint>
#include <string>
#include <termios.h>
#include <vector>

struct Console;

struct TerminalEnd {
    int input_fd = -1;
    int output_fd = -1;
    KeyReader keys;       // key bytes read, and the keys they made
    termios saved_mode{}; // the terminal's mode as it was found
    int width = 0;        // terminal size in cells
    int height = 0;
    bool too_small = false; // the enlarge request is showing instead of the grid
    // What the terminal shows: character | attribute << 8 per cell, empty
    // when unknown (the next drawing sends every cell).
    std::vector<std::uint16_t> shown_cells;
    int shown_row = 0; // where the terminal's cursor stands, 0 when unknown
    int shown_col = 0;
    bool shown_cursor_visible = false;
    int shown_attr = -1;  // the attribute whose colours are in effect, -1 when unknown
    int shown_style = -1; // adapter and colour burst the cells were drawn for
    // TERM names a terminal that reports the mouse; such terminals also
    // bracket what is pasted, so bracketed paste is on with this too.
    bool mouse_claimed = false;
    bool mouse_on = false; // the program asked for clicks
    ToneTimes tones;       // when the last tone rang
};

// Whether a terminal of this TERM reports mouse clicks in the SGR form.
bool terminal_reports_mouse(const char* term);

// Whether a terminal of this TERM and COLORTERM can show colours.
bool terminal_has_colour(const char* term, const char* colorterm);

// The terminal end's parts of read_key and of the tones; the public
// functions of console.h dispatch to them.
std::string terminal_read_key(Console& console);
void terminal_tone(Console& console, int ticks);
void terminal_pause(Console& console, double seconds);
void draw_changes(Console& console);

// The drawing styles of attributes: a monochrome adapter, colours, and the
// greys of the colour display with its colour burst off.
inline constexpr int mono_style = 0;
inline constexpr int colour_style = 1;
inline constexpr int grey_style = 2;

// The shortest SGR sequence that turns the attribute in effect (-1 when
// unknown) into another one, drawn in one of the styles; "" when the two
// look the same.
std::string sgr_attribute_change(int from_attr, std::uint8_t attr, int style);

// Throws EndRequested when a signal has asked the program to end.
void throw_if_end_requested();
