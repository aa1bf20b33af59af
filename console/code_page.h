// Code page 437: the glyph of every character code as Unicode, and the
// code of a typed Unicode character.
#pragma once

#include <cstdint>
#include <string>

// The UTF-8 text of a code's glyph; 0 and 32 are spaces, 1-31 and 127 the
// PC's symbols.
const std::string& glyph_utf8(std::uint8_t code);

// The code page 437 code of a Unicode character, or -1 when it has none.
int code_for_unicode(char32_t character);
