// The code page 437 table read backwards: the code of a typed character;
// text converted to UTF-8 and back.
#include "code_page/code_page.h"

#include <map>

// The code of a Unicode character; look-alikes that keyboards type (Greek
// beta, the ohm and micro signs) map to their code page 437 forms.
int code_for_unicode(char32_t character) {
    static const std::map<char32_t, int> codes = [] {
        std::map<char32_t, int> table = {{0x03B2, 225}, {0x2126, 234}, {0x2211, 228}};
        for (int code = 255; code >= 1; --code) {
            table[cp437_unicode[static_cast<std::size_t>(code)]] = code;
        }
        return table;
    }();
    const auto found = codes.find(character);
    return found == codes.end() ? -1 : found->second;
}

// Codes 128-255 become their glyphs' UTF-8 bytes.
std::string utf8_from_cp437(std::string_view text) {
    std::string converted;
    for (const char ch : text) {
        const auto code = static_cast<std::uint8_t>(ch);
        if (code < 128) {
            converted += ch;
        } else {
            converted += glyph_utf8(code);
        }
    }
    return converted;
}

// The lead byte tells the length; each byte after it gives six bits.
Utf8Character read_utf8(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1, true, false};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || lead == 0xC0 || lead == 0xC1)
        return {0, 1, false, false};
    char32_t character = lead & (0x3F >> (length - 1));
    for (std::size_t n = 1; n < length; ++n) {
        if (n == bytes.size())
            return {0, n, false, true};
        const auto next = static_cast<unsigned char>(bytes[n]);
        if ((next & 0xC0) != 0x80)
            return {0, n, false, false};
        character = character << 6 | (next & 0x3F);
    }
    return {character, length, true, false};
}

// Character by character, ASCII as it is.
std::string cp437_from_utf8(std::string_view text) {
    std::string converted;
    while (!text.empty()) {
        const Utf8Character read = read_utf8(text);
        if (read.whole && read.length == 1) {
            converted += text[0];
        } else {
            // An overlong form of an ASCII character is not UTF-8 either.
            const int code =
                read.whole && read.character >= 0x80 ? code_for_unicode(read.character) : -1;
            converted += code < 0 ? '?' : static_cast<char>(code);
        }
        text.remove_prefix(read.length);
    }
    return converted;
}
