// Drawing cells as pixels, glyph by glyph: a scan line of a glyph is one
// byte of the font, which in a cell's two colours becomes four bytes of
// packed pixels; the four bytes of every byte value are worked out once for
// each pair of colours the screen uses.
#include "pictures/raster.h"

#include <array>
#include <cstring>
#include <map>

namespace {

// The packed pixels of every glyph byte in one pair of colours.
using ByteTable = std::array<std::array<std::uint8_t, 4>, 256>;

ByteTable byte_table(int fg, int bg) {
    ByteTable table{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int pair = 0; pair < 4; ++pair) {
            const int left = (bits & (0x80 >> (pair * 2))) != 0 ? fg : bg;
            const int right = (bits & (0x40 >> (pair * 2))) != 0 ? fg : bg;
            table[bits][pair] = static_cast<std::uint8_t>(left << 4 | right);
        }
    }
    return table;
}

} // namespace

// Each cell's glyph rows, set bits in the glyph's colour and clear bits in
// the background's; an underlined cell has its underline scan line set.
IndexedImage raster_of(const CellGrid& cells, const PcFont& font, PictureDisplay display) {
    IndexedImage image;
    image.packed.resize(static_cast<std::size_t>(picture_row_bytes) * picture_height);
    std::map<int, ByteTable> tables; // by fg * 16 + bg
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_cols; ++col) {
            const Cell cell = cells[row][col];
            const CellLook look = cell_look(cell.attr, display);
            auto table = tables.find(look.fg * 16 + look.bg);
            if (table == tables.end())
                table = tables.emplace(look.fg * 16 + look.bg, byte_table(look.fg, look.bg)).first;
            const auto& glyph = font.glyphs[cell.ch];
            for (int y = 0; y < glyph_height; ++y) {
                const int bits = look.underline && y == underline_scan_line ? 0xFF : glyph[y];
                std::uint8_t* out = &image.packed[static_cast<std::size_t>(row * glyph_height + y) *
                                                      picture_row_bytes +
                                                  static_cast<std::size_t>(col) * 4];
                std::memcpy(out, table->second[bits].data(), 4);
            }
        }
    }
    return image;
}
