// The key decoder's tables: which PC key each sequence that terminals send
// stands for, plain and with Shift, Ctrl and Alt, and what Alt with a
// punctuation key gives. Read by the decoder alone.
#pragma once

#include <array>

#include "console/scan_codes.h"

// The scan codes of a key plain and with Shift, Ctrl and Alt.
struct KeyCodes {
    int plain, shift, ctrl, alt;
};

// The cursor and editing keys.
constexpr KeyCodes home{scan::home, scan::home, scan::ctrl_home, scan::alt_home},
    up{scan::up, scan::up, scan::ctrl_up, scan::alt_up},
    page_up{scan::page_up, scan::page_up, scan::ctrl_page_up, scan::alt_page_up},
    left{scan::left, scan::left, scan::ctrl_left, scan::alt_left},
    right{scan::right, scan::right, scan::ctrl_right, scan::alt_right},
    end{scan::end, scan::end, scan::ctrl_end, scan::alt_end},
    down{scan::down, scan::down, scan::ctrl_down, scan::alt_down},
    page_down{scan::page_down, scan::page_down, scan::ctrl_page_down, scan::alt_page_down},
    insert{scan::ins, scan::ins, scan::ctrl_ins, scan::alt_ins},
    del{scan::del, scan::del, scan::ctrl_del, scan::alt_del};

// Function key n (1-12).
constexpr KeyCodes function_key(int n) {
    if (n <= 10) {
        return {scan::f(n), scan::shift_f(n), scan::ctrl_f(n), scan::alt_f(n)};
    }
    return n == 11 ? KeyCodes{scan::f11, scan::shift_f11, scan::ctrl_f11, scan::alt_f11}
                   : KeyCodes{scan::f12, scan::shift_f12, scan::ctrl_f12, scan::alt_f12};
}

// Keys sent as CSI number ~ (xterm, VT220, tmux, the Linux console).
struct TildeKey {
    int number;
    KeyCodes codes;
    bool shifted; // the Linux console's Shift-F3 to Shift-F10
};

constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, home, false},
    {2, insert, false},
    {3, del, false},
    {4, end, false},
    {5, page_up, false},
    {6, page_down, false},
    {7, home, false},
    {8, end, false},
    {11, function_key(1), false},
    {12, function_key(2), false},
    {13, function_key(3), false},
    {14, function_key(4), false},
    {15, function_key(5), false},
    {17, function_key(6), false},
    {18, function_key(7), false},
    {19, function_key(8), false},
    {20, function_key(9), false},
    {21, function_key(10), false},
    {23, function_key(11), false},
    {24, function_key(12), false},
    {25, function_key(3), true},
    {26, function_key(4), true},
    {28, function_key(5), true},
    {29, function_key(6), true},
    {31, function_key(7), true},
    {32, function_key(8), true},
    {33, function_key(9), true},
    {34, function_key(10), true},
}};

// Keys sent as CSI or SS3 with a final letter.
struct LetterKey {
    char final_byte;
    KeyCodes codes;
};

constexpr std::array<LetterKey, 10> letter_keys = {{
    {'A', up},
    {'B', down},
    {'C', right},
    {'D', left},
    {'H', home},
    {'F', end},
    {'P', function_key(1)},
    {'Q', function_key(2)},
    {'R', function_key(3)},
    {'S', function_key(4)},
}};

// Alt with a punctuation key, a shifted digit, Enter, Backspace or Tab: the
// PC's code of that key (a shifted character gives its key's code).
struct AltKey {
    char character;
    int scan_code;
};

constexpr std::array<AltKey, 35> alt_keys = {{
    {'-', scan::alt_minus},         {'_', scan::alt_minus},        {'=', scan::alt_equals},
    {'+', scan::alt_equals},        {'{', scan::alt_left_bracket}, {']', scan::alt_right_bracket},
    {'}', scan::alt_right_bracket}, {';', scan::alt_semicolon},    {':', scan::alt_semicolon},
    {'\'', scan::alt_quote},        {'"', scan::alt_quote},        {'`', scan::alt_backquote},
    {'~', scan::alt_backquote},     {'\\', scan::alt_backslash},   {'|', scan::alt_backslash},
    {',', scan::alt_comma},         {'<', scan::alt_comma},        {'.', scan::alt_period},
    {'>', scan::alt_period},        {'/', scan::alt_slash},        {'?', scan::alt_slash},
    {'!', scan::alt_digit1},        {'@', scan::alt_digit1 + 1},   {'#', scan::alt_digit1 + 2},
    {'$', scan::alt_digit1 + 3},    {'%', scan::alt_digit1 + 4},   {'^', scan::alt_digit1 + 5},
    {'&', scan::alt_digit1 + 6},    {'*', scan::alt_digit1 + 7},   {'(', scan::alt_digit1 + 8},
    {')', scan::alt_digit0},        {'\r', scan::alt_enter},       {'\x7f', scan::alt_backspace},
    {'\b', scan::alt_backspace},    {'\t', scan::alt_tab},
}};
