// Byte-exact checks of the dBASE II and dBASE III layouts and of the field
// name area.
#include "dbf/dbf_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The byte at `offset` as a number.
int byte_at(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

// `count` fields F1, F2, ... of width 1, 2, ... (cycling through 1-78).
std::vector<DbfField> numbered_fields(int count) {
    std::vector<DbfField> fields;
    for (int k = 1; k <= count; ++k) {
        fields.push_back({"f" + std::to_string(k), (k - 1) % 78 + 1});
    }
    return fields;
}

// Checks that every byte of `bytes` is zero except the listed ones, which
// hold the listed values.
void expect_bytes(const std::string& bytes, const std::map<std::size_t, int>& nonzero) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto it = nonzero.find(i);
        EXPECT_EQ(byte_at(bytes, i), it == nonzero.end() ? 0 : it->second) << "offset " << i;
    }
}

struct NameCase {
    std::string name;
    std::string area;
};

TEST(DbaseFieldName, FillsTheTenByteArea) {
    const std::vector<NameCase> cases = {
        {"cust name", std::string("CUST\0\0\0\0\0\0", 10)},
        {"Customer_Number", "CUSTOMER_N"},
        {"x yz", std::string("X\0\0\0\0\0\0\0\0\0", 10)},
        {"abcdefghijkl", "ABCDEFGHIJ"},
        {"Custname", std::string("CUSTNAME\0\0", 10)},
        {"a1_{z}\x82", std::string("A1_{Z}\x82\0\0\0", 10)},
        {"", std::string(10, '\0')},
        {" lead", std::string(10, '\0')},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(dbase_field_name(c.name), c.area) << c.name;
    }
}

TEST(LittleEndianBytes, LowByteFirst) {
    EXPECT_EQ(little_endian_bytes(4130, 2), std::string("\x22\x10", 2));
    EXPECT_EQ(little_endian_bytes(40000, 4), std::string("\x40\x9c\0\0", 4));
    EXPECT_EQ(little_endian_bytes(65535, 2), "\xff\xff");
}

TEST(Dbase3File, OneFieldEndsWithItsEndOfFileMark) {
    const std::string bytes = dbase3_file_bytes({{"Custname", 10}});
    ASSERT_EQ(bytes.size(), 67u);
    std::map<std::size_t, int> expected = {{0, 3},   {1, 84},  {2, 11},  {3, 11},  {8, 66},
                                           {10, 11}, {43, 67}, {48, 10}, {64, 13}, {66, 26}};
    const std::string name = "CUSTNAME";
    for (std::size_t i = 0; i < name.size(); ++i) {
        expected[32 + i] = name[i];
    }
    expect_bytes(bytes, expected);
}

struct LengthCase {
    int fields;
    int header_length;
    std::size_t file_length;
    std::string length_bytes;   // bytes 8-11: the header's and a record's length
    std::string last_name_area; // the last descriptor's first 10 bytes
    int last_width;
};

