// The search for the records' start: the flags of every record line up, the
// start that explains the most records wins, filling after a byte 26 ends
// the records, a part record left over is counted.
#include "headmend_test_support.h"

#include "dbf/dbf_header.h"
#include "headmend/record_search.h"

namespace {

struct SearchCase {
    std::string what;
    std::string bytes;
    int header_length; // the sound file's
    int record_length;
    bool found;
    off_t start;
    std::int64_t count;
    std::int64_t left_over;
};

// `header` bytes of header (no blank or * in them) and then `tail`.
std::string file_of(int header, const std::string& tail) {
    return std::string(static_cast<std::size_t>(header), 'h') + tail;
}

TEST_F(HeadmendTest, RecordsStartWhereEveryFlagLinesUp) {
    for (const SearchCase& c : std::vector<SearchCase>{
             {"at the header length", file_of(66, " aaaa*bbbb cccc\x1a"), 66, 5, true, 66, 3, 0},
             {"one byte earlier", file_of(65, " aaaa*bbbb cccc\x1a"), 66, 5, true, 65, 3, 0},
             {"32 bytes later", file_of(98, " aaaa*bbbb"), 66, 5, true, 98, 2, 0},
             {"33 bytes later is too far", file_of(99, " aaaa*bbbb"), 66, 5, false, 0, 0, 0},
             {"no records, filled to a block", file_of(66, "\x1a" + std::string(61, '\0')), 66, 5,
              true, 66, 0, 0},
             {"a 26 with records after it",
              file_of(66, " aaaa\x1a"
                          "bbbbxccccxddddxeeeexffffxgggghhhhxiiiixjjjj"),
              66, 5, false, 0, 0, 0},
             {"a part record left over", file_of(66, " aaaa bb"), 66, 5, true, 66, 1, 3},
             {"only a part record", file_of(66, " aa"), 66, 5, true, 65, 0, 4},
             {"the most records win", file_of(65, " a b c d e f"), 66, 4, true, 65, 3, 0},
             {"an empty file", "", 66, 5, false, 0, 0, 0},
         }) {
        write_file("DATA.DBF", c.bytes);
        const DataFile file = open_data_file("DATA.DBF", false);
        // Untyped records behind one descriptor: the descriptors end at 65.
        const std::optional<FoundRecords> found = find_records(
            file, RecordShape{c.record_length, {}}, {65, c.header_length + 32, 65, -1});
        ASSERT_EQ(found.has_value(), c.found) << c.what;
        if (found) {
            EXPECT_EQ(found->start, c.start) << c.what;
            EXPECT_EQ(found->count, c.count) << c.what;
            EXPECT_EQ(found->left_over, c.left_over) << c.what;
        }
    }
}

} // namespace

namespace {

// A sound structure of five fields: a numeric field first (right-aligned,
// so the byte after every flag is a blank), text, a date, a logical and
// more text: records of 50 bytes.
struct Field {
    char type;
    int length;
};
const std::vector<Field> typed_fields = {{'N', 5}, {'C', 10}, {'D', 8}, {'L', 1}, {'C', 25}};
constexpr int typed_record_length = 50;

// The descriptors of these fields as a header of length 32n+33 or 32n+34.
std::string typed_header(int header_length, std::uint32_t count) {
    std::string bytes(32, '\0');
    bytes[0] = 3;
    bytes[1] = 124;
    bytes[2] = 1;
    bytes[3] = 2;
    bytes.replace(4, 4, little_endian_bytes(count, 4));
    bytes.replace(8, 2, little_endian_bytes(static_cast<std::uint32_t>(header_length), 2));
    bytes.replace(10, 2, little_endian_bytes(typed_record_length, 2));
    for (std::size_t k = 0; k < typed_fields.size(); ++k) {
        std::string descriptor(32, '\0');
        descriptor[0] = 'F';
        descriptor[1] = static_cast<char>('1' + k);
        descriptor[11] = typed_fields[k].type;
        descriptor[16] = static_cast<char>(typed_fields[k].length);
        bytes += descriptor;
    }
    bytes += '\r';
    bytes.resize(static_cast<std::size_t>(header_length), '\0');
    return bytes;
}

// Record r: " 1234Name r    19840101T" and a text of blanks after its start.
std::string typed_record(int r) {
    std::string number = std::to_string(r + 1);
    std::string record =
        std::string(1, r % 9 == 4 ? '*' : ' ') + std::string(5 - number.size(), ' ') + number;
    std::string name = "Name " + std::to_string(r);
    name.resize(10, ' ');
    record += name + "1984" + (r % 12 < 9 ? "0" : "") + std::to_string(r % 12 + 1) + "15";
    record += r % 2 == 0 ? "T" : "f";
    std::string text = "Text of " + std::to_string(r);
    text.resize(25, ' ');
    return record + text;
}

// The damaged file: its header wiped, `damaged` records spoilt at `position`
// (the flag, or the first byte of a field), spread over the file from the
// first record to the last.
std::string typed_file(int header_length, int records, int damaged, int position) {
    std::string bytes(static_cast<std::size_t>(header_length), '\0');
    for (int i = 0; i < header_length; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(0xA5 ^ (i * 7));
    }
    for (int r = 0; r < records; ++r) {
        std::string record = typed_record(r);
        const bool spoilt =
            damaged > 0 && (damaged == 1 ? r == 0
                                         : r % ((records - 1) / (damaged - 1)) == 0 &&
                                               r / ((records - 1) / (damaged - 1)) < damaged);
        if (spoilt) {
            record[static_cast<std::size_t>(position)] = position == 0 ? '\0' : 'x';
        }
        bytes += record;
    }
    return bytes + "\x1a";
}

struct DamageCase {
    int true_start; // the damaged file's header length
    int sound_header_length;
    int records;
    int damaged_share; // per cent of the records spoilt
    int position;      // 0 the flag, else the first byte of a field
};

} // namespace

