// The painting editor: the key loop over the 23 painted rows, the frame-line
// and repeat keys, the row operations and the instructions box.
#include "painter/editor.h"

#include <array>
#include <map>
#include <utility>

#include "code_page/box_glyphs.h"
#include "console/scan_codes.h"
#include "painter/block_commands.h"
#include "painter/picture_key.h"
#include "painter/undo.h"
#include "screens/dialogs.h"

namespace {

// Places reported by the error trap.
constexpr int location_painting = 140;
constexpr int location_block_command = 141;
constexpr int location_instructions = 142;

const std::string status_line = "   F1-INSTRUCTIONS   **********   F10-END  ";
const std::string blank_row(work_cols, ' ');

// A frame-line key: the character it places and whether it then moves down.
struct FrameKey {
    int scan_code;
    unsigned char character;
    bool moves_down;
};

constexpr std::array<FrameKey, 22> frame_keys{{
    {scan::shift_f(1), box::single_top_left, false},     // Shift-F1: single top-left corner
    {scan::shift_f(2), box::single_top_right, false},    // Shift-F2: single top-right corner
    {scan::shift_f(3), box::single_bottom_left, false},  // Shift-F3: single bottom-left corner
    {scan::shift_f(4), box::single_bottom_right, false}, // Shift-F4: single bottom-right corner
    {scan::shift_f(5), box::single_left_tee, false},     // Shift-F5: single left tee
    {scan::shift_f(6), box::single_right_tee, false},    // Shift-F6: single right tee
    {scan::shift_f(7), box::single_top_tee, false},      // Shift-F7: single top tee
    {scan::shift_f(8), box::single_bottom_tee, false},   // Shift-F8: single bottom tee
    {scan::shift_f(9), box::single_vertical, true},      // Shift-F9: single vertical bar
    {scan::shift_f(10), box::single_horizontal, false},  // Shift-F10: single horizontal bar
    {scan::ctrl_f(1), box::double_cross, false},         // Ctrl-F1: double cross
    {scan::ctrl_f(2), box::single_cross, false},         // Ctrl-F2: single cross
    {scan::alt_f(1), box::double_top_left, false},       // Alt-F1: double top-left corner
    {scan::alt_f(2), box::double_top_right, false},      // Alt-F2: double top-right corner
    {scan::alt_f(3), box::double_bottom_left, false},    // Alt-F3: double bottom-left corner
    {scan::alt_f(4), box::double_bottom_right, false},   // Alt-F4: double bottom-right corner
    {scan::alt_f(5), box::double_left_tee, false},       // Alt-F5: double left tee
    {scan::alt_f(6), box::double_right_tee, false},      // Alt-F6: double right tee
    {scan::alt_f(7), box::double_top_tee, false},        // Alt-F7: double top tee
    {scan::alt_f(8), box::double_bottom_tee, false},     // Alt-F8: double bottom tee
    {scan::alt_f(9), box::double_vertical, true},        // Alt-F9: double vertical bar
    {scan::alt_f(10), box::double_horizontal, false},    // Alt-F10: double horizontal bar
}};

// The pages of the instructions box, by row: the function keys, then the
// frame and row commands, then moving and the other keys. PgDn and PgUp
// turn the pages.
const std::array<std::map<int, std::string>, 3> instruction_pages = {{
    {
        {7, "    Esc  Field Marker               "},
        {8, "     F1  Instructions               "},
        {9, "     F2  Center Target Row          "},
        {10, "     F3  Move Target Row Up         "},
        {11, "     F4  Move Target Row Down       "},
        {12, "     F5  Roll Up from Target Row    "},
        {13, "     F6  Roll Down from Target Row  "},
        {14, "     F7  Copy Target Row Up         "},
        {15, "     F8  Copy Target Row Down       "},
        {16, "     F9  Erase Target Row           "},
        {17, "    F10  End Menu Processing        "},
        {19, "   PgDn  More Keys         (1 of 3) "},
        {20, shade_decoration()},
    },
    {
        // Code page 437 frame characters: the ones each key places.
        {7, "  Shift-F1-F8  \xda \xbf \xc0 \xd9 \xc3 \xb4 \xc2 \xc1      "},
        {8, " Shift-F9,F10  \xb3 Moving Down, \xc4     "},
        {9, "    Alt-F1-F8  \xc9 \xbb \xc8 \xbc \xcc \xb9 \xcb \xca      "},
        {10, "   Alt-F9,F10  \xba Moving Down, \xcd     "},
        {11, "   Ctrl-F1,F2  \xce, \xc5                 "},
        {12, "   Ctrl-Right  Repeat Last, Right   "},
        {13, "    Ctrl-PgDn  Repeat Last, Down    "},
        {14, "    Alt-C,M,S  Copy, Move, Swap Row "},
        {15, "  Ctrl-F9,F10  Single, Double Box   "},
        {19, "   PgDn, PgUp  More, Back  (2 of 3) "},
        {20, shade_decoration()},
    },
    {
        {7, "       Arrows  Move, Wrap at Edges  "},
        {8, "    Home, End  First, Last Cell     "},
        {9, " Enter,Ctrl-L  Start of Next Row    "},
        {10, "    Backspace  Move Left            "},
        {11, "     Ins, Del  Insert, Delete Char  "},
        {12, " Alt-I, Alt-D  Insert, Delete Row   "},
        {13, "        Alt-E  Erase Target Row     "},
        {14, " Alt-U, Alt-R  Undo, Redo           "},
        {15, " Alt-1..Alt-0  F1..F10              "},
        {16, "        Alt-P  Picture, NAME.PNG    "},
        {17, "  Mouse Click  Cursor to the Cell   "},
        {18, "        Paste  Typed at the Cursor  "},
        {19, "   PgUp  Back              (3 of 3) "},
        {20, shade_decoration()},
    },
}};

// Row r of the painted screen.
std::string& painted_row(PanelixState& state, int row) {
    return state.screen_lines[static_cast<std::size_t>(row - 1)];
}

// Draws the target row again and puts the cursor back in the target cell.
void redraw_target_row(Console& console, const PanelixState& state) {
    locate(console, std::nullopt, 1, 0);
    print_glyphs(console, state.screen_lines[static_cast<std::size_t>(state.target_row - 1)]);
    locate(console, state.target_row, state.target_col, 1);
}

// Puts ch into the target cell and shows it; the cursor moves on, or down
// for the vertical frame keys and Ctrl-PgDn.
void place(Console& console, PanelixState& state, char ch, bool repeated, bool moves_down) {
    if (!repeated)
        state.last_placed = std::string(1, ch);
    painted_row(state, state.target_row)[static_cast<std::size_t>(state.target_col - 1)] = ch;
    print_glyphs(console, std::string(1, ch));
    if (moves_down && cursor_row(console) < work_rows) {
        if (cursor_col(console) != 1)
            locate(console, cursor_row(console) + 1, cursor_col(console) - 1);
        else
            locate(console, std::nullopt, work_cols);
    }
}

// Places last_placed again, when something has been placed in this run.
void repeat_last(Console& console, PanelixState& state, bool moves_down) {
    if (!state.last_placed.empty())
        place(console, state, state.last_placed[0], true, moves_down);
}

// Moves the cursor, wrapping at the edges of the work area.
void move_cursor(Console& console, const PanelixState& state, int scan_code) {
    int row = state.target_row;
    int col = state.target_col;
    switch (scan_code) {
    case scan::up:
        row = row == 1 ? work_rows : row - 1;
        break;
    case scan::down:
        row = row == work_rows ? 1 : row + 1;
        break;
    case scan::left:
        col = col == 1 ? work_cols : col - 1;
        break;
    case scan::right:
        col = col == work_cols ? 1 : col + 1;
        break;
    case scan::home:
        row = 1;
        col = 1;
        break;
    default: // End
        row = work_rows;
        col = work_cols;
        break;
    }
    locate(console, row, col);
}

// F2: centres the text of the target row; the cursor ends in column 40.
void centre_target_row(Console& console, PanelixState& state) {
    std::string& row = painted_row(state, state.target_row);
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos) {
        beep(console);
        return;
    }
    const std::size_t last = row.find_last_not_of(' ');
    const std::size_t length = last - first + 1;
    const std::size_t pad = (work_cols - length + 1) / 2;
    std::string centred = std::string(pad, ' ') + row.substr(first, length);
    centred.resize(work_cols, ' ');
    row = centred;
    locate(console, std::nullopt, 1);
    print_glyphs(console, row);
    locate(console, state.target_row, 40);
}

