// The terminal end of the console: raw mode, the alternate screen, drawing
// what changed in the grid, and decoding the bytes of keys.
#pragma once

#include "console/key_reader.h"
#include "console/tones.h"

#include <cstdint>
#include <string>
#include <termios.h>
#include <utility>
#include <vector>

struct Console;

// Whether a terminal end holds the terminal it took over; a move passes it
// on, so that exactly one end gives the terminal back.
struct TerminalHold {
    bool held = false;
    TerminalHold() = default;
    TerminalHold(TerminalHold&& other) noexcept : held(std::exchange(other.held, false)) {}
    TerminalHold& operator=(TerminalHold&& other) noexcept {
        held = std::exchange(other.held, false);
        return *this;
    }
};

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
    TerminalHold hold;     // this end took the terminal over and gives it back

    TerminalEnd() = default;
    // Gives a terminal still held back (without a last screen).
    ~TerminalEnd();
    TerminalEnd(TerminalEnd&&) = default;
    TerminalEnd& operator=(TerminalEnd&&) = default;
};

// The terminal end's parts of read_key and of the tones; the public
// functions of console.h dispatch to them.
std::string terminal_read_key(Console& console);
void terminal_tone(Console& console, int ticks);
void terminal_pause(Console& console, double seconds);
void draw_changes(Console& console);

// Throws EndRequested when a signal has asked the program to end.
void throw_if_end_requested();
