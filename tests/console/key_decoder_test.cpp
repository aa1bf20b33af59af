// The key decoder against the byte sequences that xterm, tmux, rxvt and the
// Linux console really send, the code page 437 glyphs, and the terminal
// colour guess.
#include "code_page/code_page.h"
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/terminal.h"
#include "console/terminal_names.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    int ms_since_last_byte;
    DecodeStatus status;
    std::string key;
    std::size_t length;
};

// The key string of a scan code.
std::string ext(int scan_code) {
    return extended_key(scan_code);
}

// A case where all the bytes make one key at once.
DecodeCase key(const char* what, std::string bytes, std::string key) {
    const std::size_t length = bytes.size();
    return {what, std::move(bytes), 0, DecodeStatus::key, std::move(key), length};
}

const DecodeCase decode_cases[] = {
    // xterm and VTE function keys
    key("xterm F1", "\x1bOP", ext(59)),
    key("xterm F4", "\x1bOS", ext(62)),
    key("VT220 F1", "\x1b[11~", ext(59)),
    key("VT220 F4", "\x1b[14~", ext(62)),
    key("xterm F5", "\x1b[15~", ext(63)),
    key("xterm Alt-F1", "\x1b[1;3P", ext(104)),
    key("xterm Ctrl-F4", "\x1b[1;5S", ext(97)),
    key("xterm F6", "\x1b[17~", ext(64)),
    key("xterm F10", "\x1b[21~", ext(68)),
    key("xterm F11", "\x1b[23~", ext(133)),
    key("xterm F12", "\x1b[24~", ext(134)),
    key("xterm Shift-F1", "\x1b[1;2P", ext(84)),
    key("xterm Shift-F10", "\x1b[21;2~", ext(93)),
    key("xterm Ctrl-F5", "\x1b[15;5~", ext(98)),
    key("xterm Ctrl-F9", "\x1b[20;5~", ext(102)),
    key("xterm Alt-F2", "\x1b[1;3Q", ext(105)),
    key("xterm Alt-F10", "\x1b[21;3~", ext(113)),
    key("xterm Ctrl-Shift-F1 is Ctrl-F1", "\x1b[1;6P", ext(94)),
    key("SS3 with modifier Shift-F2", "\x1bO2Q", ext(85)),
    // cursor and editing keys
    key("Up", "\x1b[A", ext(72)),
    key("Up, application mode", "\x1bOA", ext(72)),
    key("Down", "\x1b[B", ext(80)),
    key("Right", "\x1b[C", ext(77)),
    key("Left", "\x1bOD", ext(75)),
    key("xterm Home", "\x1b[H", ext(71)),
    key("xterm End", "\x1bOF", ext(79)),
    key("xterm End, normal mode", "\x1b[F", ext(79)),
    key("Home, application mode", "\x1bOH", ext(71)),
    key("tmux Home", "\x1b[1~", ext(71)),
    key("tmux End", "\x1b[4~", ext(79)),
    key("rxvt Home", "\x1b[7~", ext(71)),
    key("rxvt End", "\x1b[8~", ext(79)),
    key("Ins", "\x1b[2~", ext(82)),
    key("Del", "\x1b[3~", ext(83)),
    key("PgUp", "\x1b[5~", ext(73)),
    key("PgDn", "\x1b[6~", ext(81)),
    key("Ctrl-Right", "\x1b[1;5C", ext(116)),
    key("Ctrl-Left", "\x1b[1;5D", ext(115)),
    key("Ctrl-Up", "\x1b[1;5A", ext(141)),
    key("Ctrl-PgDn", "\x1b[6;5~", ext(118)),
    key("Ctrl-Ins", "\x1b[2;5~", ext(146)),
    key("Alt-Left", "\x1b[1;3D", ext(155)),
    key("Alt-PgUp", "\x1b[5;3~", ext(153)),
    key("Shift-Right is Right", "\x1b[1;2C", ext(77)),
    key("Shift-Tab", "\x1b[Z", ext(15)),
    key("keypad Enter", "\x1bOM", "\r"),
    key("keypad 7, application mode", "\x1bOw", "7"),
    key("keypad 0, application mode", "\x1bOp", "0"),
    key("keypad minus, application mode", "\x1bOm", "-"),
    key("keypad times, application mode", "\x1bOj", "*"),
    // the Linux console
    key("Linux F1", "\x1b[[A", ext(59)),
    key("Linux F5", "\x1b[[E", ext(63)),
    key("Linux Shift-F3", "\x1b[25~", ext(86)),
    key("Linux Shift-F10", "\x1b[34~", ext(93)),
    // Alt as an ESC prefix
    key("Alt-e", "\033e", ext(18)),
    key("Alt-E", "\033E", ext(18)),
    key("Alt-c", "\033c", ext(46)),
    key("Alt-3", "\0333", ext(122)),
    key("Alt-0", "\0330", ext(129)),
    key("Alt-;", "\033;", ext(39)),
    key("Alt-? is Alt-/", "\033?", ext(53)),
    key("Alt-minus", "\033-", ext(130)),
    key("Alt-! is Alt-1", "\033!", ext(120)),
    key("Alt-Enter", "\033\r", ext(28)),
    key("Alt-Backspace", "\033\x7f", ext(14)),
    key("Alt-Tab", "\033\t", ext(165)),
    // plain bytes
    key("Enter", "\r", "\r"),
    key("Tab", "\t", "\t"),
    key("Ctrl-H", "\b", "\b"),
    key("Backspace sent as 127", "\x7f", "\b"),
    key("Ctrl-C in raw mode", "\x03", "\x03"),
    key("Ctrl-@ sent as 0", std::string(1, '\0'), ext(3)),
    key("letter", "a", "a"),
    // UTF-8 text
    key("e acute", "\xc3\xa9", "\x82"),
    key("box line", "\xe2\x94\x80", "\xc4"),
    key("pound", "\xc2\xa3", "\x9c"),
    {"euro has no glyph", "\xe2\x82\xac", 0, DecodeStatus::no_glyph, "", 3},
    {"stray continuation byte", "\x80", 0, DecodeStatus::no_glyph, "", 1},
    {"half a character", "\xc3", 0, DecodeStatus::need_more, "", 0},
    {"overlong C0 form", "\xc0\xaf", 0, DecodeStatus::no_glyph, "", 1},
    {"overlong C1 form", "\xc1\x81", 0, DecodeStatus::no_glyph, "", 1},
    {"lead byte above F4", "\xf5\x80\x80\x80", 0, DecodeStatus::no_glyph, "", 1},
    {"character cut off by a letter", "\xe2\x94\x61", 0, DecodeStatus::no_glyph, "", 2},
    {"half a character after the wait", "\xe2\x94", 30, DecodeStatus::no_glyph, "", 2},
    {"three bytes of four", "\xf0\x9f\x98", 0, DecodeStatus::need_more, "", 0},
    {"four-byte character has no glyph", "\xf0\x9f\x98\x80", 0, DecodeStatus::no_glyph, "", 4},
    // Esc and partial sequences
    {"lone Esc too soon", "\x1b", 10, DecodeStatus::need_more, "", 0},
    {"lone Esc after the wait", "\x1b", 25, DecodeStatus::key, "\x1b", 1},
    {"Esc Esc", "\x1b\x1b", 0, DecodeStatus::key, "\x1b", 1},
    {"Esc then a space", "\x1b ", 0, DecodeStatus::key, "\x1b", 1},
    {"Esc then Ctrl-A", "\x1b\x01", 0, DecodeStatus::key, "\x1b", 1},
    {"CSI started", "\x1b[", 5, DecodeStatus::need_more, "", 0},
    {"CSI half through", "\x1b[1;", 5, DecodeStatus::need_more, "", 0},
    {"CSI broken off", "\x1b[1;", 30, DecodeStatus::not_mine, "", 4},
    {"Alt-O after the wait", "\x1bO", 30, DecodeStatus::key, ext(24), 2},
    {"first key of two", "\x1b[A\x1b[B", 0, DecodeStatus::key, ext(72), 3},
    // a bracketed paste opens; its end outside a paste is no key
    {"bracketed paste start", "\x1b[200~", 0, DecodeStatus::paste_start, "", 6},
    {"bracketed paste end alone", "\x1b[201~", 0, DecodeStatus::not_mine, "", 6},
    {"paste start with a modifier", "\x1b[200;2~", 0, DecodeStatus::not_mine, "", 8},
    // sequences of no key are dropped whole
    {"unknown tilde key", "\x1b[99~", 0, DecodeStatus::not_mine, "", 5},
    // mouse reports: a left press is the click key with its row and column
    key("SGR left press", "\x1b[<0;10;5M", ext(240) + "\x05\x0a"),
    key("SGR left press with Ctrl", "\x1b[<16;80;25M", ext(240) + "\x19\x50"),
    key("old-form left press", "\x1b[M *%", ext(240) + "\x05\x0a"),
    {"SGR left release", "\x1b[<0;10;5m", 0, DecodeStatus::not_mine, "", 10},
    {"SGR right press", "\x1b[<2;10;5M", 0, DecodeStatus::not_mine, "", 10},
    {"SGR wheel up", "\x1b[<64;10;5M", 0, DecodeStatus::not_mine, "", 11},
    {"SGR drag", "\x1b[<32;10;5M", 0, DecodeStatus::not_mine, "", 11},
    {"SGR press right of the grid", "\x1b[<0;81;5M", 0, DecodeStatus::not_mine, "", 10},
    {"SGR press below the grid", "\x1b[<0;10;26M", 0, DecodeStatus::not_mine, "", 11},
    {"SGR report with two numbers", "\x1b[<0;10M", 0, DecodeStatus::not_mine, "", 8},
    {"old-form release", "\x1b[M#*%", 0, DecodeStatus::not_mine, "", 6},
    {"old-form report half through", "\x1b[M *", 5, DecodeStatus::need_more, "", 0},
    {"old-form report broken off", "\x1b[M \x1b[A", 0, DecodeStatus::not_mine, "", 4},
    {"focus in", "\x1b[I", 0, DecodeStatus::not_mine, "", 3},
    {"unknown SS3", "\x1bOz", 0, DecodeStatus::not_mine, "", 3},
    {"SS3 of a punctuation mark", "\x1bO;", 0, DecodeStatus::not_mine, "", 3},
    {"CSI too long for any key", "\x1b[" + std::string(40, '1'), 0, DecodeStatus::too_long, "", 42},
    // a sequence broken off by the next one takes none of its bytes
    {"Alt-O, then Up", "\x1bO\x1b[A", 0, DecodeStatus::key, ext(24), 2},
    {"SS3 modifier, then Up", "\x1bO5\x1b[A", 0, DecodeStatus::not_mine, "", 3},
    {"Linux function key, then Up", "\x1b[[\x1b[A", 0, DecodeStatus::not_mine, "", 3},
    {"CSI, then Up", "\x1b[1;\x1b[A", 0, DecodeStatus::not_mine, "", 4},
};

