// The PC keyboard's codes: the scan codes of the extended keys, which reach
// the programs as "\0" followed by the code, and the control codes of the
// one-character keys.
#pragma once

#include <string>
#include <string_view>

namespace scan {

// The letter keys in the keyboard's rows: Q-P from 16, A-L from 30, Z-M
// from 44. Alt with a letter gives the letter key's code.
inline constexpr std::string_view letter_rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
inline constexpr int letter_row_starts[] = {16, 30, 44};

// The code of Alt with an upper-case letter, 0 for any other character.
constexpr int alt_letter(char upper) {
    for (int row = 0; row < 3; ++row) {
        const auto at = letter_rows[row].find(upper);
        if (upper != '\0' && at != std::string_view::npos)
            return letter_row_starts[row] + static_cast<int>(at);
    }
    return 0;
}

inline constexpr int alt_c = alt_letter('C');
inline constexpr int alt_d = alt_letter('D');
inline constexpr int alt_e = alt_letter('E');
inline constexpr int alt_i = alt_letter('I');
inline constexpr int alt_m = alt_letter('M');
inline constexpr int alt_p = alt_letter('P');
inline constexpr int alt_r = alt_letter('R');
inline constexpr int alt_s = alt_letter('S');
inline constexpr int alt_u = alt_letter('U');

// The function keys F1-F10 plain, with Shift, Ctrl and Alt.
inline constexpr int f1 = 59;       // 59-68
inline constexpr int shift_f1 = 84; // 84-93
inline constexpr int ctrl_f1 = 94;  // 94-103
inline constexpr int alt_f1 = 104;  // 104-113

// Function key n (1-10) plain, with Shift, Ctrl and Alt.
constexpr int f(int n) {
    return f1 + n - 1;
}
constexpr int shift_f(int n) {
    return shift_f1 + n - 1;
}
constexpr int ctrl_f(int n) {
    return ctrl_f1 + n - 1;
}
constexpr int alt_f(int n) {
    return alt_f1 + n - 1;
}

inline constexpr int f11 = 133;
inline constexpr int f12 = 134;
inline constexpr int shift_f11 = 135;
inline constexpr int shift_f12 = 136;
inline constexpr int ctrl_f11 = 137;
inline constexpr int ctrl_f12 = 138;
inline constexpr int alt_f11 = 139;
inline constexpr int alt_f12 = 140;

// Alt with the digit keys: Alt-1 to Alt-9, then Alt-0.
inline constexpr int alt_digit1 = 120; // 120-128
inline constexpr int alt_digit0 = 129;

// The cursor and editing keys plain, with Ctrl and with Alt.
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int page_up = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int page_down = 81;
inline constexpr int ins = 82;
inline constexpr int del = 83;
inline constexpr int ctrl_left = 115;
inline constexpr int ctrl_right = 116;
inline constexpr int ctrl_end = 117;
inline constexpr int ctrl_page_down = 118;
inline constexpr int ctrl_home = 119;
inline constexpr int ctrl_page_up = 132;
inline constexpr int ctrl_up = 141;
inline constexpr int ctrl_down = 145;
inline constexpr int ctrl_ins = 146;
inline constexpr int ctrl_del = 147;
inline constexpr int alt_home = 151;
inline constexpr int alt_up = 152;
inline constexpr int alt_page_up = 153;
inline constexpr int alt_left = 155;
inline constexpr int alt_right = 157;
inline constexpr int alt_end = 159;
inline constexpr int alt_down = 160;
inline constexpr int alt_page_down = 161;
inline constexpr int alt_ins = 162;
inline constexpr int alt_del = 163;

// Alt with the other keys, and Ctrl-@ (Ctrl-2).
inline constexpr int alt_backspace = 14;
inline constexpr int shift_tab = 15;
inline constexpr int alt_left_bracket = 26;
inline constexpr int alt_right_bracket = 27;
inline constexpr int alt_enter = 28;
inline constexpr int alt_semicolon = 39;
inline constexpr int alt_quote = 40;
inline constexpr int alt_backquote = 41;
inline constexpr int alt_backslash = 43;
inline constexpr int alt_comma = 51;
inline constexpr int alt_period = 52;
inline constexpr int alt_slash = 53;
inline constexpr int alt_minus = 130;
inline constexpr int alt_equals = 131;
inline constexpr int alt_tab = 165;
inline constexpr int ctrl_at = 3;

// Not a PC key: a left click of the mouse, whose cell the console keeps in
// mouse_row and mouse_col.
inline constexpr int mouse_click = 240;

} // namespace scan

// The one-character keys the programs answer by their control codes.
inline constexpr char backspace_key = 8;
inline constexpr char ctrl_l_key = 12;
inline constexpr char enter_key = 13;
inline constexpr char ctrl_z_key = 26;
inline constexpr char esc_key = 27;

// Whether a key is the one-character key of a code.
inline bool is_key(const std::string& key, char code) {
    return key.size() == 1 && key[0] == code;
}

// The scan code of an extended key, -1 for a one-character key.
inline int scan_code_of(const std::string& key) {
    return key.size() == 2 && key[0] == '\0' ? static_cast<unsigned char>(key[1]) : -1;
}
