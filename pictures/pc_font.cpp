// Reading the PC font: gzip through zlib, then the PSF version 1 layout: a
// 4-byte header (magic 36 04, mode, bytes per glyph), 256 or 512 glyphs, and
// with mode bit 1 a table of 16-bit Unicode characters per glyph, each
// glyph's list ended by FFFF (FFFE starts sequences, which are skipped).
#include "pictures/pc_font.h"

#include <zlib.h>

#include <memory>

namespace {

constexpr unsigned char psf1_magic0 = 0x36;
constexpr unsigned char psf1_magic1 = 0x04;
constexpr unsigned char mode_512 = 0x01;
constexpr unsigned char mode_table = 0x02;
constexpr unsigned char mode_sequences = 0x04;

// The whole decompressed file, or none.
std::optional<std::string> gunzip_file(const std::string& path) {
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const int got = gzread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace

// The glyphs of the first 256 positions and their Unicode table.
std::optional<PcFont> load_pc_font(const std::string& path, std::string& why) {
    const std::optional<std::string> bytes = gunzip_file(path);
    if (!bytes) {
        why = "cannot be read";
        return std::nullopt;
    }
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>((*bytes)[at]); };
    if (bytes->size() < 4 || byte(0) != psf1_magic0 || byte(1) != psf1_magic1 ||
        byte(3) != glyph_height) {
        why = "is no PSF font of 8 x 16 glyphs";
        return std::nullopt;
    }
    const unsigned mode = byte(2);
    const std::size_t glyph_count = (mode & mode_512) != 0 ? 512 : 256;
    const std::size_t table_start = 4 + glyph_count * glyph_height;
    if (bytes->size() < table_start) {
        why = "is cut short";
        return std::nullopt;
    }
    PcFont font;
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        for (int y = 0; y < glyph_height; ++y)
            font.glyphs[glyph][y] = byte(4 + glyph * glyph_height + y);
    }
    if ((mode & (mode_table | mode_sequences)) == 0)
        return font;
    std::size_t at = table_start;
    for (std::size_t glyph = 0; glyph < glyph_count && at + 1 < bytes->size(); ++glyph) {
        bool in_sequence = false;
        while (at + 1 < bytes->size()) {
            const char32_t value = byte(at) | (byte(at + 1) << 8);
            at += 2;
            if (value == 0xFFFF)
                break;
            if (value == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence && glyph < 256)
                font.unicode[glyph].push_back(value);
        }
    }
    return font;
}
