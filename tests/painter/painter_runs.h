// Helpers of the painter's tests: key lists, whole scripted runs of panelix,
// expected screen rows, and a temporary folder to run in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "painter/panelix.h"
#include "test_support.h"

using Keys = std::vector<std::string>;

// The keys of both lists, in order.
inline Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A whole run of panelix from a key list; the run ends at its exit message
// or where the keys run out.
struct PanelixRun {
    Console console;
    int status = -1;
    bool keys_ran_out = false;
};

// Runs panelix on the run's console to its exit message or to where the
// keys run out.
inline void play(PanelixRun& run) {
    try {
        run.status = run_panelix(run.console);
    } catch (const ScriptExhausted&) {
        run.keys_ran_out = true;
    }
}

inline PanelixRun run_keys(const std::vector<std::string>& key_names, bool colour_adapter = true) {
    PanelixRun run{scripted_console(key_names, colour_adapter)};
    play(run);
    return run;
}

// The keys that lead from the start to a blank editor: the colour display,
// no stored menu.
inline std::vector<std::string> to_editor(const std::vector<std::string>& editor_keys) {
    std::vector<std::string> keys = {"C", "N"};
    keys.insert(keys.end(), editor_keys.begin(), editor_keys.end());
    return keys;
}

// An 80-character row holding text from column col, spaces elsewhere.
inline std::string row_with(int col, const std::string& text) {
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return row;
}

// A string of code page 437 codes.
inline std::string codes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values)
        text += static_cast<char>(value);
    return text;
}

// How many beeps (800 Hz, 4 ticks) a run sounded.
inline int beep_count(const Console& console) {
    int count = 0;
    for (const Tone& tone : console.script.tones)
        count += tone.frequency == 800 && tone.ticks == 4 ? 1 : 0;
    return count;
}

// Runs each test in a fresh temporary folder of its own.
class InTempFolder : public ::testing::Test {
  protected:
    WorkingFolder working{"panelix-test"};
};
