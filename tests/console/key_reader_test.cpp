// The key reader with the times it is told: the Esc wait, sequences split
// over reads, several keys in one read, the keyboard buffer's limit, and
// random byte streams, none of which may type a byte of a sequence.
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every key waiting at a time.
std::vector<std::string> keys_at(KeyReader& reader, std::int64_t now_ms) {
    std::vector<std::string> keys;
    for (std::string key = take_key(reader, now_ms); !key.empty(); key = take_key(reader, now_ms)) {
        keys.push_back(key);
    }
    return keys;
}

using Keys = std::vector<std::string>;

TEST(KeyReader, LoneEscIsEscOnlyAfterTheWait) {
    KeyReader reader;
    feed_key_bytes(reader, "\x1b", 1000);
    EXPECT_EQ(keys_at(reader, 1024), Keys{});
    EXPECT_EQ(pending_decided_at(reader), 1025);
    EXPECT_EQ(keys_at(reader, 1025), Keys{"\x1b"});
    EXPECT_EQ(pending_decided_at(reader), 0);

    KeyReader alt;
    feed_key_bytes(alt, "\x1b", 1000);
    feed_key_bytes(alt, "x", 1024); // just before the wait ends: Alt-X
    EXPECT_EQ(keys_at(alt, 1024), Keys{extended_key(45)});

    KeyReader apart;
    feed_key_bytes(apart, "\x1b", 1000);
    feed_key_bytes(apart, "x", 1025); // just after: Esc, then x
    EXPECT_EQ(keys_at(apart, 1025), (Keys{"\x1b", "x"}));
}

TEST(KeyReader, SequenceSplitOverTwoReads) {
    KeyReader reader;
    feed_key_bytes(reader, "\x1b[1;", 1000);
    EXPECT_EQ(keys_at(reader, 1020), Keys{});
    feed_key_bytes(reader, "5C", 1020);
    EXPECT_EQ(keys_at(reader, 1020), Keys{extended_key(116)}); // Ctrl-Right

    KeyReader utf8;
    feed_key_bytes(utf8, "\xe2\x94", 1000);
    feed_key_bytes(utf8, "\x80", 1001);
    EXPECT_EQ(keys_at(utf8, 1001), Keys{"\xc4"}); // the box line
}

TEST(KeyReader, SeveralKeysInOneRead) {
    KeyReader reader;
    feed_key_bytes(reader, "a\x1bOP\x1b[15;5~\xc3\xa9\r\x1b[B\x7f", 1000);
    EXPECT_EQ(keys_at(reader, 1000), (Keys{"a", extended_key(59), extended_key(98), "\x82", "\r",
                                           extended_key(80), "\b"}));
}

TEST(KeyReader, AltOThenUp) {
    KeyReader reader;
    feed_key_bytes(reader, "\x1bO\x1b[A", 1000);
    EXPECT_EQ(keys_at(reader, 1000), (Keys{extended_key(24), extended_key(72)}));

    KeyReader apart; // Alt-O alone, Up a moment later
    feed_key_bytes(apart, "\x1bO", 1000);
    feed_key_bytes(apart, "\x1b[A", 1100);
    EXPECT_EQ(keys_at(apart, 1100), (Keys{extended_key(24), extended_key(72)}));
}

TEST(KeyReader, OverlongSequenceIsDroppedUpToItsFinalByte) {
    KeyReader reader;
    feed_key_bytes(reader, "\x1b[" + std::string(40, '1'), 1000);
    feed_key_bytes(reader, std::string(30, ';') + "~z", 1001);
    EXPECT_EQ(keys_at(reader, 1001), Keys{"z"});
}

TEST(KeyReader, CharacterWithoutGlyphBeeps) {
    KeyReader reader;
    feed_key_bytes(reader,
                   "\xe2\x82\xac"
                   "a",
                   1000); // the euro sign
    EXPECT_TRUE(take_beep(reader));
    EXPECT_FALSE(take_beep(reader));
    EXPECT_EQ(keys_at(reader, 1000), Keys{"a"});
}

