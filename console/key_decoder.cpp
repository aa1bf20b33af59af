// The key decoder's parsers: CSI and SS3 sequences with xterm
// modifier parameters, the Linux console's function keys, Alt as an ESC
// prefix, and UTF-8 text mapped to code page 437.
#include "console/key_decoder.h"

#include "code_page/code_page.h"
#include "console/console.h"
#include "console/key_names.h"
#include "console/key_tables.h"

#include <array>

namespace {

constexpr char esc = 0x1b;

// Bracketed paste: the text comes between CSI 200 ~ and CSI 201 ~.
constexpr int paste_start_number = 200;
constexpr std::string_view paste_end_sequence = "\x1b[201~";
// The longest CSI sequence the decoders wait for.
constexpr std::size_t longest_csi = 32;

// Whether a byte is a graphic ASCII character (space to tilde).
bool is_graphic(char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// A decoded key of `length` bytes.
DecodedKey key_of(std::string key, std::size_t length) {
    return {DecodeStatus::key, std::move(key), length};
}

// `length` bytes that no key stands for.
DecodedKey not_mine(std::size_t length) {
    return {DecodeStatus::not_mine, "", length};
}

// The bytes so far may begin a sequence.
DecodedKey need_more() {
    return {};
}

// The key of a code set under an xterm modifier parameter (1 + Shift 1,
// Alt 2, Ctrl 4); Ctrl wins over Alt, Alt over Shift.
DecodedKey modified_key(const KeyCodes& codes, int modifier, std::size_t length) {
    const int bits = modifier - 1;
    if (bits < 0 || bits > 7) {
        return not_mine(length);
    }
    const int code = bits & 4   ? codes.ctrl
                     : bits & 2 ? codes.alt
                     : bits & 1 ? codes.shift
                                : codes.plain;
    return key_of(extended_key(code), length);
}

// A mouse report: a left button pressed in a cell of the 80 x 25 grid is
// the click key with its cell; releases, other buttons, the wheel, motion
// and cells outside the grid are no key.
DecodedKey mouse_report(int button, int col, int row, bool pressed, std::size_t length) {
    const bool left_press =
        pressed && (button & (3 | 32 | 64 | 128)) == 0; // Shift, Alt, Ctrl may be held
    std::string key = left_press ? click_key(row, col) : "";
    return key.empty() ? not_mine(length) : key_of(std::move(key), length);
}

// A mouse report of the old form: ESC [ M and three bytes, each 32 more than
// the button, the column and the row.
DecodedKey decode_x10_mouse(std::string_view bytes, bool timed_out) {
    constexpr std::size_t length = 6;
    for (std::size_t at = 3; at < length; ++at) {
        if (at == bytes.size()) {
            return timed_out ? not_mine(at) : need_more();
        }
        if (static_cast<unsigned char>(bytes[at]) < 32) {
            return not_mine(at); // broken off by a control byte
        }
    }
    const auto value = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) - 32; };
    return mouse_report(value(3), value(4), value(5), true, length);
}

// A mouse report of the SGR form (mode 1006): ESC [ < button ; column ; row,
// then M for a press or m for a release.
DecodedKey decode_sgr_mouse(std::string_view parameters, char final_byte, std::size_t length) {
    int numbers[3] = {0, 0, 0};
    int count = 0;
    bool digits_seen = false;
    for (const char ch : parameters) {
        if (ch >= '0' && ch <= '9' && numbers[count] <= 9999) {
            numbers[count] = numbers[count] * 10 + (ch - '0');
            digits_seen = true;
        } else if (ch == ';' && digits_seen && count < 2) {
            ++count;
            digits_seen = false;
        } else {
            return not_mine(length);
        }
    }
    if (count != 2 || !digits_seen || (final_byte != 'M' && final_byte != 'm')) {
        return not_mine(length);
    }
    return mouse_report(numbers[0], numbers[1], numbers[2], final_byte == 'M', length);
}

