// Empty dBASE III files as independent readers (dbfread and dbf) see them.
#include "dbf/dbf_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

// A fresh temporary directory, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbf-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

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

struct ReaderCase {
    std::vector<DbfField> fields;
    std::string described; // fields as the readers print them
};

TEST(Dbase3Readers, AcceptTheEmptyFiles) {
    std::string many_fields;
    std::vector<DbfField> many;
    for (int k = 1; k <= 128; ++k) {
        many.push_back({"field" + std::to_string(k), k % 78 + 1});
        many_fields +=
            (k > 1 ? " FIELD" : "FIELD") + std::to_string(k) + ":C" + std::to_string(k % 78 + 1);
    }
    const std::vector<ReaderCase> cases = {
        {{{"Custname", 10}}, "CUSTNAME:C10"},
        {{{"cust name", 5}, {"Customer_Number", 78}, {"x y", 1}}, "CUST:C5 CUSTOMER_N:C78 X:C1"},
        {many, many_fields},
    };
    TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::filesystem::path file = dir.path / ("T" + std::to_string(i) + ".DBF");
        std::ofstream(file, std::ios::binary) << dbase3_file_bytes(cases[i].fields);
        const std::string output =
            command_output("/usr/bin/python3 " READ_DBF_SCRIPT " '" + file.string() + "'");
        EXPECT_EQ(output,
                  "dbfread 0 " + cases[i].described + "\ndbf 0 " + cases[i].described + "\n");
    }
}

} // namespace