class Decoder : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoder, Decodes) {
    const DecodeCase& c = GetParam();
    const DecodedKey decoded = decode_key(c.bytes, c.ms_since_last_byte);
    EXPECT_EQ(decoded.status, c.status) << c.what;
    EXPECT_EQ(decoded.key, c.key) << c.what;
    EXPECT_EQ(decoded.length, c.length) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sequences, Decoder, testing::ValuesIn(decode_cases));

// Inside a paste: characters, line ends as Enter, the paste's end; Esc,
// the CSI sequences it begins and other control bytes dropped; nothing is
// decided by the time.
const DecodeCase pasted_cases[] = {
    key("a letter", "a", "a"),
    key("a character of code page 437", "\xe2\x94\x80", "\xc4"),
    key("CR", "\r", "\r"),
    key("LF", "\n", "\r"),
    {"the paste's end", "\x1b[201~", 0, DecodeStatus::paste_end, "", 6},
    {"F5 in the text", "\x1b[15~", 0, DecodeStatus::not_mine, "", 5},
    {"colours in the text", "\x1b[1;31m", 0, DecodeStatus::not_mine, "", 7},
    {"Esc before a letter", "\x1bx", 0, DecodeStatus::not_mine, "", 1},
    {"SS3 F1 in the text", "\x1bOP", 0, DecodeStatus::not_mine, "", 1},
    {"Esc at the end", "\x1b", 0, DecodeStatus::need_more, "", 0},
    {"the paste's end half through", "\x1b[20", 0, DecodeStatus::need_more, "", 0},
    {"CSI broken off", "\x1b[2\r", 0, DecodeStatus::not_mine, "", 3},
    {"a tab", "\t", 0, DecodeStatus::not_mine, "", 1},
    {"Backspace", "\x7f", 0, DecodeStatus::not_mine, "", 1},
    {"a character cut short", "\xe2\x94", 0, DecodeStatus::need_more, "", 0},
    {"a character without a glyph", "\xe2\x82\xac", 0, DecodeStatus::no_glyph, "", 3},
};

