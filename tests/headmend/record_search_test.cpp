// The search for the records' start: the flags of every record line up, the
// start that explains the most records wins, filling after a byte 26 ends
// the records, a part record left over is counted.
#include "headmend_test_support.h"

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
