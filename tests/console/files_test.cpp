// Text and record files: the exact bytes on disk, line reads, record
// growth, case-insensitive names and the numbered errors.
#include "console/console.h"
#include "dbf/record_fields.h"

#include "test_support.h"

#include <climits>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder of its own, with a scripted console.
class Files : public testing::Test {
  protected:
    // The number of the RunError a call throws, 0 when none.
    static int error_of(auto call) {
        // Only RunError is turned into a number; an exception of another type leaves this function
        // and fails the test. A result of 0 therefore means that the call returned.
        try {
            call();
        } catch (const RunError& error) {
            return error.number;
        }
        return 0;
    }
    // Declared before the console, so the folder is set up first and outlives it. The relative
    // names in the tests resolve inside this folder.
    WorkingFolder working{"console_files"};
    Console console = scripted_console({});
};

// Output is padded with byte 26 to a multiple of 128 bytes. Here "AB" with its CR LF is 4 bytes
// and the number field " 5 " is 3, so 121 padding bytes follow.
TEST_F(Files, TextOutputEndsWithByte26InWholeRecords) {
    const int file = open_output(console, "OUT.TXT");
    write_line(console, file, "AB");
    write_text(console, file, number_field(console, 5));
    close_file(console, file);
    EXPECT_EQ(file_bytes("OUT.TXT"), "AB\r\n 5 " + std::string(128 - 7, '\x1a'));

    // With 127 characters there is room for exactly one byte 26, so the file stays at one record.
    const int full = open_output(console, "FULL.TXT");
    write_text(console, full, std::string(127, 'x'));
    close_file(console, full);
    EXPECT_EQ(file_bytes("FULL.TXT"), std::string(127, 'x') + "\x1a");

    // A text that fills its record exactly still needs an end mark, which takes a whole second
    // record: 256 bytes in all.
    const int over = open_output(console, "OVER.TXT");
    write_text(console, over, std::string(128, 'y'));
    close_file(console, over);
    EXPECT_EQ(file_bytes("OVER.TXT"), std::string(128, 'y') + std::string(128, '\x1a'));
}

// Names are matched without regard to case, and a match keeps the spelling on disk. The checks
// that the other spelling does not exist need a file system that tells case apart.
TEST_F(Files, ReplacingUnderAnotherCaseKeepsOneFile) {
    write_file("menu.txt", "old");
    const int file = open_output(console, "MENU.TXT");
    // Closing without a single write still produces one full record of byte 26.
    close_file(console, file);
    EXPECT_TRUE(fs::exists("menu.txt"));
    EXPECT_FALSE(fs::exists("MENU.TXT"));
    EXPECT_EQ(file_bytes("menu.txt"), std::string(128, '\x1a'));
    EXPECT_EQ(find_file("Menu.Txt"), "menu.txt");
    // With no match the name comes back as it was given, ready for a new file.
    EXPECT_EQ(find_file("NEW.TXT"), "NEW.TXT");
    // Folders in a path are matched the same way as the file name, in relative and absolute paths
    // alike.
    fs::create_directory("Sub");
    write_file("Sub/data.dbf", "d");
    EXPECT_EQ(find_file("SUB/DATA.DBF"), "Sub/data.dbf");
    EXPECT_EQ(find_file((fs::current_path() / "sub/Data.Dbf").string()),
              (fs::current_path() / "Sub/data.dbf").string());
    // The folder takes its spelling from disk even though the file in it is new; when the folder
    // is missing too, the whole path stays unchanged.
    EXPECT_EQ(find_file("SUB/NEW.TXT"), "Sub/NEW.TXT");
    EXPECT_EQ(find_file("NONE/X.TXT"), "NONE/X.TXT");
    // Opening goes through the same matching, so the existing file is replaced and no second
    // folder "sub" appears beside "Sub".
    close_file(console, open_output(console, "sub/DATA.DBF"));
    EXPECT_EQ(file_bytes("Sub/data.dbf"), std::string(128, '\x1a'));
    EXPECT_FALSE(fs::exists("sub"));
}

