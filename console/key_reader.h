// The key reader: holds the bytes that came from the terminal until they
// make keys, decides when a lone Esc is the Esc key, and keeps the keys
// waiting to be read, no more than the PC's keyboard buffer held. It is fed
// bytes and told the time, and never reads a clock or a file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// How many keys may wait to be read; the PC's keyboard buffer held 15.
inline constexpr std::size_t keyboard_buffer_keys = 15;

struct KeyReader {
    std::string pending_bytes;            // bytes that do not make a key yet
    std::int64_t last_byte_ms = 0;        // when the last bytes came
    bool dropping_sequence = false;       // inside a sequence too long for any key
    std::deque<std::string> waiting_keys; // decoded and not yet read
    // Keys are being dropped from a full buffer and the beep for it was due
    // already: a paste that overflows beeps once, not once per read.
    bool overflow_beeped = false;
    bool beep_due = false; // keys found the buffer full, or a character had no glyph
};

// Takes the bytes that came at a time (milliseconds on a steady clock).
void feed_key_bytes(KeyReader& reader, std::string_view bytes, std::int64_t now_ms);

// The next waiting key at a time, or "" when none is waiting; a lone Esc
// becomes the Esc key once escape_wait_ms have passed without more bytes.
std::string take_key(KeyReader& reader, std::int64_t now_ms);

// The time at which the pending bytes are decided without more bytes, 0
// when none are pending.
std::int64_t pending_decided_at(const KeyReader& reader);

// Whether a beep is due; taking it clears it.
bool take_beep(KeyReader& reader);
