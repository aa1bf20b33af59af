// The cells of a screen as a 640 x 400 image of palette numbers: each cell
// 8 x 16 pixels of its glyph in the PC font, drawn in its look's colours.
// The pixels are kept as a PNG of bit depth 4 keeps them: two a byte, the
// left one in the high half, row after row.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/pc_font.h"
#include "pictures/screen_cells.h"

inline constexpr int picture_width = screen_cols * glyph_width;   // 640
inline constexpr int picture_height = screen_rows * glyph_height; // 400
inline constexpr int picture_row_bytes = picture_width / 2;

struct IndexedImage {
    int width = picture_width;
    int height = picture_height;
    std::vector<std::uint8_t> packed; // height rows of picture_row_bytes
};

// The scan line of a cell on which an underlined glyph is underlined.
inline constexpr int underline_scan_line = 14;

IndexedImage raster_of(const CellGrid& cells, const PcFont& font, PictureDisplay display);

// The palette number of the pixel at x, y.
inline int pixel_at(const IndexedImage& image, int x, int y) {
    const std::uint8_t pair = image.packed[static_cast<std::size_t>(y) * picture_row_bytes + x / 2];
    return x % 2 == 0 ? pair >> 4 : pair & 15;
}