// Only A-Z and a-z are folded: é and É are two names, Latin-1 bytes too;
// the first match in byte order is taken; a missing part finds nothing.
TEST_F(Files, OnlyAsciiLettersMatchInAnyCase) {
    for (const char* name : {"caf\xC3\xA9.prg", "Straße.TXT", "x\xE9.dbf", "b.txt", "B.TXT"})
        write_file(name, "x");
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"CAF\xC3\xA9.PRG", "caf\xC3\xA9.prg"},
        {"CAF\xC3\x89.PRG", std::nullopt},
        {"STRAßE.txt", "Straße.TXT"},
        {"STRASSE.TXT", std::nullopt},
        {"X\xE9.DBF", "x\xE9.dbf"},
        {"X\xC9.DBF", std::nullopt},
        {"b.TXT", "B.TXT"},
        {"NONE/B.TXT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, found] : cases)
        EXPECT_EQ(existing_path(name), found) << name;
}

TEST_F(Files, InputLinesStopAtCrAndByte26) {
    // The literal is split after \x1a because the a and f of "after" are hex digits and would be
    // read as part of the escape.
    write_file("in.txt", std::string("one\r\ntwo\nstill\rthree\r\rlast\x1a"
                                     "after",
                                     30));
    const int file = open_input(console, "IN.TXT");
    std::vector<std::string> lines;
    while (!at_end(console, file)) {
        lines.push_back(read_line(console, file));
    }
    // CR ends a line and takes a following LF with it, while an LF alone stays in the text. Two
    // CRs in a row give an empty line, and byte 26 ends both the last line and the file.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\nstill", "three", "", "last"}));
    EXPECT_EQ(error_of([&] { read_line(console, file); }), 62);
    close_file(console, file);

    // Neither CR nor byte 26 is here, so the physical end of the file has to end the line.
    write_file("short.txt", "end");
    const int other = open_input(console, "short.txt");
    EXPECT_EQ(read_line(console, other), "end");
    EXPECT_TRUE(at_end(console, other));
    close_all_files(console);
    EXPECT_TRUE(console.files.by_number.empty());
}

