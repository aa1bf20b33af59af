// Helpers of the headmend tests: a temporary working directory, files as
// byte strings, key scripts of typed answers and scripted whole runs.
#pragma once

#include "console/console.h"
#include "dbf/dbf_layout.h"
#include "headmend/headmend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

// A small customer file: three character fields and five records.
inline const std::vector<DbfField> customer_fields = {{"name", 12}, {"city", 9}, {"code", 3}};
inline const std::vector<std::vector<std::string>> customer_records = {
    {"Ada", "London", "A1"},   {"Grace", "Arlington", "G2"}, {"Linus", "Helsinki", "L3"},
    {"Barbara", "Boston", ""}, {"Edsger", "Nuenen", "E5"},
};

// A field value padded to its width.
inline std::string padded(const std::string& value, int width) {
    std::string text = value;
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// A dBASE III file holding the records above, as dBASE would have written it.
inline std::string customer_file() {
    std::string bytes = dbase3_file_bytes(customer_fields);
    const std::size_t header_length =
        static_cast<std::size_t>(dbase3_header_length(customer_fields.size()));
    bytes.resize(header_length);
    bytes.replace(4, 4,
                  little_endian_bytes(static_cast<std::uint32_t>(customer_records.size()), 4));
    for (const auto& record : customer_records) {
        bytes += ' ';
        for (std::size_t k = 0; k < customer_fields.size(); ++k) {
            bytes += padded(record[k], customer_fields[k].width);
        }
    }
    bytes += '\x1a';
    return bytes;
}

// The customer file with its whole header overwritten by garbage.
inline std::string garbled_customer_file() {
    std::string bytes = customer_file();
    const std::size_t header_length =
        static_cast<std::size_t>(dbase3_header_length(customer_fields.size()));
    for (std::size_t i = 0; i < header_length; ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    return bytes;
}

// Everything a command writes to its standard output.
inline std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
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