// However the flags or fields of 1, 2 or 10 % of the records are spoilt,
// and whichever of 32n+33 and 32n+34 the damaged and the sound headers are,
// the records' true start is found with their count.
TEST_F(HeadmendTest, RecordSearchFindsTheTrueStartOverDamagedRecords) {
    const int descriptors_end = 32 * 5 + 33;
    const std::vector<int> positions = {0, 1, 6, 16, 24, 25};
    for (const int true_start : {descriptors_end, descriptors_end + 1}) {
        for (const int sound_length : {descriptors_end, descriptors_end + 1}) {
            for (const int share : {1, 2, 10}) {
                for (const int position : positions) {
                    const DamageCase c{true_start, sound_length, 100, share, position};
                    write_file("DATA.DBF",
                               typed_file(c.true_start, c.records,
                                          c.records * c.damaged_share / 100, c.position));
                    const DataFile file = open_data_file("DATA.DBF", false);
                    const DbfHeader sound =
                        parse_dbf_header(typed_header(c.sound_header_length, 0));
                    const std::optional<FoundRecords> found =
                        find_records(file, record_shape(sound), search_range_of(sound));
                    const std::string what = "start " + std::to_string(c.true_start) + ", sound " +
                                             std::to_string(c.sound_header_length) + ", " +
                                             std::to_string(c.damaged_share) + " % at " +
                                             std::to_string(c.position);
                    ASSERT_TRUE(found.has_value()) << what;
                    EXPECT_EQ(found->start, c.true_start) << what;
                    EXPECT_EQ(found->count, c.records) << what;
                    EXPECT_EQ(found->left_over, 0) << what;
                }
            }
        }
    }
}

struct LayoutCase {
    std::string what;
    std::string bytes;
    std::string sound;
    std::optional<off_t> start;
    std::int64_t count;
};

// The layouts that misled the search before: a start 5 bytes late where
// the records' 6th byte is a blank in every record, a start one byte late
// behind a numeric first field, and a sound file of another structure.
TEST_F(HeadmendTest, RecordSearchIsNotMisledByBlanksThatStrideEvenly) {
    // 37 records of 50 bytes behind a 193-byte header, one flag set to 0.
    std::string flag_zero = typed_file(193, 37, 0, 0);
    flag_zero[193 + 50 * 20] = '\0';
    // 3 records behind a header of 32n+33 with a sound file of 32n+34.
    const std::string late = typed_file(193, 3, 0, 0);
    // Another structure with records of 50 bytes too: text of 25 and a
    // number of 24, which the letters of the real records do not fit.
    std::string other = typed_header(32 * 5 + 34, 0).substr(0, 96);
    other[32 + 11] = 'C';
    other[32 + 16] = 25;
    other[64 + 11] = 'N';
    other[64 + 16] = 24;
    other += "\r";
    other += '\0';
    other.replace(8, 2, little_endian_bytes(98, 2));
    // The same header with a structure that fits: a number of 5, text of 44.
    std::string fitting = other;
    fitting[32 + 11] = 'N';
    fitting[32 + 16] = 5;
    fitting[64 + 11] = 'C';
    fitting[64 + 16] = 44;
    for (const LayoutCase& c : std::vector<LayoutCase>{
             {"5 bytes late", flag_zero, typed_header(193, 0), 193, 37},
             {"one byte late", late, typed_header(194, 0), 193, 3},
             {"another structure", typed_file(98, 37, 0, 0), other, std::nullopt, 0},
             {"a structure that fits", typed_file(98, 37, 0, 0), fitting, 98, 37},
         }) {
        write_file("DATA.DBF", c.bytes);
        const DataFile file = open_data_file("DATA.DBF", false);
        const DbfHeader sound = parse_dbf_header(c.sound);
        const std::optional<FoundRecords> found =
            find_records(file, record_shape(sound), search_range_of(sound));
        ASSERT_EQ(found.has_value(), c.start.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->start, *c.start) << c.what;
            EXPECT_EQ(found->count, c.count) << c.what;
        }
    }
}
