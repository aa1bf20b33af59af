// Helpers of the headmend tests: a temporary working directory, files as
// byte strings, key scripts of typed answers and scripted whole runs.
#pragma once

#include "console/console.h"
#include "dbf/dbf_layout.h"
#include "headmend/headmend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

using Keys = std::vector<std::string>;

// The keys of typed answers, each answer followed by Enter.
inline Keys typed(std::initializer_list<std::string> answers) {
    Keys keys;
    for (const std::string& answer : answers) {
        if (!answer.empty()) {
            keys.push_back(answer);
        }
        keys.push_back("{Enter}");
    }
    return keys;
}

// Two key scripts one after the other.
inline Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A whole file's bytes.
inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes a whole file.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names of the files in a directory, sorted.
inline std::vector<std::string> directory_names(const std::filesystem::path& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A screen row without its trailing spaces.
inline std::string screen_row(const Console& console, int row) {
    std::string text = row_text(console, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The screen rows 1-24 that a teletype dialogue leaves after printing these
// lines (the last one is the line the cursor stands on).
inline std::vector<std::string> scrolled_rows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows(lines.size() > 24 ? lines.end() - 24 : lines.begin(),
                                  lines.end());
    rows.resize(24);
    return rows;
}

// How a scripted whole run ended.
struct ScriptedRun {
    Console console;
    int exit_code = -1;
    bool keys_ran_out = false;
};

// Runs headmend on a script of keys, to its end or until the keys run out.
inline ScriptedRun run_keys(const Keys& keys) {
    ScriptedRun run{scripted_console(keys)};
    try {
        run.exit_code = run_headmend(run.console);
    } catch (const ScriptExhausted&) {
        run.keys_ran_out = true;
    }
    release_console(run.console);
    return run;
}

// Every test works in a temporary directory of its own.
class HeadmendTest : public ::testing::Test {
  protected:
    std::filesystem::path old_directory;
    std::filesystem::path directory;

    void SetUp() override {
        old_directory = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "headmend-XXXXXX").string();
        directory = mkdtemp(pattern.data());
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(old_directory);
        std::filesystem::remove_all(directory);
    }
};