// A record beyond the end grows the file to that record's end, no further;
// the gap before it reads as zeros.
TEST_F(Files, RecordFilesGrowToTheLastRecordWritten) {
    const int file = open_record_file(console, "DATA.DBF", 12, false);
    std::string record(12, '\0');
    set_slice(record, 0, 4, "ABCDEF");
    set_slice(record, 4, 4, "x");
    put_le16(record, 8, 0x1234);
    put_le16(record, 10, 0xBEEF);
    write_record(console, file, 11, record);
    EXPECT_EQ(fs::file_size("DATA.DBF"), 132u);
    EXPECT_EQ(read_record(console, file, 11), record);
    EXPECT_EQ(read_record(console, file, 1), std::string(12, '\0'));
    EXPECT_EQ(read_record(console, file, 30), std::string(12, '\0'));
    write_record(console, file, 1, std::string(12, 'r'));
    EXPECT_EQ(fs::file_size("DATA.DBF"), 132u);
    EXPECT_EQ(error_of([&] { read_record(console, file, 0); }), 63);
    EXPECT_EQ(error_of([&] { write_record(console, file, 0, record); }), 63);
    EXPECT_EQ(error_of([&] { read_record(console, file, LONG_MAX); }), 63);
    EXPECT_EQ(error_of([&] { write_record(console, file, LONG_MAX, record); }), 63);
    close_file(console, file);
    const std::string bytes = file_bytes("DATA.DBF");
    EXPECT_EQ(bytes.substr(0, 12), std::string(12, 'r'));
    EXPECT_EQ(bytes.substr(12, 108), std::string(108, '\0'));
    EXPECT_EQ(bytes.substr(120), std::string("ABCDx   \x34\x12\xef\xbe", 12));
    EXPECT_EQ(get_le16(record, 8), 0x1234);
    put_le32(record, 0, 0x01020304);
    EXPECT_EQ(record.substr(0, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(get_le32(record, 0), 0x01020304u);
}

// A number beyond single precision is an error at the program step
// running; a slice beyond its record is error 50.
TEST_F(Files, SliceAndNumberErrors) {
    console.error_location = 205;
    try {
        number_text(console, 1e39);
        // Without this a call that throws nothing would skip the catch block and pass.
        ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number, 6);
        EXPECT_EQ(error.location, 205);
    }
    std::string record(12, '\0');
    // The slice would cover bytes 10 to 13 of a 12-byte record. The number writes below each run
    // over the end by one byte.
    EXPECT_EQ(error_of([&] { set_slice(record, 10, 4, "x"); }), 50);
    EXPECT_EQ(error_of([&] { put_le16(record, 11, 1); }), 50);
    EXPECT_EQ(error_of([&] { put_le32(record, 9, 1); }), 50);
    EXPECT_EQ(error_of([&] { get_le16(record, 12); }), 50);
    // Adding 4 to SIZE_MAX wraps round to 3, so a bounds check that adds first would let this
    // through.
    EXPECT_EQ(error_of([&] { get_le32(record, SIZE_MAX); }), 50);
    // A refused write changes nothing, not even the bytes that would have fitted.
    EXPECT_EQ(record, std::string(12, '\0'));
}

TEST_F(Files, MissingFilesAndBadNames) {
    EXPECT_EQ(error_of([&] { open_input(console, "NONE.TXT"); }), 53);
    EXPECT_EQ(error_of([&] { open_record_file(console, "NONE.DBF", 32, true); }), 53);
    EXPECT_EQ(error_of([&] { delete_file(console, "NONE.DBF"); }), 53);
    // The explicit length keeps the zero byte and the B after it; a plain literal would end at
    // "A".
    EXPECT_EQ(error_of([&] { open_output(console, std::string("A\0B", 3)); }), 64);
    EXPECT_EQ(error_of([&] { open_output(console, std::string(5000, 'n')); }), 64);
    // No file has been opened under number 9.
    EXPECT_EQ(error_of([&] { read_line(console, 9); }), 52);
    const int output = open_output(console, "X.TXT");
    EXPECT_EQ(error_of([&] { read_line(console, output); }), 54);
    close_file(console, output);
    delete_file(console, "x.txt");
    EXPECT_FALSE(fs::exists("X.TXT"));
}

// A new file is written under a temporary name beside the old one and takes
// its place, with the old file's permissions, only when it is closed; one
// that is not closed leaves the old file as it was and no trace.
TEST_F(Files, NewFilesReplaceTheOldOnlyWhenClosed) {
    write_file("menu.txt", "old");
    fs::permissions("menu.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const int text = open_output(console, "MENU.TXT");
    write_line(console, text, "new");
    const int records = open_new_record_file(console, "DATA.DBF", 4);
    write_record(console, records, 1, "abcd");
    EXPECT_EQ(file_bytes("menu.txt"), "old");
    EXPECT_FALSE(fs::exists("DATA.DBF"));
    EXPECT_EQ(file_names("."), (std::vector<std::string>{
                                   ".DATA.DBF." + std::to_string(getpid()) + "-0",
                                   ".menu.txt." + std::to_string(getpid()) + "-0", "menu.txt"}));
    close_file(console, text);
    close_file(console, records);
    EXPECT_EQ(file_names("."), (std::vector<std::string>{"DATA.DBF", "menu.txt"}));
    EXPECT_EQ(file_bytes("menu.txt"), "new\r\n" + std::string(123, '\x1a'));
    EXPECT_EQ(file_bytes("DATA.DBF"), "abcd");
    EXPECT_EQ(fs::status("menu.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const int unfinished = open_output(console, "MENU.TXT");
    write_line(console, unfinished, "lost");
    const int unfinished_records = open_new_record_file(console, "DATA.DBF", 4);
    write_record(console, unfinished_records, 1, "wxyz");
    close_all_files(console);
    EXPECT_EQ(file_names("."), (std::vector<std::string>{"DATA.DBF", "menu.txt"}));
    EXPECT_EQ(file_bytes("menu.txt"), "new\r\n" + std::string(123, '\x1a'));
    EXPECT_EQ(file_bytes("DATA.DBF"), "abcd");
}

// A symbolic link keeps pointing at the file, which gets the new contents;
// a folder in the way is error 57 and stays.
TEST_F(Files, ReplacingThroughALinkAndOverAFolder) {
    fs::create_directory("real");
    write_file("real/screen.txt", "old");
    fs::create_symlink("real/screen.txt", "LINK.TXT");
    close_file(console, open_output(console, "link.txt"));
    EXPECT_TRUE(fs::is_symlink("LINK.TXT"));
    EXPECT_EQ(file_bytes("real/screen.txt"), std::string(128, '\x1a'));
    EXPECT_EQ(file_names("real"), std::vector<std::string>{"screen.txt"});

    fs::create_directory("CUST.FMT");
    // The folder is refused at opening, before anything is written.
    EXPECT_EQ(error_of([&] { open_output(console, "CUST.FMT"); }), 57);
    EXPECT_TRUE(fs::is_directory("CUST.FMT"));
}

// Only regular files are read, and opening never waits: a FIFO without a
// writer and a device are not found.
TEST_F(Files, OnlyRegularFilesAreRead) {
    // Opening a FIFO for reading normally blocks until a writer comes, so a mistake here would
    // hang the test.
    ASSERT_EQ(::mkfifo("PIPE.TXT", 0600), 0);
    fs::create_symlink("/dev/zero", "ZERO.TXT");
    fs::create_directory("FOLDER.TXT");
    for (const char* name : {"pipe.txt", "ZERO.TXT", "FOLDER.TXT"})
        EXPECT_EQ(error_of([&] { open_input(console, name); }), 53) << name;
    // A refused open must leave no entry behind in the table of open files.
    EXPECT_TRUE(console.files.by_number.empty());
}

// A line read keeps as many characters as asked and reads past the rest,
// however long the line.
TEST_F(Files, LongLinesAreCutWhereTheReaderSays) {
    // The closing M shows that an unlimited read loses nothing at the far end of 200001
    // characters.
    const std::string long_line = std::string(200000, 'L') + "M";
    write_file("LONG.TXT", long_line + "\r\nnext\r\n" + long_line);
    const int file = open_input(console, "LONG.TXT");
    EXPECT_EQ(read_line(console, file, 80), std::string(80, 'L'));
    EXPECT_EQ(read_line(console, file, 80), "next");
    EXPECT_EQ(read_line(console, file), long_line);
    EXPECT_TRUE(at_end(console, file));
    close_file(console, file);
}

// A file that may only be read is not replaced: error 70, the file stays.
TEST_F(Files, ReadOnlyFileIsNotReplaced) {
    // Permission bits do not hold the superuser back, so the expected error would not occur.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write every file";
    }
    write_file("MENU.TXT", "old");
    fs::permissions("MENU.TXT", fs::perms::owner_read);
    // Renaming over a file needs write permission on the folder only, so the file's own permission
    // has to be checked separately.
    EXPECT_EQ(error_of([&] { open_output(console, "menu.txt"); }), 70);
    EXPECT_EQ(file_bytes("MENU.TXT"), "old");
    EXPECT_EQ(file_names("."), std::vector<std::string>{"MENU.TXT"});
}

TEST_F(Files, RecordFileThatMayOnlyBeReadRefusesWrites) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write every file";
    }
    write_file("SOUND.DBF", std::string(32, 'h'));
    fs::permissions("SOUND.DBF", fs::perms::owner_read);
    // Opening succeeds without write permission and reads work; the error comes only with the
    // first write.
    const int file = open_record_file(console, "sound.dbf", 32, true);
    EXPECT_EQ(read_record(console, file, 1), std::string(32, 'h'));
    EXPECT_EQ(error_of([&] { write_record(console, file, 1, std::string(32, 'x')); }), 70);
    close_file(console, file);
}

} // namespace
