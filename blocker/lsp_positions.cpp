// UTF-16 columns over UTF-8 bytes, with the code page 437 reading of bytes
// that are not UTF-8.
#include "blocker/lsp_positions.h"

#include "code_page/code_page.h"

namespace {

// The bytes of the character at the start of `bytes` (not empty) and
// whether it is well-formed UTF-8: no overlong form, no surrogate, nothing
// past U+10FFFF. A byte that is not is one character of its own.
struct CharacterSize {
    std::size_t bytes = 1;
    bool utf8 = false;
    char32_t character = 0;
};

CharacterSize character_at(std::string_view bytes) {
    Utf8Character read = read_utf8(bytes);
    if (!read.whole)
        return {};
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = read.character;
    if (c < least[read.length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return {};
    return {read.length, true, c};
}

} // namespace

// One character at a time: a character above U+FFFF takes two units, any
// other one.
LineWalk walk_line(std::string_view line, std::size_t byte_limit, std::size_t unit_limit) {
    LineWalk walk;
    while (walk.bytes < line.size()) {
        std::string_view rest = line.substr(walk.bytes);
        auto lead = static_cast<unsigned char>(rest[0]);
        CharacterSize size = lead < 0x80 ? CharacterSize{1, true, lead} : character_at(rest);
        std::size_t units = size.utf8 && size.character > 0xFFFF ? 2 : 1;
        if (walk.bytes + size.bytes > byte_limit || walk.units + units > unit_limit)
            break;
        walk.bytes += size.bytes;
        walk.units += units;
    }
    return walk;
}

// Copies well-formed characters and replaces the other bytes by glyphs.
std::string protocol_text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t plain = 0; // start of the bytes not yet copied
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        CharacterSize size = character_at(bytes.substr(at));
        if (size.utf8) {
            at += size.bytes;
            continue;
        }
        text.append(bytes.substr(plain, at - plain));
        text.append(glyph_utf8(static_cast<std::uint8_t>(bytes[at])));
        plain = ++at;
    }
    text.append(bytes.substr(plain));
    return text;
}
