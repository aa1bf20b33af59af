// Row and block commands of the painting editor. The cursor cell at the key
// is the first position; the user moves to the second and presses Enter.
// Row 25 shows the command's prompt meanwhile and the status line after.

#include "painter/block_commands.h"

#include <string>

#include "code_page/box_glyphs.h"
#include "console/scan_codes.h"
#include "painter/editor.h"
#include "screens/dialogs.h"

namespace {

// The code page 437 characters of one kind of frame.
struct FrameChars {
    unsigned char top_left;
    unsigned char top_right;
    unsigned char bottom_left;
    unsigned char bottom_right;
    unsigned char side;
    unsigned char top_bottom;
};

constexpr FrameChars single_frame{box::single_top_left,    box::single_top_right,
                                  box::single_bottom_left, box::single_bottom_right,
                                  box::single_vertical,    box::single_horizontal};
constexpr FrameChars double_frame{box::double_top_left,    box::double_top_right,
                                  box::double_bottom_left, box::double_bottom_right,
                                  box::double_vertical,    box::double_horizontal};

// The row 25 prompt of a command key.
std::string prompt_for(int scan_code) {
    switch (scan_code) {
    case scan::alt_c:
        return "     MOVE CURSOR TO COPY DESTINATION LINE.  THEN PRESS RETURN.       ";
    case scan::alt_m:
        return "     MOVE CURSOR TO MOVE DESTINATION LINE.  THEN PRESS RETURN.       ";
    case scan::alt_s:
        return "     MOVE CURSOR TO LINE TO BE SWAPPED. THEN PRESS RETURN.           ";
    default:
        return "    MOVE CURSOR TO BOTTOM RIGHT CORNER. THEN PRESS RETURN.           ";
    }
}

// Blanks the prompt and puts the status line back on row 25.
void restore_row_25(Console& console, const PanelixState& state) {
    locate(console, 25, 1, 0);
    print_text(console, std::string(75, ' '));
    draw_status_line(console, state);
}

// Lets the user pick a row with Up and Down in the start column until Enter,
// or with a click on it; returns the row picked.
int pick_destination_row(Console& console, int start_col) {
    for (;;) {
        const std::string key = wait_for_key(console);
        if (is_key(key, enter_key)) {
            return cursor_row(console);
        }
        const int scan = scan_code_of(key);
        if (scan == scan::mouse_click) {
            if (console.mouse_row > work_rows) {
                beep(console);
                continue;
            }
            locate(console, console.mouse_row, start_col);
            return console.mouse_row;
        }
        if (scan == scan::up) {
            if (cursor_row(console) == 1) {
                beep(console);
            } else {
                locate(console, cursor_row(console) - 1, start_col);
            }
        } else if (scan == scan::down) {
            if (cursor_row(console) == work_rows) {
                beep(console);
            } else {
                locate(console, cursor_row(console) + 1, start_col);
            }
        }
    }
}

// Copy, move or swap the start row with a row the user picks.
void run_row_command(Console& console, PanelixState& state, int scan_code, int start_row,
                     int start_col) {
    set_bright_colour(console, text_colours(state));
    draw_row(console, state, start_row, 0);
    set_color(console, state.text_fg, state.text_bg);
    locate(console, start_row, start_col, 1);

    const int dest = pick_destination_row(console, start_col);
    auto& lines = state.screen_lines;
    std::string& source = lines[start_row - 1];
    std::string& destination = lines[dest - 1];
    if (scan_code == scan::alt_s) {
        source.swap(destination);
    } else if (dest != start_row) {
        destination = source;
        // A move leaves its old row blank; moving a row onto itself keeps it.
        if (scan_code == scan::alt_m) {
            source = std::string(work_cols, ' ');
        }
    }
    draw_row(console, state, dest, 0);
    draw_row(console, state, start_row, 0);

    restore_row_25(console, state);
    locate(console, dest, start_col, 1);
}

// Lets the user move the bottom-right corner with the cursor keys, never above
// or left of the start cell, until Enter; or click on the corner.
void pick_corner(Console& console, int start_row, int start_col) {
    for (;;) {
        const std::string key = wait_for_key(console);
        if (is_key(key, enter_key)) {
            return;
        }
        const int row = cursor_row(console);
        const int col = cursor_col(console);
        switch (scan_code_of(key)) {
        case scan::down:
            if (row == work_rows) {
                beep(console);
            } else {
                locate(console, row + 1, col);
            }
            break;
        case scan::up:
            if (row <= start_row) {
                beep(console);
            } else {
                locate(console, row - 1, col);
            }
            break;
        case scan::right:
            if (col == work_cols) {
                beep(console);
            } else {
                locate(console, row, col + 1);
            }
            break;
        case scan::left:
            if (col <= start_col) {
                beep(console);
            } else {
                locate(console, row, col - 1);
            }
            break;
        case scan::mouse_click:
            if (console.mouse_row < start_row || console.mouse_row > work_rows ||
                console.mouse_col < start_col) {
                beep(console); // where the cursor keys cannot go either
                break;
            }
            locate(console, console.mouse_row, console.mouse_col);
            return;
        default:
            break;
        }
    }
}

// Draws a single or double frame from the start cell to a corner the user picks.
void run_box_command(Console& console, PanelixState& state, int scan_code, int start_row,
                     int start_col) {
    locate(console, start_row, start_col, 1);
    pick_corner(console, start_row, start_col);
    const int corner_row = cursor_row(console);
    const int corner_col = cursor_col(console);

    restore_row_25(console, state);
    locate(console, corner_row, corner_col, 1);
    if (corner_row - start_row < 2 || corner_col - start_col < 2) {
        beep(console);
        return;
    }

    const FrameChars& frame = scan_code == scan::ctrl_f(9) ? single_frame : double_frame;
    // Cell (r, c) of the painted screen, both 1-based.
    auto cell = [&state](int r, int c) -> char& { return state.screen_lines[r - 1][c - 1]; };
    cell(start_row, start_col) = frame.top_left;
    cell(start_row, corner_col) = frame.top_right;
    cell(corner_row, start_col) = frame.bottom_left;
    cell(corner_row, corner_col) = frame.bottom_right;
    for (int r = start_row + 1; r < corner_row; ++r) {
        cell(r, start_col) = frame.side;
        cell(r, corner_col) = frame.side;
    }
    for (int c = start_col + 1; c < corner_col; ++c) {
        cell(start_row, c) = frame.top_bottom;
        cell(corner_row, c) = frame.top_bottom;
    }

    for (int r = start_row; r <= corner_row; ++r) {
        draw_row(console, state, r, 0);
    }
    locate(console, corner_row, corner_col, 1);
}

} // namespace

void run_block_command(Console& console, PanelixState& state, int scan_code) {
    const int start_row = cursor_row(console);
    const int start_col = cursor_col(console);
    const bool box = scan_code == scan::ctrl_f(9) || scan_code == scan::ctrl_f(10);
    // A frame needs three rows and row 23 is the last painted one.
    if (box && start_row >= work_rows - 1) {
        beep(console);
        return;
    }

    locate(console, 25, 1, 0);
    set_bright_colour(console, text_colours(state));
    print_text(console, prompt_for(scan_code));

    if (box) {
        run_box_command(console, state, scan_code, start_row, start_col);
    } else {
        run_row_command(console, state, scan_code, start_row, start_col);
    }
}
