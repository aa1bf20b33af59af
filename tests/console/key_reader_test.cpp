// The key reader with the times it is told: the Esc wait, sequences split
// over reads, several keys in one read, bursts kept whole within the bound
// on memory, bracketed pastes, and random byte streams, none of which may
// type a byte of a sequence.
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

// A burst of 10,000 keys, in reads of a terminal's size while the program
// reads one key after each: every key comes out, in order, and no beep.
TEST(KeyReader, BurstOfTenThousandKeysComesOutInOrder) {
    std::string burst;
    Keys expected;
    for (int n = 0; n < 10000; ++n) {
        const std::string key =
            n % 5 == 4 ? "\x1b[B" : std::string(1, static_cast<char>('a' + n % 26));
        burst += key;
        expected.push_back(key == "\x1b[B" ? extended_key(80) : key);
    }
    KeyReader reader;
    Keys keys;
    for (std::size_t at = 0; at < burst.size(); at += 4096) {
        feed_key_bytes(reader, std::string_view(burst).substr(at, 4096), 1000);
        keys.push_back(take_key(reader, 1000));
    }
    for (const std::string& key : keys_at(reader, 1000))
        keys.push_back(key);
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(take_beep(reader));
}

// 2 MiB at once and in reads: at most 4,096 keys and 64 KiB of bytes wait,
// the rest is dropped with one beep, the first keys are kept in order, and
// a key typed after the burst is read.
TEST(KeyReader, TwoMebibyteBurstStaysWithinTheBoundAndBeepsOnce) {
    std::string burst;
    for (int n = 0; n < 2 * 1024 * 1024; ++n)
        burst += static_cast<char>('a' + n % 26);
    for (const std::size_t read_size : {burst.size(), std::size_t{4096}}) {
        KeyReader reader;
        for (std::size_t at = 0; at < burst.size(); at += read_size) {
            feed_key_bytes(reader, std::string_view(burst).substr(at, read_size), 1000);
            EXPECT_LE(reader.waiting_keys.size(), 4096u);
            EXPECT_LE(reader.pending_bytes.size(), 64u * 1024);
        }
        EXPECT_TRUE(take_beep(reader)) << read_size;
        EXPECT_FALSE(take_beep(reader)) << read_size;
        const Keys keys = keys_at(reader, 1000);
        ASSERT_EQ(keys.size(), 4096u) << read_size;
        EXPECT_EQ(keys.front(), "a");
        EXPECT_EQ(keys.back(), std::string(1, static_cast<char>('a' + 4095 % 26)));
        feed_key_bytes(reader, "N", 2000);
        EXPECT_FALSE(take_beep(reader)) << read_size;
        EXPECT_EQ(keys_at(reader, 2000), Keys{"N"}) << read_size;
    }
}

// A paste is text: cut anywhere over reads, however long between them, Esc
// and the CSI sequences in it are dropped and Alt-looking bytes make no
// key; CR, LF and CR LF are each one Enter; other control bytes are
// dropped; the keys after the paste are keys again.
TEST(KeyReader, BracketedPasteIsTextAndEnterOnlyWhereverItIsCut) {
    const std::string paste = "\x1b[200~"
                              "ab\x1b[15~c\x1b"
                              "d\x1bOP\r\n"
                              "e\te\x7f\x01\n"
                              "f\r\xc3\xa9\x1b[1;5C\x1b\x1b[201~"
                              "\x1b[21~x";
    const Keys expected = {"a", "b", "c",  "d", "O",  "P",    "\r",
                           "e", "e", "\r", "f", "\r", "\x82", extended_key(68),
                           "x"};
    const std::size_t body_end = paste.find("\x1b[201~") + 6;
    for (std::size_t cut = 1; cut < paste.size(); ++cut) {
        // A terminal sends each bracket in one write; the text between may
        // come in parts at any time.
        const bool body = cut >= 6 && cut <= body_end;
        for (const int pause : body ? std::vector<int>{0, 1000} : std::vector<int>{0}) {
            KeyReader reader;
            feed_key_bytes(reader, paste.substr(0, cut), 1000);
            Keys keys = keys_at(reader, 1000 + pause);
            feed_key_bytes(reader, paste.substr(cut), 1000 + pause);
            for (const std::string& key : keys_at(reader, 1000 + pause))
                keys.push_back(key);
            EXPECT_EQ(keys, expected) << "cut at " << cut << ", pause " << pause;
            EXPECT_FALSE(reader.in_paste);
            EXPECT_FALSE(take_beep(reader));
        }
    }
}

// A paste that overflows the bound is still read to its end: the key sent
// with it is dropped with the overflow, a key after a pause is a key.
TEST(KeyReader, OverflowingPasteEndsWhereItEnds) {
    KeyReader reader;
    const std::string text(100000, 'q');
    feed_key_bytes(reader, "\x1b[200~" + text + "\x1b[201~\x1b[21~", 1000);
    EXPECT_TRUE(take_beep(reader));
    const Keys keys = keys_at(reader, 1000);
    EXPECT_EQ(keys.size(), 4096u);
    EXPECT_EQ(keys.back(), "q");
    feed_key_bytes(reader, "\x1b[21~", 2000);
    EXPECT_EQ(keys_at(reader, 2000), Keys{extended_key(68)});
}

// Keys dropped while the enlarge request shows: those that wait as bytes
// go too, and a paste they were in still ends where it ends.
TEST(KeyReader, DroppingKeysDropsTheBytesThatWaitToo) {
    KeyReader reader;
    feed_key_bytes(reader, "\x1b[200~" + std::string(6000, 'z') + "\x1b[20", 1000);
    EXPECT_FALSE(reader.pending_bytes.empty());
    drop_waiting_keys(reader);
    EXPECT_EQ(keys_at(reader, 1000), Keys{});
    feed_key_bytes(reader, "1~\x1b[21~", 1001);
    EXPECT_EQ(keys_at(reader, 1001), Keys{extended_key(68)});
    EXPECT_FALSE(take_beep(reader));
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
