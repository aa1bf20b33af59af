// The terminal end's drawing: the grid's cells that changed since the last
// drawing as the bytes of ECMA-48 sequences and UTF-8 glyphs, with nothing
// the terminal already has. A pure function of the grid and of what the
// terminal shows, so that it is tested on strings.
#include "console/terminal_renderer.h"

#include "code_page/code_page.h"
#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

// PC colour numbers 0-7 as ANSI colour numbers.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The grey level (0-255) a composite monochrome monitor shows for each of
// the 16 colours.
constexpr int grey_of_pc[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                                85, 114, 185, 199, 135, 155, 236, 255};

// The 256-colour palette's nearest grey to a level.
int grey_index(int level) {
    if (level < 4) {
        return 16; // black
    }
    if (level > 246) {
        return 231; // white
    }
    return 232 + std::min(23, std::max(0, (level - 8 + 5) / 10));
}

// A drawing style: the adapter and colour burst that decide how attributes look.
int style_of(const Console& console) {
    return console.adapter == Adapter::monochrome ? mono_style
           : console.colour_burst                 ? colour_style
                                                  : grey_style;
}

// Whether a monochrome adapter shows an attribute's characters at all.
bool mono_visible(std::uint8_t attr) {
    return (attr & 0x77) != 0; // black on black shows nothing
}

// An attribute's look in a drawing style, as the SGR parameters that make it.
struct Look {
    std::string colours; // foreground and background parameters, "" on monochrome
    bool reverse = false;
    bool underline = false;
    bool bold = false;
    bool blink = false;
};

// The look of an attribute in a drawing style.
Look look_of(std::uint8_t attr, int style) {
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    Look look;
    look.blink = (attr & 128) != 0;
    if (style == mono_style) {
        look.reverse = bg == 7 && (fg & 7) == 0;
        look.underline = !look.reverse && (fg & 7) == 1;
        look.bold = (fg & 8) != 0;
    } else if (style == colour_style) {
        look.colours = std::to_string(fg < 8 ? 30 + ansi_of_pc[fg] : 90 + ansi_of_pc[fg - 8]) +
                       ";" + std::to_string(40 + ansi_of_pc[bg]);
    } else {
        look.colours = "38;5;" + std::to_string(grey_index(grey_of_pc[fg])) + ";48;5;" +
                       std::to_string(grey_index(grey_of_pc[bg]));
    }
    return look;
}

// The SGR parameters, each after a ';', that turn one look's attributes
// into another's; from a look without any, those that set them.
std::string flag_changes(const Look& from, const Look& to) {
    std::string parameters;
    for (const auto& [was, is, on, off] : {std::tuple{from.reverse, to.reverse, ";7", ";27"},
                                           std::tuple{from.underline, to.underline, ";4", ";24"},
                                           std::tuple{from.bold, to.bold, ";1", ";22"},
                                           std::tuple{from.blink, to.blink, ";5", ";25"}}) {
        if (was != is) {
            parameters += is ? on : off;
        }
    }
    return parameters;
}

// The shortest SGR sequence from the attribute in effect (-1 when unknown)
// to another: a reset and the whole look, or only what differs.
std::string sgr_change(int from_attr, std::uint8_t attr, int style) {
    const Look to = look_of(attr, style);
    const std::string reset =
        "\x1b[0" + (to.colours.empty() ? "" : ";" + to.colours) + flag_changes(Look{}, to) + "m";
    if (from_attr < 0) {
        return reset;
    }
    const Look from = look_of(static_cast<std::uint8_t>(from_attr), style);
    std::string parameters;
    if (from.colours != to.colours) {
        parameters += ";" + to.colours;
    }
    parameters += flag_changes(from, to);
    if (parameters.empty()) {
        return ""; // the two look the same
    }
    const std::string change = "\x1b[" + parameters.substr(1) + "m";
    return change.size() < reset.size() ? change : reset;
}

// A move of the cursor by a distance along one axis: CSI n final, the count
// left out when it is 1.
std::string relative_move(int distance, char final_byte) {
    const int steps = std::abs(distance);
    return "\x1b[" + (steps == 1 ? std::string() : std::to_string(steps)) + final_byte;
}

