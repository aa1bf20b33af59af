// Helpers of the headmend tests: a temporary working directory, files as
// byte strings, key scripts of typed answers and scripted whole runs.
#pragma once

#include "console/console.h"
#include "dbf/dbf_layout.h"
#include "headmend/data_file.h"
#include "headmend/headmend.h"

#include "screen_pictures.h"
#include "test_support.h"

#include <cctype>
#include <filesystem>
#include <initializer_list>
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

// The screen rows 1-24 without trailing spaces.
inline std::vector<std::string> shown_rows(const Console& console) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 24; ++row) {
        rows.push_back(trimmed_row(console, row));
    }
    return rows;
}

// Trailing spaces taken off every row.
inline std::vector<std::string> trimmed(std::vector<std::string> rows) {
    for (std::string& row : rows) {
        row = trimmed(row);
    }
    return rows;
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

// Checks that a run used every key and ended normally.
inline void expect_completed(const ScriptedRun& run) {
    EXPECT_FALSE(run.keys_ran_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console.script.next_key, run.console.script.keys.size());
}

// A new dBASE III file of character fields, with no records, built here
// byte by byte as dBASE lays one out: version 3, the last update 84-11-11,
// the record count, the header's length (32 bytes a field and 34) and a
// record's (1 and the widths), then a 32-byte descriptor for each field
// (its name in capitals, filled with zero bytes to 11, type C at byte 11,
// the width at byte 16), the 13 and the 0 that end them, and the
// end-of-file mark.
inline std::string dbase3_fixture(const std::vector<DbfField>& fields) {
    const auto zeros = [](std::size_t count) { return std::string(count, '\0'); };
    const auto two_bytes = [](std::size_t value) {
        return std::string{static_cast<char>(value % 256), static_cast<char>(value / 256)};
    };
    std::size_t record_length = 1;
    for (const DbfField& field : fields)
        record_length += static_cast<std::size_t>(field.width);
    std::string bytes = "\x03\x54\x0b\x0b" + zeros(4) + two_bytes(32 * fields.size() + 34) +
                        two_bytes(record_length) + zeros(20);
    for (const DbfField& field : fields) {
        std::string name;
        for (const char letter : field.name)
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        bytes += name + zeros(11 - name.size()) + "C" + zeros(4) + static_cast<char>(field.width) +
                 zeros(15);
    }
    return bytes + "\x0d" + zeros(1) + "\x1a";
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
    std::string bytes = dbase3_fixture(customer_fields);
    const std::size_t header_length = 32 * customer_fields.size() + 34;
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
    const std::size_t header_length = 32 * customer_fields.size() + 34;
    for (std::size_t i = 0; i < header_length; ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    return bytes;
}

// Every test works in a temporary directory of its own.
class HeadmendTest : public ::testing::Test {
  protected:
    WorkingFolder working{"headmend"};
    const std::filesystem::path directory = working.folder.path;
};