// F3 to F9: moves, rolls, copies or erases rows around the target row.
void row_operation(Console& console, PanelixState& state, int scan_code) {
    const int target = state.target_row;
    const bool at_top = target == 1;
    const bool at_bottom = target == work_rows;
    if (((scan_code == scan::f(3) || scan_code == scan::f(5) || scan_code == scan::f(7)) &&
         at_top) ||
        ((scan_code == scan::f(4) || scan_code == scan::f(6) || scan_code == scan::f(8)) &&
         at_bottom)) {
        beep(console);
        return;
    }
    switch (scan_code) {
    case scan::f(3):
        painted_row(state, target - 1) = painted_row(state, target);
        painted_row(state, target) = blank_row;
        break;
    case scan::f(4):
        painted_row(state, target + 1) = painted_row(state, target);
        painted_row(state, target) = blank_row;
        break;
    case scan::f(5):
        for (int i = 1; i < target; ++i)
            painted_row(state, i) = painted_row(state, i + 1);
        painted_row(state, target) = blank_row;
        clear_screen(console);
        break;
    case scan::f(6):
        for (int i = work_rows; i > target; --i)
            painted_row(state, i) = painted_row(state, i - 1);
        painted_row(state, target) = blank_row;
        clear_screen(console);
        break;
    case scan::f(7):
        painted_row(state, target - 1) = painted_row(state, target);
        break;
    case scan::f(8):
        painted_row(state, target + 1) = painted_row(state, target);
        break;
    default: // F9 and Alt-E
        painted_row(state, target) = blank_row;
        break;
    }
    draw_work_area(console, state);
}

