// The cell grid: clearing, the cursor, colours, printing with the wrap,
// scroll and control-code rules, direct cell access and the emulated
// display adapters' memory.
#include "code_page/code_page.h"
#include "console/console.h"

namespace {

constexpr int scroll_last_row = 24; // rows 1-24 scroll; row 25 never does
constexpr int tab_width = 8;
constexpr int zone_width = 14;

// Error 5, for positions and colour numbers out of range.
[[noreturn]] void illegal_call(const Console& console) {
    throw RunError(RunErrorNumber::illegal_function_call, console.error_location);
}

// The attribute byte of the current colours.
std::uint8_t current_attr(const Console& console) {
    return static_cast<std::uint8_t>((console.bg << 4) | (console.fg & 15) |
                                     (console.fg >= 16 ? 128 : 0));
}

// Checks that a cell lies on the screen.
void check_cell(const Console& console, int row, int col) {
    if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) {
        illegal_call(console);
    }
}

// Moves rows 2-24 up one row and blanks row 24 in the current colours.
void scroll_up(Console& console) {
    for (int row = 1; row < scroll_last_row; ++row) {
        console.grid[row - 1] = console.grid[row];
    }
    console.grid[scroll_last_row - 1].fill(Cell{' ', current_attr(console)});
}

// Column 1 of the next row; from row 24 or 25 the scroll region moves up.
void new_line(Console& console) {
    if (console.row >= scroll_last_row) {
        scroll_up(console);
        console.row = scroll_last_row;
    } else {
        ++console.row;
    }
    console.col = 1;
}

// Writes one glyph at the cursor and advances, to the next row after column 80.
void put_glyph(Console& console, std::uint8_t ch) {
    console.grid[console.row - 1][console.col - 1] = Cell{ch, current_attr(console)};
    if (console.col == screen_cols) {
        new_line(console);
    } else {
        ++console.col;
    }
}

// Writes one character of printed text, acting on the control codes.
void put_character(Console& console, std::uint8_t ch) {
    switch (ch) {
    case 7:
        beep(console);
        break;
    case 9:
        do {
            put_glyph(console, ' ');
        } while ((console.col - 1) % tab_width != 0);
        break;
    case 10:
    case 13:
        new_line(console);
        break;
    case 12:
        clear_screen(console);
        break;
    case 28:
        if (console.col < screen_cols) {
            ++console.col;
        }
        break;
    case 29:
        if (console.col > 1) {
            --console.col;
        } else if (console.row > 1) {
            --console.row;
            console.col = screen_cols;
        }
        break;
    default:
        put_glyph(console, ch);
    }
}

// Starts a new line before an item that does not fit on the rest of this one.
void start_item(Console& console, std::size_t length) {
    const int columns_left = screen_cols - console.col + 1;
    if (console.col != 1 && static_cast<int>(length) > columns_left) {
        new_line(console);
    }
}

} // namespace

// Every cell a space in the current colours, cursor home.
void clear_screen(Console& console) {
    for (auto& row : console.grid) {
        row.fill(Cell{' ', current_attr(console)});
    }
    console.row = 1;
    console.col = 1;
}

// Moves the cursor; an omitted coordinate keeps its value.
void locate(Console& console, std::optional<int> row, std::optional<int> col,
            std::optional<int> cursor_on) {
    const int new_row = row.value_or(console.row);
    const int new_col = col.value_or(console.col);
    check_cell(console, new_row, new_col);
    if (cursor_on && *cursor_on != 0 && *cursor_on != 1) {
        illegal_call(console);
    }
    console.row = new_row;
    console.col = new_col;
    if (cursor_on) {
        console.cursor_visible = *cursor_on == 1;
    }
}

// Sets the foreground (0-31, 16 and up blinking) and background (0-7).
void set_color(Console& console, int fg, int bg) {
    if (fg < 0 || fg > 31 || bg < 0 || bg > 7) {
        illegal_call(console);
    }
    console.fg = fg;
    console.bg = bg;
}

// Sets the foreground only.
void set_color(Console& console, int fg) {
    set_color(console, fg, console.bg);
}

// Prints one item at the cursor, starting a new line first when it does not fit.
void print_text(Console& console, const std::string& text) {
    start_item(console, text.size());
    for (char ch : text) {
        put_character(console, static_cast<std::uint8_t>(ch));
    }
}