TEST(KeyReader, BufferHoldsFifteenKeysAndAnOverflowBeepsOnce) {
    KeyReader reader;
    std::string paste;
    for (int n = 0; n < 300; ++n) {
        paste += static_cast<char>('a' + n % 26);
    }
    feed_key_bytes(reader, paste.substr(0, 256), 1000);
    EXPECT_TRUE(take_beep(reader));
    EXPECT_EQ(take_key(reader, 1000), "a");
    feed_key_bytes(reader, paste.substr(256), 1001); // the paste goes on: no second beep
    EXPECT_FALSE(take_beep(reader));
    EXPECT_EQ(keys_at(reader, 1001),
              (Keys{"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "w"}));
    feed_key_bytes(reader, "Y", 2000);
    EXPECT_FALSE(take_beep(reader));
    EXPECT_EQ(keys_at(reader, 2000), Keys{"Y"});
    feed_key_bytes(reader, paste.substr(0, 16), 3000); // a later paste beeps again
    EXPECT_TRUE(take_beep(reader));
    EXPECT_EQ(keys_at(reader, 3000).size(), 15u);
}

// Random byte streams. Which bytes belong to an escape sequence follows
// from the structure of sequences alone (ECMA-48): ESC [ parameters and
// intermediates 0x20-0x3F, one final byte 0x40-0x7E; ESC O, an optional
// modifier digit, one final character; ESC and a graphic character other
// than space. A control byte or a byte beyond ASCII breaks a sequence off
// and counts on its own.
enum class Scan { ground, escape, csi, ss3, ss3_digit };

struct ByteRole {
    bool in_sequence = false;
    bool keypad_final = false; // the final of ESC O j-y, the keypad's * to 9
};

std::vector<ByteRole> byte_roles(const std::string& bytes) {
    std::vector<ByteRole> roles(bytes.size());
    Scan state = Scan::ground;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const bool graphic = byte >= 0x20 && byte <= 0x7E;
        const bool final_byte = byte >= 0x40 && byte <= 0x7E;
        const bool breaks = !graphic; // control, ESC, DEL or beyond ASCII
        if (state == Scan::escape) {
            state = Scan::ground;
            if (byte == '[') {
                state = Scan::csi;
            } else if (byte == 'O') {
                state = Scan::ss3;
            }
            roles[at].in_sequence = graphic && byte != ' ';
            if (roles[at].in_sequence) {
                continue;
            }
        } else if (state == Scan::csi || state == Scan::ss3 || state == Scan::ss3_digit) {
            if (!breaks && (state != Scan::ss3_digit || final_byte)) {
                roles[at].in_sequence = true;
                roles[at].keypad_final = state == Scan::ss3 && byte >= 'j' && byte <= 'y';
                const bool parameter = state == Scan::csi && !final_byte;
                const bool modifier = state == Scan::ss3 && byte >= '1' && byte <= '8';
                state = parameter ? Scan::csi : modifier ? Scan::ss3_digit : Scan::ground;
                continue;
            }
            state = Scan::ground;
        }
        if (byte == 0x1b) {
            roles[at].in_sequence = true;
            state = Scan::escape;
        }
    }
    return roles;
}

// A stream of bytes that sequences are made of, and a few of any value.
std::string random_stream(std::mt19937& random, std::size_t length) {
    static const std::string alphabet = std::string("\x1b\x1b\x1b\x1b[[[OO<;;~") +
                                        "0123456789ABCDHFMmPZajwxz -\r\t\x01\x7f" +
                                        "\xc3\xa9\xe2\x94\x80";
    std::string bytes;
    for (std::size_t n = 0; n < length; ++n) {
        const std::uint32_t pick = random();
        bytes +=
            pick % 16 == 0 ? static_cast<char>(pick >> 8) : alphabet[(pick >> 8) % alphabet.size()];
    }
    return bytes;
}

// Whether a key types a character.
bool printable(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x20 && key[0] != 0x7f;
}

TEST(KeyReader, RandomStreamsNeverTypeTheBytesOfASequence) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const std::string bytes = random_stream(random, 1 + random() % 120);
        const std::vector<ByteRole> roles = byte_roles(bytes);

        // Byte by byte, so that every key is known by the byte that made it.
        KeyReader single;
        std::vector<std::string> keys;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            feed_key_bytes(single, bytes.substr(at, 1), 1000);
            for (const std::string& key : keys_at(single, 1000)) {
                ASSERT_FALSE(key.empty());
                if (printable(key) && roles[at].in_sequence) {
                    const char keypad = static_cast<char>(bytes[at] - 'j' + '*');
                    EXPECT_TRUE(roles[at].keypad_final && key == std::string(1, keypad))
                        << "seed " << seed << ": byte " << at << " typed as " << key;
                }
                keys.push_back(key);
            }
        }
        for (const std::string& key : keys_at(single, 1000 + escape_wait_ms)) {
            keys.push_back(key);
        }
        EXPECT_TRUE(single.pending_bytes.empty()) << "seed " << seed;
        EXPECT_FALSE(single.dropping_sequence) << "seed " << seed;

        // In reads of any size, within the Esc wait, the keys are the same.
        KeyReader chunked;
        std::vector<std::string> chunked_keys;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t size = 1 + random() % 7;
            feed_key_bytes(chunked, bytes.substr(at, size), 1000 + static_cast<int>(at));
            at += size;
            for (const std::string& key : keys_at(chunked, 1000 + static_cast<int>(at))) {
                chunked_keys.push_back(key);
            }
        }
        for (const std::string& key : keys_at(chunked, 2000 + escape_wait_ms)) {
            chunked_keys.push_back(key);
        }
        EXPECT_EQ(chunked_keys, keys) << "seed " << seed;
        EXPECT_TRUE(chunked.pending_bytes.empty()) << "seed " << seed;
    }
}

} // namespace
