// The names of keys as tests and the console probe write them: "{F1}",
// "{Alt-E}", "{Enter}", and the PC scan codes they stand for.
#pragma once

#include <string>

// Scan codes of the extended keys that the key decoder produces.
namespace scan {
inline constexpr int shift_tab = 15;
inline constexpr int f1 = 59;          // F1-F10: 59-68
inline constexpr int shift_f1 = 84;    // 84-93
inline constexpr int ctrl_f1 = 94;     // 94-103
inline constexpr int alt_f1 = 104;     // 104-113
inline constexpr int alt_digit1 = 120; // Alt-1 to Alt-0: 120-129
inline constexpr int f11 = 133;
inline constexpr int f12 = 134;
inline constexpr int shift_f11 = 135;
inline constexpr int shift_f12 = 136;
inline constexpr int ctrl_f11 = 137;
inline constexpr int ctrl_f12 = 138;
inline constexpr int alt_f11 = 139;
inline constexpr int alt_f12 = 140;
} // namespace scan

// The key of a name inside braces ("F1", "Alt-E", "Enter"), or "" when the
// name is unknown.
std::string key_for_name(const std::string& name);

// The scan code of a letter key (Alt-letter gives it), 0 for other characters.
int letter_scan_code(char letter);

// How a key is written: "{F1}" for a named key, the character itself for
// a printable one, "{0,nn}" for an unnamed extended key, "{Ctrl-nn}" otherwise.
std::string name_of_key(const std::string& key);
