// The key reader: bytes in, keys out, with the Esc wait measured on the
// times it is told and the keyboard buffer's limit.
#include "console/key_reader.h"

#include "console/key_decoder.h"

namespace {

// Decodes the pending bytes into keys as far as they go, and puts the keys
// in the buffer as long as it has room; when the bytes have timed out,
// nothing stays pending. Says whether a key found the buffer full.
bool decode_pending(KeyReader& reader, bool timed_out) {
    std::string& bytes = reader.pending_bytes;
    bool dropped = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (reader.dropping_sequence) {
            // The rest of an overlong sequence: parameters, then its final byte.
            const char byte = bytes[at];
            if (byte >= 0x20 && byte <= 0x7E) {
                ++at;
                reader.dropping_sequence = byte < 0x40;
                continue;
            }
            reader.dropping_sequence = false;
        }
        const std::string_view rest = std::string_view(bytes).substr(at);
        DecodedKey decoded = decode_key(rest, timed_out ? escape_wait_ms : 0);
        if (decoded.status == DecodeStatus::need_more) {
            break;
        }
        at += decoded.length;
        if (decoded.status == DecodeStatus::key) {
            if (reader.waiting_keys.size() < keyboard_buffer_keys) {
                reader.waiting_keys.push_back(std::move(decoded.key));
            } else {
                dropped = true;
            }
        } else if (decoded.status == DecodeStatus::no_glyph) {
            reader.beep_due = true;
        } else if (decoded.status == DecodeStatus::too_long) {
            reader.dropping_sequence = true;
        }
    }
    bytes.erase(0, at);
    if (timed_out) {
        reader.dropping_sequence = false;
    }
    return dropped;
}

// One beep when keys begin to be dropped.
void note_dropped_keys(KeyReader& reader) {
    if (!reader.overflow_beeped) {
        reader.beep_due = true;
        reader.overflow_beeped = true;
    }
}

// Whether the time since the last bytes ends any sequence they began.
bool timed_out(const KeyReader& reader, std::int64_t now_ms) {
    return now_ms - reader.last_byte_ms >= escape_wait_ms;
}

} // namespace

// Settles what the pause before these bytes decided, then decodes them;
// a feed that drops no key ends an overflow.
void feed_key_bytes(KeyReader& reader, std::string_view bytes, std::int64_t now_ms) {
    bool dropped = timed_out(reader, now_ms) && decode_pending(reader, true);
    reader.pending_bytes += bytes;
    reader.last_byte_ms = now_ms;
    dropped = decode_pending(reader, false) || dropped;
    if (dropped) {
        note_dropped_keys(reader);
    } else {
        reader.overflow_beeped = false; // the overflow is over
    }
}

// Settles timed-out bytes, then hands out the oldest key.
std::string take_key(KeyReader& reader, std::int64_t now_ms) {
    if (!reader.pending_bytes.empty() && timed_out(reader, now_ms) &&
        decode_pending(reader, true)) {
        note_dropped_keys(reader);
    }
    if (reader.waiting_keys.empty()) {
        return "";
    }
    std::string key = std::move(reader.waiting_keys.front());
    reader.waiting_keys.pop_front();
    return key;
}

// The end of the Esc wait after the last bytes.
std::int64_t pending_decided_at(const KeyReader& reader) {
    return reader.pending_bytes.empty() ? 0 : reader.last_byte_ms + escape_wait_ms;
}

// Reads and clears the flag.
bool take_beep(KeyReader& reader) {
    const bool due = reader.beep_due;
    reader.beep_due = false;
    return due;
}
