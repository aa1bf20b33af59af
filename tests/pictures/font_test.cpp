// The PC font that pictures are drawn in: its glyphs stand in code page 437
// order, as the kit's chart of the 256 codes has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "code_page/code_page.h"
#include "pictures/pc_font.h"
#include "test_support.h"

namespace {

// Every code 1-255 is the glyph the font's own Unicode table gives the
// character of the kit's chart; code 0 is blank.
TEST(PcFont, GlyphsStandInCodePage437Order) {
    if (!std::filesystem::exists(pc_font_path))
        GTEST_SKIP() << pc_font_path << " is missing: install Debian's console-data";
    std::string why;
    const std::optional<PcFont> font = load_pc_font(pc_font_path, why);
    ASSERT_TRUE(font) << why;
    for (int code = 1; code < 256; ++code) {
        const std::vector<char32_t>& characters = font->unicode[code];
        EXPECT_NE(std::find(characters.begin(), characters.end(), cp437_unicode[code]),
                  characters.end())
            << "code " << code << " is not U+" << std::hex
            << static_cast<std::uint32_t>(cp437_unicode[code]);
    }
    for (int y = 0; y < glyph_height; ++y)
        EXPECT_EQ(font->glyphs[0][y], 0) << "scan line " << y;
}

// A file that is not a PSF font of 8 x 16 glyphs is refused with a reason.
TEST(PcFont, OtherFilesAreRefused) {
    std::string why;
    EXPECT_FALSE(load_pc_font("/nonexistent/font.psf.gz", why));
    EXPECT_EQ(why, "cannot be read");
    const TempFolder folder("pc-font-test");
    write_file(folder.path / "plain.txt", "not a font\n");
    EXPECT_FALSE(load_pc_font(folder.path / "plain.txt", why));
    EXPECT_EQ(why, "is no PSF font of 8 x 16 glyphs");
}

} // namespace
