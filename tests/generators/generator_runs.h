// Helpers of the generators' tests, beside the painter's: whole scripted
// runs of panelix, the lines it writes for a painted row, and whole screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../painter/painter_runs.h"
#include "console/console.h"
#include "painter/panelix.h"
#include "test_support.h"

// A whole run to the exit message.
inline Console run_to_exit(const Keys& keys) {
    Console console = scripted_console(keys);
    EXPECT_EQ(run_panelix(console), 0);
    EXPECT_EQ(row_text(console, 1).substr(0, 44), "Panelix program (Version 3.3) terminated at ");
    return console;
}

// A run that stops where its keys run out, to look at that screen.
inline Console run_until_keys_end(const Keys& keys) {
    Console console = scripted_console(keys);
    EXPECT_THROW(run_panelix(console), ScriptExhausted);
    return console;
}

// The screen's rows 1-25 against the listed rows; the others are blank.
inline void expect_screen(const Console& console,
                          const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::string> expected(25, std::string(80, ' '));
    for (const auto& [row, text] : rows)
        expected[row - 1].replace(0, text.size(), text);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(row_text(console, row), expected[row - 1]) << "row " << row;
}

// The two SAY lines of a row.
inline std::vector<std::string> say_lines(int row, const std::string& text) {
    const std::string line = text + std::string(80 - text.size(), ' ');
    return {"@  " + std::to_string(row) + " ,0 SAY \"" + line.substr(0, 40) + "\";",
            "+ \"" + line.substr(40) + "\""};
}

// The parts joined into one list of lines.
inline std::vector<std::string> lines_of(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The SET lines at the head of every command file.
inline const std::vector<std::string> set_lines = {"SET TALK OFF", "SET FORMAT TO SCREEN", "ERASE",
                                                   "SET BELL OFF", "SET COLON OFF"};
