// A painted screen as the 25 x 80 cells a picture shows: the 23 painted rows
// in the display's text colours, every field's characters in the bright
// foreground, rows 24 and 25 blank; and the colours each cell is drawn in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

enum class PictureDisplay { colour, mono };

using CellGrid = std::array<std::array<Cell, screen_cols>, screen_rows>;

// A colour as red, green and blue, 0-255 each.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The 16 colours of the PC's colour display, by colour number.
inline constexpr std::array<Rgb, 16> pc_palette = {{
    {0x00, 0x00, 0x00}, // 0 black
    {0x00, 0x00, 0xAA}, // 1 blue
    {0x00, 0xAA, 0x00}, // 2 green
    {0x00, 0xAA, 0xAA}, // 3 cyan
    {0xAA, 0x00, 0x00}, // 4 red
    {0xAA, 0x00, 0xAA}, // 5 magenta
    {0xAA, 0x55, 0x00}, // 6 brown
    {0xAA, 0xAA, 0xAA}, // 7 light grey
    {0x55, 0x55, 0x55}, // 8 dark grey
    {0x55, 0x55, 0xFF}, // 9 light blue
    {0x55, 0xFF, 0x55}, // 10 light green
    {0x55, 0xFF, 0xFF}, // 11 light cyan
    {0xFF, 0x55, 0x55}, // 12 light red
    {0xFF, 0x55, 0xFF}, // 13 light magenta
    {0xFF, 0xFF, 0x55}, // 14 yellow
    {0xFF, 0xFF, 0xFF}, // 15 white
}};

// How a cell's attribute is drawn: palette numbers of the glyph and the
// background, and whether the glyph is underlined.
struct CellLook {
    int fg = 7;
    int bg = 0;
    bool underline = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of an attribute: on the colour display its colours; on the
// monochrome display light grey or (high intensity) white on black, black
// on light grey for reverse video (112), underlined for foreground 1 and 9.
CellLook cell_look(std::uint8_t attr, PictureDisplay display);

// The cells of a painted screen on a display.
CellGrid painted_screen_cells(const std::array<std::string, work_rows>& rows,
                              PictureDisplay display);
