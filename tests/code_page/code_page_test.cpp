// The code page 437 table against the chart of its glyphs, and the codes of
// typed characters.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "code_page/code_page.h"

namespace {

// Every glyph as a code page 437 chart shows it, code 0 first.
constexpr std::array<std::string_view, 256> chart{
    " ", "☺", "☻",  "♥",      "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",  "◄",
    "↕", "‼", "¶",  "§",      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",
    "$", "%", "&",  "'",      "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5",
    "6", "7", "8",  "9",      ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F",  "G",
    "H", "I", "J",  "K",      "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",  "Y",
    "Z", "[", "\\", "]",      "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",  "k",
    "l", "m", "n",  "o",      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}",
    "~", "⌂", "Ç",  "ü",      "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä",  "Å",
    "É", "æ", "Æ",  "ô",      "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á",  "í",
    "ó", "ú", "ñ",  "Ñ",      "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓",  "│",
    "┤", "╡", "╢",  "╖",      "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─",  "┼",
    "╞", "╟", "╚",  "╔",      "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓",  "╫",
    "╪", "┘", "┌",  "█",      "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ",
    "Ω", "δ", "∞",  "φ",      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·",  "√",
    "ⁿ", "²", "■",  "\u00a0",
};

} // namespace

TEST(CodePage, EveryGlyphIsTheChartsGlyph) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(glyph_utf8(static_cast<std::uint8_t>(code)),
                  chart[static_cast<std::size_t>(code)])
            << code;
}

TEST(CodePage, TypedCharactersFindTheirCodes) {
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(code_for_unicode(cp437_unicode[static_cast<std::size_t>(code)]), code) << code;
    EXPECT_EQ(code_for_unicode(U'\u03b2'), 225); // Greek beta for sharp s
    EXPECT_EQ(code_for_unicode(U'\u2126'), 234); // ohm sign for omega
    EXPECT_EQ(code_for_unicode(U'\u2211'), 228); // n-ary sum for sigma
    EXPECT_EQ(code_for_unicode(U'\u20ac'), -1);
}

TEST(CodePage, TextConvertsToUtf8AndBack) {
    std::string codes;
    std::string glyphs;
    for (int code = 128; code < 256; ++code) {
        codes += static_cast<char>(code);
        glyphs += chart[static_cast<std::size_t>(code)];
    }
    EXPECT_EQ(utf8_from_cp437("caf\x82.DBF"), "caf\u00e9.DBF");
    EXPECT_EQ(utf8_from_cp437(codes), glyphs);
    EXPECT_EQ(utf8_from_cp437("\x01~\x7f"), "\x01~\x7f");
    EXPECT_EQ(cp437_from_utf8("caf\u00e9.HBK"), "caf\x82.HBK");
    EXPECT_EQ(cp437_from_utf8(glyphs), codes);
    EXPECT_EQ(cp437_from_utf8("\u20ac1"), "?1");    // no code for the euro sign
    EXPECT_EQ(cp437_from_utf8("\xe9t\xe9"), "?t?"); // Latin-1 bytes are not UTF-8
    EXPECT_EQ(cp437_from_utf8("a\xc3"), "a?");      // cut short
    // Overlong forms of "A" and of the byte 0.
    EXPECT_EQ(cp437_from_utf8("\xe0\x81\x81\xf0\x80\x80\x80"), "??");
}
