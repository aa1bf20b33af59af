// The key reader: bytes in, keys out, with the Esc wait measured on the
// times it is told, pasted text typed as characters, and the bound on
// what may wait.
#include "console/key_reader.h"

#include "console/key_decoder.h"

#include <algorithm>

namespace {

// Decodes the first pending bytes of a paste; an LF right after a CR is
// the same line end.
DecodedKey decode_paste_bytes(KeyReader& reader, std::string_view bytes) {
    DecodedKey decoded = decode_pasted(bytes);
    if (decoded.status == DecodeStatus::need_more) {
        return decoded;
    }
    const bool after_cr = reader.paste_after_cr;
    reader.paste_after_cr = decoded.status == DecodeStatus::key && bytes[0] == '\r';
    if (after_cr && bytes[0] == '\n') {
        decoded.status = DecodeStatus::not_mine;
    }
    if (decoded.status == DecodeStatus::paste_end) {
        reader.in_paste = false;
    }
    return decoded;
}

// Puts a decoded key in the buffer; the first key that finds it full
// begins an overflow, which drops it and every key after it.
void keep_key(KeyReader& reader, std::string key) {
    if (!reader.overflowing && reader.waiting_keys.size() >= most_waiting_keys) {
        reader.overflowing = true;
        reader.beep_due = true;
    }
    if (!reader.overflowing) {
        reader.waiting_keys.push_back(std::move(key));
    }
}

// Decodes the pending bytes into keys, up to a full buffer, or with `all`
// every one of them, dropping the keys that find no room; when the bytes
// have timed out, nothing stays pending outside a paste. Dropped keys are
// decoded all the same, so that what follows is read as it was meant, a
// paste's end too.
void decode_pending(KeyReader& reader, bool timed_out, bool all) {
    std::string& bytes = reader.pending_bytes;
    std::size_t at = 0;
    while (at < bytes.size() && (all || reader.waiting_keys.size() < most_waiting_keys)) {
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
        DecodedKey decoded = reader.in_paste ? decode_paste_bytes(reader, rest)
                                             : decode_key(rest, timed_out ? escape_wait_ms : 0);
        if (decoded.status == DecodeStatus::need_more) {
            break;
        }
        at += decoded.length;
        if (decoded.status == DecodeStatus::key) {
            keep_key(reader, std::move(decoded.key));
        } else if (decoded.status == DecodeStatus::no_glyph) {
            reader.beep_due = true;
        } else if (decoded.status == DecodeStatus::too_long) {
            reader.dropping_sequence = true;
        } else if (decoded.status == DecodeStatus::paste_start) {
            reader.in_paste = true;
            reader.paste_after_cr = false;
        }
    }
    bytes.erase(0, at);
    if (timed_out && bytes.empty()) {
        reader.dropping_sequence = false;
    }
}

// Whether the time since the last bytes ends any sequence they began.
bool timed_out(const KeyReader& reader, std::int64_t now_ms) {
    return now_ms - reader.last_byte_ms >= escape_wait_ms;
}

} // namespace

// Settles what the pause before these bytes decided (a pause also ends an
// overflow), then keeps the bytes to be decoded as keys are read. Bytes
// that do not fit in the bound are decoded at once with those that wait,
// and the keys that find no room are dropped.
void feed_key_bytes(KeyReader& reader, std::string_view bytes, std::int64_t now_ms) {
    if (timed_out(reader, now_ms)) {
        if (!reader.pending_bytes.empty()) {
            decode_pending(reader, true, reader.overflowing);
        }
        reader.overflowing = false;
    }
    reader.last_byte_ms = now_ms;
    while (!bytes.empty()) {
        const std::size_t room = most_pending_bytes - reader.pending_bytes.size();
        if (!reader.overflowing && bytes.size() <= room) {
            reader.pending_bytes.append(bytes);
            decode_pending(reader, false, false);
            return;
        }
        // Decoding every byte leaves at most the start of one sequence
        // pending, which makes room for the next part.
        const std::size_t part = std::min(room, bytes.size());
        reader.pending_bytes.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
        decode_pending(reader, false, true);
    }
}

// Settles timed-out bytes, hands out the oldest key, and decodes more
// keys once half of the buffer has been read.
std::string take_key(KeyReader& reader, std::int64_t now_ms) {
    const bool decided = timed_out(reader, now_ms);
    if (!reader.pending_bytes.empty() && decided) {
        decode_pending(reader, true, reader.overflowing);
    }
    if (reader.waiting_keys.empty()) {
        return "";
    }
    std::string key = std::move(reader.waiting_keys.front());
    reader.waiting_keys.pop_front();
    if (!reader.pending_bytes.empty() && reader.waiting_keys.size() < most_waiting_keys / 2) {
        decode_pending(reader, decided, false);
    }
    return key;
}

// Decodes the bytes that wait, so that what follows them is read as it
// was meant, and drops all keys.
void drop_waiting_keys(KeyReader& reader) {
    reader.waiting_keys.clear();
    const bool overflowing = reader.overflowing;
    reader.overflowing = true; // every key is dropped, without a beep
    decode_pending(reader, false, true);
    reader.overflowing = overflowing;
}

// The end of the Esc wait after the last bytes; inside a paste the bytes
// wait for more, however long it takes.
std::int64_t pending_decided_at(const KeyReader& reader) {
    return reader.pending_bytes.empty() || reader.in_paste ? 0
                                                           : reader.last_byte_ms + escape_wait_ms;
}

// Reads and clears the flag.
bool take_beep(KeyReader& reader) {
    const bool due = reader.beep_due;
    reader.beep_due = false;
    return due;
}
