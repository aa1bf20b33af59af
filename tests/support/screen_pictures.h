// Screens as pictures for the tests: what the 25 rows show as UTF-8 text,
// one line a row, every time of day written hh:mm:ss, and their attributes
// as letters, one letter a cell. Expected pictures are written as raw
// strings that start with a newline.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "code_page/code_page.h"
#include "console/console.h"
#include "test_support.h"

// A grid row's bytes without its trailing spaces.
inline std::string trimmed_row(const Console& console, int row) {
    return trimmed(row_text(console, row));
}

// One row as a UTF-8 line without its trailing spaces, its times of day
// written hh:mm:ss.
inline std::string row_picture(const Console& console, int row) {
    std::string line;
    for (int col = 1; col <= screen_cols; ++col)
        line += glyph_utf8(read_cell(console, row, col).ch);
    return with_times_of_day_hidden(trimmed(line));
}

// The rows 1-25 as UTF-8 lines, each without its trailing spaces; the
// picture ends after the last row that shows anything.
inline std::string screen_picture(const Console& console) {
    std::string picture;
    std::string blank_rows;
    for (int row = 1; row <= screen_rows; ++row) {
        const std::string line = row_picture(console, row);
        if (line.empty()) {
            blank_rows += "\n";
            continue;
        }
        picture += blank_rows + line + "\n";
        blank_rows.clear();
    }
    return picture;
}

// The attributes of rows 1-25, one letter a cell by the legend; an
// attribute the legend lacks shows as '?'.
inline std::string attribute_picture(const Console& console, const std::map<int, char>& legend) {
    std::string picture;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const auto letter = legend.find(read_cell(console, row, col).attr);
            picture += letter == legend.end() ? '?' : letter->second;
        }
        picture += "\n";
    }
    return picture;
}

// An expected picture written as a raw string: the newline after R"( is
// not part of it.
inline std::string picture(const char* raw) {
    const std::string text = raw;
    return text.empty() || text[0] != '\n' ? text : text.substr(1);
}
