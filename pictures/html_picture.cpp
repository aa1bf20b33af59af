// The HTML rendering: the page's own style sets a monospaced font with one
// line 16 pixels high and a block 25 lines high (a span's background reaches
// past its line), so that a browser shows the 80 x 25 cells as a grid.
#include "pictures/html_picture.h"

#include <cstdio>

#include "code_page/code_page.h"

namespace {

// "#rrggbb" of a palette number.
std::string css_colour(int number) {
    const Rgb& rgb = pc_palette[static_cast<std::size_t>(number)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// A glyph's UTF-8 text with &, < and > written as entities.
std::string html_glyph(std::uint8_t code) {
    switch (code) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return std::string(glyph_utf8(code));
    }
}

// The opening tag of a span in a look.
std::string span_start(const CellLook& look) {
    std::string tag =
        "<span style=\"color:" + css_colour(look.fg) + ";background:" + css_colour(look.bg);
    if (look.underline)
        tag += ";text-decoration:underline";
    return tag + "\">";
}

std::string escaped_title(const std::string& title) {
    std::string text;
    for (const char ch : title) {
        if (ch == '&')
            text += "&amp;";
        else if (ch == '<')
            text += "&lt;";
        else
            text += ch;
    }
    return text;
}

} // namespace

// One span per run of cells that look alike, within a row.
std::string html_picture(const CellGrid& cells, PictureDisplay display, const std::string& title) {
    std::string page = "<!DOCTYPE html>\n"
                       "<html><head><meta charset=\"utf-8\"><title>" +
                       escaped_title(title) +
                       "</title>\n"
                       "<style>body{margin:0;background:#303030}"
                       "pre{display:inline-block;vertical-align:top;margin:0;"
                       "height:400px;overflow:hidden;"
                       "font:16px/16px \"DejaVu Sans Mono\",\"Liberation Mono\",monospace}"
                       "</style></head>\n"
                       "<body><pre>";
    for (int row = 0; row < screen_rows; ++row) {
        int col = 0;
        while (col < screen_cols) {
            const CellLook look = cell_look(cells[row][col].attr, display);
            page += span_start(look);
            for (; col < screen_cols && cell_look(cells[row][col].attr, display) == look; ++col)
                page += html_glyph(cells[row][col].ch);
            page += "</span>";
        }
        if (row + 1 < screen_rows)
            page += "\n";
    }
    page += "</pre></body></html>\n";
    return page;
}
