// The key reader: holds the bytes that came from the terminal until they
// make keys, decides when a lone Esc is the Esc key, turns a bracketed
// paste into typed characters, and keeps every key waiting in order until
// it is read, within a bound on memory: keys are decoded as the program
// reads them, so that a burst waits as bytes. It is fed bytes and told the
// time, and never reads a clock or a file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// How many decoded keys may wait to be read, and how many bytes may wait
// to be decoded; input beyond them is read and dropped.
inline constexpr std::size_t most_waiting_keys = 4096;
inline constexpr std::size_t most_pending_bytes = 64 * 1024;

struct KeyReader {
    std::string pending_bytes;            // bytes not decoded yet
    std::int64_t last_byte_ms = 0;        // when the last bytes came
    bool dropping_sequence = false;       // inside a sequence too long for any key
    bool in_paste = false;                // between the two brackets of a paste
    bool paste_after_cr = false;          // the last pasted byte was CR: an LF joins it
    std::deque<std::string> waiting_keys; // decoded and not yet read
    // More came than may wait: the keys of this burst are dropped until a
    // pause in the input, with one beep.
    bool overflowing = false;
    bool beep_due = false; // an overflow began, or a character had no glyph
};

// Takes the bytes that came at a time (milliseconds on a steady clock).
void feed_key_bytes(KeyReader& reader, std::string_view bytes, std::int64_t now_ms);

// The next waiting key at a time, or "" when none is waiting; a lone Esc
// becomes the Esc key once escape_wait_ms have passed without more bytes.
std::string take_key(KeyReader& reader, std::int64_t now_ms);

// Drops every key that waits, those of the bytes not decoded yet too; the
// start of a sequence still waits for its rest.
void drop_waiting_keys(KeyReader& reader);

// The time at which the pending bytes are decided without more bytes, 0
// when none are pending.
std::int64_t pending_decided_at(const KeyReader& reader);

// Whether a beep is due; taking it clears it.
bool take_beep(KeyReader& reader);