// A CSI sequence: ESC [ parameters final.
DecodedKey decode_csi(std::string_view bytes, bool timed_out) {
    constexpr std::size_t longest = longest_csi;
    if (bytes.size() < 3) {
        return timed_out ? not_mine(bytes.size()) : need_more();
    }
    if (bytes[2] == '[') { // the Linux console's F1-F5: ESC [ [ A-E
        if (bytes.size() < 4) {
            return timed_out ? not_mine(bytes.size()) : need_more();
        }
        if (bytes[3] >= 'A' && bytes[3] <= 'E') {
            return key_of(extended_key(scan::f1 + bytes[3] - 'A'), 4);
        }
        return not_mine(is_graphic(bytes[3]) ? 4 : 3);
    }
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F) {
        ++at;
    }
    if (at > longest) {
        return {DecodeStatus::too_long, "", at};
    }
    if (at == bytes.size()) {
        return timed_out ? not_mine(at) : need_more();
    }
    const char final_byte = bytes[at];
    const std::size_t length = at + 1;
    if (final_byte < 0x40 || final_byte > 0x7E) {
        return not_mine(at); // broken off: drop what came before this byte
    }
    if (final_byte == 'M' && at == 2) {
        return decode_x10_mouse(bytes, timed_out);
    }
    if (bytes[2] == '<') {
        return decode_sgr_mouse(bytes.substr(3, at - 3), final_byte, length);
    }
    // Parameters: up to two numbers separated by ';'; anything else (private
    // markers, intermediates, more numbers) is a sequence of no key.
    int numbers[2] = {1, 1};
    int count = 0;
    bool digits_seen = false;
    for (std::size_t n = 2; n < at; ++n) {
        const char ch = bytes[n];
        if (ch >= '0' && ch <= '9') {
            if (!digits_seen) {
                numbers[count] = 0;
                digits_seen = true;
            }
            numbers[count] = numbers[count] * 10 + (ch - '0');
            if (numbers[count] > 9999) {
                return not_mine(length);
            }
        } else if (ch == ';' && count == 0) {
            count = 1;
            digits_seen = false;
        } else {
            return not_mine(length);
        }
    }
    if (final_byte == '~' && count == 0 && numbers[0] == paste_start_number) {
        return {DecodeStatus::paste_start, "", length};
    }
    if (final_byte == '~') {
        for (const TildeKey& tilde : tilde_keys) {
            if (tilde.number == numbers[0]) {
                const int modifier = tilde.shifted ? ((numbers[1] - 1) | 1) + 1 : numbers[1];
                return modified_key(tilde.codes, modifier, length);
            }
        }
        return not_mine(length);
    }
    if (final_byte == 'Z' && at == 2) { // Shift-Tab
        return key_of(extended_key(scan::shift_tab), length);
    }
    for (const LetterKey& letter : letter_keys) {
        if (letter.final_byte == final_byte) {
            return modified_key(letter.codes, numbers[1], length);
        }
    }
    return not_mine(length);
}

// An SS3 sequence: ESC O, an optional modifier digit, a final character.
// A control byte where the final should be breaks it off: ESC O was Alt-O
// (or ESC O digit nothing) and the byte starts what comes next.
DecodedKey decode_ss3(std::string_view bytes, bool timed_out) {
    const DecodedKey alt_o = key_of(extended_key(letter_scan_code('O')), 2);
    if (bytes.size() < 3) {
        return timed_out ? alt_o : need_more();
    }
    int modifier = 1;
    std::size_t at = 2;
    if (bytes[at] >= '1' && bytes[at] <= '8') {
        modifier = bytes[at++] - '0';
        if (at == bytes.size()) {
            return timed_out ? not_mine(at) : need_more();
        }
        if (bytes[at] < 0x40 || bytes[at] > 0x7E) {
            return not_mine(at);
        }
    } else if (!is_graphic(bytes[at])) {
        return alt_o;
    }
    const char final_byte = bytes[at];
    if (final_byte == 'M') { // keypad Enter
        return key_of("\r", at + 1);
    }
    // The keypad in application mode: j-y stand for * + , - . / 0-9.
    if (final_byte >= 'j' && final_byte <= 'y') {
        return key_of(std::string(1, static_cast<char>(final_byte - 'j' + '*')), at + 1);
    }
    for (const LetterKey& letter : letter_keys) {
        if (letter.final_byte == final_byte) {
            return modified_key(letter.codes, modifier, at + 1);
        }
    }
    return not_mine(at + 1);
}

