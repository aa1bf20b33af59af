// The ANSI rendering: the colours go as the terminal end sends them, each
// line starting afresh and ending with the colours reset.
#include "pictures/ansi_picture.h"

#include "code_page/code_page.h"
#include "console/terminal_renderer.h"

// Each line: its changes of look and its glyphs, then a reset.
std::string ansi_picture(const CellGrid& cells, PictureDisplay display) {
    const int style = display == PictureDisplay::colour ? colour_style : mono_style;
    std::string text;
    for (const auto& row : cells) {
        int shown = -1;
        for (const Cell& cell : row) {
            text += sgr_attribute_change(shown, cell.attr, style);
            shown = cell.attr;
            text += glyph_utf8(cell.ch);
        }
        text += "\x1b[0m\n"; // every attribute off before the line ends
    }
    return text;
}
