// A real repair: a dBASE III file with records whose header is garbage is
// mended from an empty file of the same structure, and an independent
// reader (dbfread) then reads every record back.
#include "headmend_test_support.h"

#include <array>
#include <cstdio>

namespace {

const std::vector<DbfField> fields = {{"name", 12}, {"city", 9}, {"code", 3}};
const std::vector<std::vector<std::string>> records = {
    {"Ada", "London", "A1"},   {"Grace", "Arlington", "G2"}, {"Linus", "Helsinki", "L3"},
    {"Barbara", "Boston", ""}, {"Edsger", "Nuenen", "E5"},
};

// A field value padded to its width.
std::string padded(const std::string& value, int width) {
    std::string text = value;
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// A dBASE III file holding the records above, as dBASE would have written it.
std::string file_with_records() {
    std::string bytes = dbase3_file_bytes(fields);
    const std::size_t header_length = static_cast<std::size_t>(dbase3_header_length(fields.size()));
    bytes.resize(header_length);
    bytes.replace(4, 4, little_endian_bytes(static_cast<std::uint32_t>(records.size()), 4));
    for (const auto& record : records) {
        bytes += ' ';
        for (std::size_t k = 0; k < fields.size(); ++k) {
            bytes += padded(record[k], fields[k].width);
        }
    }
    bytes += '\x1a';
    return bytes;
}

// Everything a command writes to its standard output.
std::string command_output(const std::string& command) {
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

TEST_F(HeadmendTest, RepairedFileReadsBackWithEveryRecord) {
    const std::string sound = dbase3_file_bytes(fields);
    std::string damaged = file_with_records();
    const std::size_t header_length = static_cast<std::size_t>(dbase3_header_length(fields.size()));
    for (std::size_t i = 0; i < header_length; ++i) {
        damaged[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    write_file("EMPTY.DBF", sound);
    write_file("CUSTOMER.DBF", damaged);

    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "customer", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console.script.next_key, run.console.script.keys.size());
    EXPECT_EQ(file_bytes("EMPTY.DBF"), sound);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), file_with_records());

    std::string expected = std::to_string(records.size()) + "\n";
    for (const auto& record : records) {
        expected += record[0] + "|" + record[1] + "|" + record[2] + "\n";
    }
    EXPECT_EQ(command_output("/usr/bin/python3 " READ_RECORDS_SCRIPT " CUSTOMER.DBF"), expected);
}

} // namespace
