// The names of keys as tests and the console probe write them: "{F1}",
// "{Alt-E}", "{Enter}", and the PC scan codes they stand for.
#pragma once

#include <string>

#include "console/scan_codes.h"

// The key of a name inside braces ("F1", "Alt-E", "Enter", "Click 5,10" for
// a left click in row 5, column 10), or "" when the name is unknown.
std::string key_for_name(const std::string& name);

// The key a left click in a cell of the grid is read as: the click key
// with the cell's row and column in two more bytes, which read_key takes
// off; "" for a cell outside the grid.
std::string click_key(int row, int col);

// The scan code of a letter key (Alt-letter gives it), 0 for other characters.
int letter_scan_code(char letter);

// How a key is written: "{F1}" for a named key, the character itself for
// a printable one, "{0,nn}" for an unnamed extended key, "{Ctrl-nn}" otherwise.
std::string name_of_key(const std::string& key);