TEST(Dbase3File, LengthsAndEndOfFileMark) {
    const std::vector<LengthCase> cases = {
        {1, 66, 67, std::string("\x42\x00\x02\x00", 4), std::string("F1\0\0\0\0\0\0\0\0", 10), 1},
        {2, 98, 99, std::string("\x62\x00\x04\x00", 4), std::string("F2\0\0\0\0\0\0\0\0", 10), 2},
        {3, 130, 131, std::string("\x82\x00\x07\x00", 4), std::string("F3\0\0\0\0\0\0\0\0", 10), 3},
        {128, 4130, 4131, "\x22\x10\x05\x11", std::string("F128\0\0\0\0\0\0", 10), 50},
    };
    for (const LengthCase& c : cases) {
        const std::vector<DbfField> fields = numbered_fields(c.fields);
        const std::string bytes = dbase3_file_bytes(fields);
        EXPECT_EQ(dbase3_header_length(fields.size()), c.header_length);
        ASSERT_EQ(bytes.size(), c.file_length) << c.fields;
        EXPECT_EQ(bytes.substr(8, 4), c.length_bytes) << c.fields;
        const std::size_t hl = static_cast<std::size_t>(c.header_length);
        EXPECT_EQ(byte_at(bytes, hl - 2), 13);
        EXPECT_EQ(byte_at(bytes, hl - 1), 0);
        EXPECT_EQ(byte_at(bytes, hl), 26);
        const std::size_t last = 32 * static_cast<std::size_t>(c.fields);
        EXPECT_EQ(bytes.substr(last, 10), c.last_name_area);
        EXPECT_EQ(byte_at(bytes, last + 11), 'C');
        EXPECT_EQ(byte_at(bytes, last + 16), c.last_width);
    }
    const std::string big = dbase3_file_bytes(numbered_fields(128));
    EXPECT_EQ(byte_at(big, 8), 34);
    EXPECT_EQ(byte_at(big, 9), 16);
}

TEST(Dbase3File, TerminatorOffsetOfAHeaderLength) {
    // A header of 32n+34 bytes, or 32n+33 without the 0 after the 13.
    for (const auto& [header_length, offset] : std::vector<std::pair<int, int>>{
             {65, 64}, {66, 64}, {97, 96}, {98, 96}, {4129, 4128}, {4130, 4128}}) {
        EXPECT_EQ(dbase3_terminator_offset(header_length), offset) << header_length;
    }
}

TEST(Dbase2File, OneFieldIsAlways522Bytes) {
    const std::string bytes = dbase2_file_bytes({{"Custname", 10}});
    ASSERT_EQ(bytes.size(), 522u);
    // Record count 0; date 11-11-84; record length 11.
    std::map<std::size_t, int> expected = {{0, 2},   {3, 11},  {4, 11},  {5, 84},  {6, 11},
                                           {19, 67}, {20, 10}, {24, 13}, {521, 26}};
    const std::string name = "CUSTNAME";
    for (std::size_t i = 0; i < name.size(); ++i) {
        expected[8 + i] = name[i];
    }
    expect_bytes(bytes, expected);
}

TEST(Dbase2File, FortyFieldsDescribeOnlyTheFirst32) {
    const std::string bytes = dbase2_file_bytes(numbered_fields(40));
    ASSERT_EQ(bytes.size(), 522u);
    for (std::size_t k = 0; k < 32; ++k) {
        const std::size_t at = 8 + 16 * k;
        const std::string name = "F" + std::to_string(k + 1);
        EXPECT_EQ(bytes.substr(at, 10), name + std::string(10 - name.size(), '\0'));
        EXPECT_EQ(byte_at(bytes, at + 11), 'C');
        EXPECT_EQ(byte_at(bytes, at + 12), k + 1);
    }
    EXPECT_EQ(byte_at(bytes, 520), 13);
    EXPECT_EQ(byte_at(bytes, 521), 26);
    // The record length of the 32 described fields of widths 1-32: 1 + 528.
    EXPECT_EQ(bytes.substr(6, 2), std::string("\x11\x02", 2));
}

TEST(HeaderRecord, SlicesCoverTheFirstTwelveBytes) {
    EXPECT_EQ(header_record_length, 12);
    const std::vector<ByteSlice> slices = {header_record_count, header_record_header_length,
                                           header_record_data_length};
    std::size_t next = 4; // after the format byte and the date
    for (const ByteSlice& slice : slices) {
        EXPECT_EQ(slice.offset, next);
        next += slice.width;
    }
    EXPECT_EQ(next, 12u);
    const std::string bytes = dbase3_file_bytes(numbered_fields(3));
    EXPECT_EQ(bytes.substr(header_record_header_length.offset, 2), std::string("\x82\x00", 2));
    EXPECT_EQ(bytes.substr(header_record_data_length.offset, 2), std::string("\x07\x00", 2));
}

} // namespace