// Alt-D and Alt-I: deletes the target row (the rows below move up) or
// inserts a blank row there (the rows below move down).
void delete_or_insert_row(Console& console, PanelixState& state, bool insert) {
    const int target = state.target_row;
    if (target == work_rows) {
        painted_row(state, work_rows) = blank_row;
        locate(console, work_rows, 1, 0);
        print_glyphs(console, blank_row);
    } else {
        locate(console, std::nullopt, std::nullopt, 0);
        if (insert) {
            for (int i = work_rows - 1; i >= target; --i) {
                painted_row(state, i + 1) = painted_row(state, i);
                draw_row(console, state, i + 1);
            }
            painted_row(state, target) = blank_row;
            draw_row(console, state, target);
        } else {
            for (int i = target; i < work_rows; ++i) {
                painted_row(state, i) = painted_row(state, i + 1);
                draw_row(console, state, i);
            }
            painted_row(state, work_rows) = blank_row;
            draw_row(console, state, work_rows);
        }
    }
    locate(console, target, state.target_col, 1);
}

// Ins and Del: a space goes in at the target cell (column 80 is lost), or
// the target cell's character goes out (a space comes in at column 80).
void insert_or_delete_character(Console& console, PanelixState& state, bool insert) {
    std::string& row = painted_row(state, state.target_row);
    const std::size_t col = static_cast<std::size_t>(state.target_col);
    if (insert)
        row = row.substr(0, col - 1) + " " + row.substr(col - 1, work_cols - col);
    else
        row = row.substr(0, col - 1) + row.substr(col) + " ";
    redraw_target_row(console, state);
}

// F1: the instructions box, its pages turned by PgDn and PgUp, until
// another key; then the work area again.
void show_instructions(Console& console, PanelixState& state) {
    console.error_location = location_instructions;
    std::size_t page = 0;
    for (;;) {
        show_framed_box(console, 23, instruction_pages[page]);
        locate(console, std::nullopt, std::nullopt, 0);
        const int scan_code = scan_code_of(wait_key_with_clock(console, 21, 25, 46));
        if (scan_code == scan::page_down && page + 1 < instruction_pages.size())
            ++page;
        else if (scan_code == scan::page_up && page > 0)
            --page;
        else
            break;
    }
    clear_screen(console);
    draw_work_area(console, state);
}