// Prints one item as print_text does, but shows every code as its glyph:
// painted text keeps its control characters as part of the picture.
void print_glyphs(Console& console, const std::string& text) {
    start_item(console, text.size());
    for (char ch : text) {
        put_glyph(console, static_cast<std::uint8_t>(ch));
    }
}

// Prints an item and starts a new line.
void print_line(Console& console, const std::string& text) {
    print_text(console, text);
    new_line(console);
}

// Prints a number as its field, the wrap rule applied to the whole field.
void print_number(Console& console, double value) {
    print_text(console, number_field(console, value));
}

// Advances to the next print zone (columns 1, 15, 29, ...), or the next line.
void next_print_zone(Console& console) {
    const int next_zone = (console.col - 1) / zone_width * zone_width + zone_width + 1;
    if (next_zone > screen_cols) {
        new_line(console);
        return;
    }
    while (console.col < next_zone) {
        put_glyph(console, ' ');
    }
}

// The cursor row.
int cursor_row(const Console& console) {
    return console.row;
}

// The cursor column.
int cursor_col(const Console& console) {
    return console.col;
}

// The character and attribute last written to a cell.
Cell read_cell(const Console& console, int row, int col) {
    check_cell(console, row, col);
    return console.grid[row - 1][col - 1];
}

// Writes a cell without moving the cursor or scrolling.
void write_cell(Console& console, int row, int col, std::uint8_t ch, std::uint8_t attr) {
    check_cell(console, row, col);
    console.grid[row - 1][col - 1] = Cell{ch, attr};
}

// The 80 character bytes of one row.
std::string row_text(const Console& console, int row) {
    check_cell(console, row, 1);
    std::string text;
    for (const Cell& cell : console.grid[row - 1]) {
        text += static_cast<char>(cell.ch);
    }
    return text;
}

// The rows down to the last one that holds anything, as UTF-8 glyphs with
// their trailing blanks dropped, one line each.
std::string screen_text(const Console& console) {
    std::string text;
    std::string blank_rows;
    for (int row = 1; row <= screen_rows; ++row) {
        std::string line = row_text(console, row);
        line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
        if (line.empty()) {
            blank_rows += '\n';
            continue;
        }
        text += blank_rows;
        blank_rows.clear();
        for (const char ch : line) {
            text += glyph_utf8(static_cast<std::uint8_t>(ch));
        }
        text += '\n';
    }
    return text;
}

namespace {

constexpr std::uint16_t mono_segment = 0xB000;
constexpr std::uint16_t colour_segment = 0xB800;
constexpr std::uint16_t equipment_offset = 0x410;
constexpr std::uint8_t open_bus = 0xFF; // what memory that is not there reads as

// The emulated byte at segment:offset, or null where no memory answers.
template <typename AnyConsole>
auto memory_byte(AnyConsole& console, std::uint16_t segment, std::uint16_t offset)
    -> decltype(&console.equipment_byte) {
    if (segment == 0 && offset == equipment_offset) {
        return &console.equipment_byte;
    }
    if (segment == mono_segment && offset < console.mono_memory.size()) {
        return &console.mono_memory[offset];
    }
    if (segment == colour_segment && console.colour_present &&
        offset < console.colour_memory.size()) {
        return &console.colour_memory[offset];
    }
    return nullptr;
}

} // namespace

// Reads the emulated memory: the equipment byte and the adapters' first bytes.
std::uint8_t peek(const Console& console, std::uint16_t segment, std::uint16_t offset) {
    const std::uint8_t* byte = memory_byte(console, segment, offset);
    return byte ? *byte : open_bus;
}

// Writes the emulated memory; writes where no memory answers are lost.
void poke(Console& console, std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    if (std::uint8_t* byte = memory_byte(console, segment, offset)) {
        *byte = value;
    }
}

// Makes an adapter the active display; the grid stays as it is.
void set_adapter(Console& console, Adapter adapter) {
    if (adapter == Adapter::colour && !console.colour_present) {
        illegal_call(console);
    }
    console.adapter = adapter;
}

// 80-column text mode with the colour burst on or off.
void set_text_mode(Console& console, bool colour_burst) {
    console.colour_burst = colour_burst;
}

// Checks a cursor shape; a terminal keeps its own cursor shape.
void set_cursor_shape(Console& console, int start_line, int end_line) {
    if (start_line < 0 || start_line > 31 || end_line < 0 || end_line > 31) {
        illegal_call(console);
    }
}

// Checks a border colour; a terminal has no border to colour.
void set_border(Console& console, int colour) {
    if (colour < 0 || colour > 15) {
        illegal_call(console);
    }
}
