// The code page 437 glyph of every byte, in UTF-8, for showing listings on a
// terminal: no byte of a listing reaches a terminal as a raw control code.
#pragma once

#include <string_view>

// The UTF-8 text of the glyph of `byte` (0 shows as a blank).
std::string_view cp437_glyph(unsigned char byte);