// Acts on an extended key; returns true for F10.
bool extended_key_action(Console& console, PanelixState& state, int scan_code) {
    // Alt-1 to Alt-0 act as F1 to F10.
    if (scan_code >= scan::alt_digit1 && scan_code <= scan::alt_digit0)
        scan_code = scan::f(scan_code - scan::alt_digit1 + 1);
    for (const FrameKey& frame : frame_keys) {
        if (frame.scan_code == scan_code) {
            place(console, state, static_cast<char>(frame.character), false, frame.moves_down);
            return false;
        }
    }
    switch (scan_code) {
    case scan::up:
    case scan::down:
    case scan::left:
    case scan::right:
    case scan::home:
    case scan::end:
        move_cursor(console, state, scan_code);
        break;
    case scan::ctrl_right:
        repeat_last(console, state, false);
        break;
    case scan::ctrl_page_down:
        repeat_last(console, state, true);
        break;
    case scan::f(1):
        show_instructions(console, state);
        break;
    case scan::f(2):
        centre_target_row(console, state);
        break;
    case scan::f(3):
    case scan::f(4):
    case scan::f(5):
    case scan::f(6):
    case scan::f(7):
    case scan::f(8):
    case scan::f(9):
    case scan::alt_e:
        row_operation(console, state, scan_code);
        break;
    case scan::f(10):
        return true;
    case scan::alt_d:
        delete_or_insert_row(console, state, false);
        break;
    case scan::alt_i:
        delete_or_insert_row(console, state, true);
        break;
    case scan::ins:
        insert_or_delete_character(console, state, true);
        break;
    case scan::del:
        insert_or_delete_character(console, state, false);
        break;
    case scan::alt_c:
    case scan::alt_m:
    case scan::alt_s:
    case scan::ctrl_f(9):
    case scan::ctrl_f(10):
        console.error_location = location_block_command;
        run_block_command(console, state, scan_code);
        break;
    case scan::alt_p:
        write_screen_picture(console, state);
        draw_work_area(console, state);
        break;
    case scan::mouse_click: // a click in the painted rows puts the cursor there
        if (console.mouse_row <= work_rows)
            locate(console, console.mouse_row, console.mouse_col);
        break;
    default:
        beep(console);
        break;
    }
    return false;
}

// Acts on a one-character key. Ctrl-Z is refused: a row holding it could
// not be loaded back from the stored screen file.
void character_key_action(Console& console, PanelixState& state, char key) {
    switch (key) {
    case backspace_key:
        move_cursor(console, state, scan::left);
        break;
    case esc_key:
        place(console, state, field_marker, false, false);
        break;
    case enter_key:
    case ctrl_l_key:
        if (state.target_row == work_rows)
            beep(console);
        else
            locate(console, state.target_row + 1, 1);
        break;
    case ctrl_z_key:
        beep(console);
        break;
    default:
        place(console, state, key, false, false);
        break;
    }
}

// Alt-U and Alt-R: the rows and the cursor as before the last change, or
// as after the change undone last; a beep when there is none.
void step_through_history(Console& console, PanelixState& state, bool undo) {
    if (undo ? undo_change(state) : redo_change(state))
        draw_work_area(console, state);
    else
        beep(console);
}

} // namespace

// Writes the status line in the reversed colours.
void draw_status_line(Console& console, const PanelixState& state) {
    locate(console, 25, 19);
    set_color(console, state.text_bg, state.text_fg);
    print_text(console, status_line);
    set_color(console, state.text_fg, state.text_bg);
}

// Draws the status line and the painted rows; the cursor goes to the target.
void draw_work_area(Console& console, const PanelixState& state) {
    draw_status_line(console, state);
    locate(console, 1, 1, 0);
    for (int row = 1; row <= work_rows; ++row)
        draw_row(console, state, row);
    locate(console, state.target_row, state.target_col, 1);
}

// The key loop of the painting editor.
void run_editor(Console& console, PanelixState& state, EditorEntry entry) {
    console.error_location = location_painting;
    if (entry == EditorEntry::fresh) {
        state.target_row = 1;
        state.target_col = 1;
        close_all_files(console);
    }
    draw_work_area(console, state);
    for (;;) {
        console.error_location = location_painting;
        if (cursor_row(console) > work_rows)
            locate(console, work_rows, std::nullopt);
        const std::string key = read_key(console);
        if (key.empty())
            continue;
        state.target_row = cursor_row(console);
        state.target_col = cursor_col(console);
        const int scan_code = scan_code_of(key);
        if (scan_code == scan::alt_u || scan_code == scan::alt_r) {
            step_through_history(console, state, scan_code == scan::alt_u);
            continue;
        }
        PaintedSnapshot before = painted_snapshot(state);
        bool ended = false;
        if (scan_code >= 0)
            ended = extended_key_action(console, state, scan_code);
        else
            character_key_action(console, state, key[0]);
        record_change(state, std::move(before));
        if (ended)
            return;
    }
}

// Moves to column 1 of the row, showing or hiding the cursor as asked, and
// writes the row's painted characters.
void draw_row(Console& console, const PanelixState& state, int row, std::optional<int> cursor_on) {
    locate(console, row, 1, cursor_on);
    print_glyphs(console, state.screen_lines[static_cast<std::size_t>(row - 1)]);
}
