// The key decoder: turns the bytes a terminal sends into PC key strings,
// by the structure of the sequences rather than a terminal database.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How long a lone Esc waits for the rest of a sequence, in milliseconds.
inline constexpr int escape_wait_ms = 25;

enum class DecodeStatus {
    key,         // `length` bytes make `key`
    not_mine,    // `length` bytes are a sequence no key stands for: drop them
    no_glyph,    // `length` bytes are a character code page 437 lacks: drop and beep
    need_more,   // the bytes may be the start of a sequence: wait for more
    too_long,    // `length` bytes begin a sequence too long for any key: drop them
                 // and the rest of it, up to its final byte
    paste_start, // `length` bytes open a bracketed paste: what follows is text
    paste_end,   // `length` bytes close a bracketed paste
};

struct DecodedKey {
    DecodeStatus status = DecodeStatus::need_more;
    std::string key;
    std::size_t length = 0;
};

// Decodes the first key of the bytes read so far, given the milliseconds
// since the last of them arrived.
DecodedKey decode_key(std::string_view bytes, int ms_since_last_byte);

// Decodes the first character of pasted text: a graphic character (UTF-8
// as its code page 437 code), a line end (CR or LF) as Enter, the paste's
// end, or bytes to drop: other control bytes, Esc and any sequence it
// begins. Nothing in a paste is a key of its own, and nothing in it is
// decided by the time: what the bytes end in waits for the next bytes.
DecodedKey decode_pasted(std::string_view bytes);
