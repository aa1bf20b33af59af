// The PC's 8 x 16 glyphs, read at run time from the console font that
// Debian's console-data package installs (a PSF font in code page 437 order,
// compressed with gzip), with the Unicode characters it gives each glyph.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;

inline const std::string pc_font_path = "/usr/share/consolefonts/default8x16.psf.gz";

struct PcFont {
    // Row y of glyph c, the leftmost pixel in the high bit.
    std::array<std::array<std::uint8_t, glyph_height>, 256> glyphs{};
    // The Unicode characters the font's table gives each glyph.
    std::array<std::vector<char32_t>, 256> unicode{};
};

// Reads a gzip-compressed PSF font of 8 x 16 glyphs; none, with the reason
// in `why`, when it is missing or of another kind.
std::optional<PcFont> load_pc_font(const std::string& path, std::string& why);