// A sequence that starts with ESC: Esc itself, Alt with a key, CSI, SS3.
DecodedKey decode_escape(std::string_view bytes, bool timed_out) {
    if (bytes.size() == 1) {
        return timed_out ? key_of("\x1b", 1) : need_more();
    }
    const char second = bytes[1];
    if (second == '[') {
        return decode_csi(bytes, timed_out);
    }
    if (second == 'O') {
        return decode_ss3(bytes, timed_out);
    }
    if (second >= '1' && second <= '9') {
        return key_of(extended_key(scan::alt_digit1 + second - '1'), 2);
    }
    if (second == '0') {
        return key_of(extended_key(scan::alt_digit0), 2);
    }
    if (const int letter = letter_scan_code(second); letter != 0) {
        return key_of(extended_key(letter), 2);
    }
    for (const AltKey& alt : alt_keys) {
        if (alt.character == second) {
            return key_of(extended_key(alt.scan_code), 2);
        }
    }
    // Esc, then whatever follows as its own key: a space (Esc then Space
    // typed quickly, which tmux passes on as Alt-Space), a control byte or
    // a character beyond ASCII.
    return key_of("\x1b", 1);
}

// A UTF-8 character, as its code page 437 code.
DecodedKey decode_utf8(std::string_view bytes, bool timed_out) {
    const Utf8Character read = read_utf8(bytes);
    if (read.cut_short && !timed_out) {
        return need_more();
    }
    const int code = read.whole ? code_for_unicode(read.character) : -1;
    if (code < 0) {
        return {DecodeStatus::no_glyph, "", read.length};
    }
    return key_of(std::string(1, static_cast<char>(code)), read.length);
}

} // namespace

// The first key of the bytes.
DecodedKey decode_key(std::string_view bytes, int ms_since_last_byte) {
    if (bytes.empty()) {
        return need_more();
    }
    const bool timed_out = ms_since_last_byte >= escape_wait_ms;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) {
        return decode_escape(bytes, timed_out);
    }
    if (first == 127) { // the Backspace key of most terminals
        return key_of("\b", 1);
    }
    if (first == 0) { // terminals send Ctrl-@ as the byte 0
        return key_of(extended_key(scan::ctrl_at), 1);
    }
    if (first >= 0x80) {
        return decode_utf8(bytes, timed_out);
    }
    return key_of(std::string(1, static_cast<char>(first)), 1);
}

namespace {

// Esc inside a paste: the paste's end, a CSI sequence to drop whole, or
// the Esc alone to drop.
DecodedKey decode_pasted_escape(std::string_view bytes) {
    if (bytes.size() == 1) {
        return need_more();
    }
    if (bytes[1] != '[') {
        return not_mine(1);
    }
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F) {
        ++at;
    }
    if (at > longest_csi) {
        return not_mine(at); // no end of a paste: drop what came, the rest is text
    }
    if (at == bytes.size()) {
        return need_more();
    }
    if (bytes[at] < 0x40 || bytes[at] > 0x7E) {
        return not_mine(at); // broken off by this byte
    }
    if (bytes.substr(0, at + 1) == paste_end_sequence) {
        return {DecodeStatus::paste_end, "", at + 1};
    }
    return not_mine(at + 1);
}

} // namespace

// The first character of pasted text.
DecodedKey decode_pasted(std::string_view bytes) {
    if (bytes.empty()) {
        return need_more();
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) {
        return decode_pasted_escape(bytes);
    }
    if (first == '\r' || first == '\n') {
        return key_of("\r", 1);
    }
    if (first < 0x20 || first == 127) {
        return not_mine(1);
    }
    if (first >= 0x80) {
        return decode_utf8(bytes, false);
    }
    return key_of(std::string(1, static_cast<char>(first)), 1);
}
