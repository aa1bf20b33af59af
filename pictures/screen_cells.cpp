// The cells of a painted screen and the look of their attributes.
#include "pictures/screen_cells.h"

#include "generators/fields.h"

namespace {

// The painter's text colours and their bright foreground on each display.
std::uint8_t text_attribute(PictureDisplay display) {
    return display == PictureDisplay::colour ? 0x71 : 0x07; // blue on light grey; grey on black
}

std::uint8_t field_attribute(PictureDisplay display) {
    return static_cast<std::uint8_t>(text_attribute(display) | 8);
}

} // namespace

// The adapter's way of showing an attribute.
CellLook cell_look(std::uint8_t attr, PictureDisplay display) {
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    if (display == PictureDisplay::colour)
        return {fg, bg, false};
    if (bg == 7 && (fg & 7) == 0)
        return {0, 7, false}; // reverse video
    CellLook look;
    look.fg = (fg & 7) == 0 && bg == 0 ? 0 : (fg & 8) != 0 ? 15 : 7;
    look.bg = 0;
    look.underline = (fg & 7) == 1;
    return look;
}

// The painted rows in the text colours; the fields the generation run would
// find, marker excluded, in the bright foreground.
CellGrid painted_screen_cells(const std::array<std::string, work_rows>& rows,
                              PictureDisplay display) {
    CellGrid cells{};
    const std::uint8_t text = text_attribute(display);
    for (auto& row : cells)
        row.fill(Cell{' ', text});
    PanelixState scan;
    scan.screen_lines = rows;
    for (std::string& line : scan.screen_lines)
        line.resize(work_cols, ' ');
    for (int row = 0; row < work_rows; ++row) {
        for (int col = 0; col < work_cols; ++col)
            cells[row][col].ch = static_cast<std::uint8_t>(scan.screen_lines[row][col]);
    }
    detect_fields(scan);
    for (const FieldEntry& field : scan.generator.field_table) {
        for (int col = field.column; col < field.column + field.width; ++col)
            cells[field.row - 1][col - 1].attr = field_attribute(display);
    }
    return cells;
}