class PasteDecoder : public testing::TestWithParam<DecodeCase> {};

TEST_P(PasteDecoder, Decodes) {
    const DecodeCase& c = GetParam();
    const DecodedKey decoded = decode_pasted(c.bytes);
    EXPECT_EQ(decoded.status, c.status) << c.what;
    EXPECT_EQ(decoded.key, c.key) << c.what;
    EXPECT_EQ(decoded.length, c.length) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pasted, PasteDecoder, testing::ValuesIn(pasted_cases));

TEST(CodePage, GlyphsAndTypedCharacters) {
    EXPECT_EQ(glyph_utf8(0), " ");
    EXPECT_EQ(glyph_utf8(1), "\u263a");
    EXPECT_EQ(glyph_utf8(27), "\u2190");
    EXPECT_EQ(glyph_utf8(127), "\u2302");
    EXPECT_EQ(glyph_utf8(196), "\u2500");
    EXPECT_EQ(glyph_utf8(255), "\u00a0");
    for (int code = 0; code < 256; ++code) {
        const std::string_view glyph = glyph_utf8(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(glyph.size() > 1 || (glyph[0] >= 0x20 && glyph[0] < 0x7f)) << code;
    }
    EXPECT_EQ(code_for_unicode(U'é'), 130);
    EXPECT_EQ(code_for_unicode(U' '), 32);
    EXPECT_EQ(code_for_unicode(U'β'), 225);
    EXPECT_EQ(code_for_unicode(U'€'), -1);
}

TEST(TerminalMouse, ClaimedByTerm) {
    for (const char* term :
         {"xterm", "xterm-256color", "xterm-kitty", "tmux-256color", "screen", "screen-256color",
          "rxvt-unicode-256color", "foot", "alacritty", "st-256color"}) {
        EXPECT_TRUE(terminal_reports_mouse(term)) << term;
    }
    for (const char* term : {"linux", "vt220", "vt100", "dumb", "ansi", ""}) {
        EXPECT_FALSE(terminal_reports_mouse(term)) << term;
    }
    EXPECT_FALSE(terminal_reports_mouse(nullptr));
}

TEST(TerminalColour, GuessedFromTerm) {
    EXPECT_TRUE(terminal_has_colour("xterm-256color", nullptr));
    EXPECT_TRUE(terminal_has_colour("screen", nullptr));
    EXPECT_TRUE(terminal_has_colour("tmux-256color", nullptr));
    EXPECT_TRUE(terminal_has_colour("linux", nullptr));
    EXPECT_TRUE(terminal_has_colour("vt220", "truecolor"));
    EXPECT_FALSE(terminal_has_colour("vt220", nullptr));
    EXPECT_FALSE(terminal_has_colour("dumb", "truecolor"));
    EXPECT_FALSE(terminal_has_colour("xterm-mono", nullptr));
    EXPECT_FALSE(terminal_has_colour(nullptr, nullptr));
}

} // namespace
