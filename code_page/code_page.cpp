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

std::string cp437_from_utf8(std::string_view text) {
    std::string converted;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 128) {
            converted += text[at++];
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t character = lead & (0x3F >> (length - 1));
        std::size_t next = at + 1;
        while (next < at + length && next < text.size() &&
               (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            character = character << 6 | (static_cast<unsigned char>(text[next]) & 0x3F);
            ++next;
        }
        const int code = length > 1 && next == at + length ? code_for_unicode(character) : -1;
        converted += code < 0 ? '?' : static_cast<char>(code);
        at = next;
    }
    return converted;
}