// The shortest move of the terminal's cursor from where it stands (row or
// column 0 when unknown) to a 1-based row and column, in the moves every
// VT100 descendant knows; "" when it is there.
std::string cursor_move(int from_row, int from_col, int row, int col) {
    if (from_row == row && from_col == col) {
        return "";
    }
    if (col == 1 && from_row == row) {
        return "\r"; // carriage return
    }
    if (col == 1 && from_row != 0 && row == from_row + 1) {
        return "\r\n"; // carriage return, line feed
    }
    std::string move = "\x1b[" +
                       (row == 1 && col == 1 ? std::string()
                        : col == 1           ? std::to_string(row)
                                             : std::to_string(row) + ";" + std::to_string(col)) +
                       "H"; // CUP
    if (from_row != row) {
        if (from_row != 0 && from_col == col) {
            const std::string along =
                relative_move(row - from_row, row > from_row ? 'B' : 'A'); // down or up
            if (along.size() < move.size()) {
                move = along;
            }
        }
        return move;
    }
    if (from_col != 0) {
        const std::string along =
            relative_move(col - from_col, col > from_col ? 'C' : 'D'); // forward or back
        if (along.size() < move.size()) {
            move = along;
        }
    }
    return move;
}

} // namespace

// The renderer's own change of colours.
std::string sgr_attribute_change(int from_attr, std::uint8_t attr, int style) {
    return sgr_change(from_attr, attr, style);
}

// Forgets what the terminal shows, so that the next drawing sends every cell
// and the cursor's place and the colours again.
void forget_shown(TerminalEnd& terminal) {
    terminal.shown_cells.clear();
    terminal.shown_row = 0;
    terminal.shown_col = 0;
    terminal.shown_attr = -1;
}

// The request, cut to the terminal's width, alone on a cleared screen in
// the default colours.
std::string enlarge_request_bytes(int width, int height) {
    std::string request = "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(width) +
                          " x " + std::to_string(height) + ")";
    request.resize(std::min<std::size_t>(request.size(), static_cast<std::size_t>(width)));
    return "\x1b[0m" + std::string(clear_keeping_no_history) + request;
}

// The cells that changed, then the cursor; a terminal too small gets the
// request once.
std::string drawing_bytes(const Console& console, TerminalEnd& terminal) {
    if (terminal.width < screen_cols || terminal.height < screen_rows) {
        if (terminal.too_small) {
            return "";
        }
        terminal.too_small = true;
        forget_shown(terminal);
        return enlarge_request_bytes(terminal.width, terminal.height);
    }
    std::string cells;
    const int style = style_of(console);
    if (terminal.too_small || terminal.shown_cells.empty() || style != terminal.shown_style) {
        forget_shown(terminal);
        cells += "\x1b[0m"; // default colours
        cells += clear_keeping_no_history;
        terminal.shown_cells.assign(screen_rows * screen_cols, 0xFFFF);
        terminal.shown_style = style;
        terminal.too_small = false;
    }
    int changed = 0;
    int at_row = terminal.shown_row;
    int at_col = terminal.shown_col;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell cell = console.grid[row - 1][col - 1];
            const auto packed = static_cast<std::uint16_t>(cell.ch | cell.attr << 8);
            std::uint16_t& shown = terminal.shown_cells[(row - 1) * screen_cols + col - 1];
            if (shown == packed) {
                continue;
            }
            shown = packed;
            ++changed;
            cells += cursor_move(at_row, at_col, row, col);
            if (cell.attr != terminal.shown_attr) {
                cells += sgr_change(terminal.shown_attr, cell.attr, style);
                terminal.shown_attr = cell.attr;
            }
            const bool visible = style != mono_style || mono_visible(cell.attr);
            cells += glyph_utf8(visible ? cell.ch : ' ');
            at_row = row;
            at_col = col < screen_cols ? col + 1 : 0; // without autowrap it stays: taken as unknown
        }
    }
    const bool many = changed > 2;
    std::string frame;
    if (many && terminal.shown_cursor_visible) {
        frame += "\x1b[?25l"; // cursor hidden while drawing
        terminal.shown_cursor_visible = false;
    }
    frame += cells;
    frame += cursor_move(at_row, at_col, console.row, console.col);
    if (terminal.shown_cursor_visible != console.cursor_visible) {
        frame += console.cursor_visible ? "\x1b[?25h" : "\x1b[?25l"; // cursor shown or hidden
    }
    terminal.shown_row = console.row;
    terminal.shown_col = console.col;
    terminal.shown_cursor_visible = console.cursor_visible;
    if (frame.empty()) {
        return "";
    }
    return many ? "\x1b[?2026h" + frame + "\x1b[?2026l" // one synchronized update
                : frame;
}
