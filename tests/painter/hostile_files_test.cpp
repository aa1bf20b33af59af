// Whole scripted runs of panelix on hostile ground: a file system that is
// full, and stored screens that are FIFOs, devices or endless lines. The
// old files stay whole, the screen shows the error, nothing waits.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "painter/rescue.h"
#include "painter_runs.h"

namespace {

namespace fs = std::filesystem;

const std::string blank(80, ' ');

// The error trap's message for an error number and place, on row 25.
std::string error_row(int number, int location) {
    return row_with(1, "     BASIC ERROR CONDITION " + std::to_string(number) + " AT LINE " +
                           std::to_string(location) + " . PRESS RETURN TO CONTINUE.");
}

// The cause of the error, the file and the system's reason, on row 24 right
// above the message, which leaves no room for it on row 25.
std::string cause_row(const std::string& cause) {
    return row_with(6, cause);
}

// A tmpfs of a few pages mounted on a folder of its own, which is the
// working folder while the struct lives; `mounted` is false where the test
// may not mount one.
struct SmallFileSystem {
    fs::path folder;
    fs::path previous = fs::current_path();
    bool mounted = false;

    explicit SmallFileSystem(int kilobytes) : folder(fs::current_path() / "small") {
        fs::create_directory(folder);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (mounted)
            fs::current_path(folder);
    }
    ~SmallFileSystem() {
        fs::current_path(previous);
        if (mounted)
            ::umount(folder.c_str());
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
};

// Writes a file that takes every page the file system has left.
void fill_up(const fs::path& path) {
    std::FILE* filler = std::fopen(path.c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string page(4096, 'f');
    while (std::fwrite(page.data(), 1, page.size(), filler) == page.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

// Old files of a menu, each one page of the small file system.
const std::string old_screen = "old screen\r\n\x1a";
const std::string old_program = "* old program\r\n\x1a";
const std::string old_format = "* old format\r\n\x1a";
const std::string old_data = std::string("\x02", 1) + std::string(1023, '\0');

class FullDisk : public InTempFolder {
  protected:
    // Runs the keys up to the error, which row 25 shows; then the same run
    // with Enter, after which painting goes on with every file closed.
    void expect_error_then_painting(const std::vector<std::string>& keys, int number, int location,
                                    const std::string& cause) {
        {
            PanelixRun at_error = run_keys(keys);
            ASSERT_TRUE(at_error.keys_ran_out);
            EXPECT_EQ(row_text(at_error.console, 25), error_row(number, location));
            EXPECT_EQ(row_text(at_error.console, 24), cause_row(cause));
        }
        std::vector<std::string> then_enter = keys;
        then_enter.emplace_back("{Enter}");
        PanelixRun painting = run_keys(then_enter);
        ASSERT_TRUE(painting.keys_ran_out);
        EXPECT_TRUE(painting.console.files.by_number.empty());
        EXPECT_EQ(row_text(painting.console, 25),
                  row_with(19, "   F1-INSTRUCTIONS   **********   F10-END  "));
    }
};

// With no page left the stored screen cannot be written: error 61 on row 25,
// every old file as it was and no temporary file left behind.
TEST_F(FullDisk, OldFilesStayWhenTheStoredScreenCannotBeWritten) {
    SmallFileSystem disk(16);
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    write_file("CUST.TXT", old_screen);
    write_file("CUST.PRG", old_program);
    write_file("CUST.FMT", old_format);
    fill_up("FILLER");
    expect_error_then_painting(to_editor({"A", "{F10}", "Y", "CUST", "{Enter}", "{Enter}"}), 61,
                               202, "CUST.TXT: No space left on device");
    EXPECT_EQ(file_bytes("CUST.TXT"), old_screen);
    EXPECT_EQ(file_bytes("CUST.PRG"), old_program);
    EXPECT_EQ(file_bytes("CUST.FMT"), old_format);
    EXPECT_EQ(file_names("."),
              (std::vector<std::string>{"CUST.FMT", "CUST.PRG", "CUST.TXT", "FILLER"}));
}

// Room for one file: the new stored screen takes the place of the old one,
// whose page then holds the new command file until the format file finds
// no room; the command and format files stay as they were.
TEST_F(FullDisk, EachFileIsOldOrNewNeverNeither) {
    SmallFileSystem disk(20);
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    write_file("CUST.TXT", old_screen);
    write_file("CUST.PRG", old_program);
    write_file("CUST.FMT", old_format);
    write_file("ROOM", std::string(4096, 'r'));
    fill_up("FILLER");
    fs::remove("ROOM");
    expect_error_then_painting(to_editor({"A", "{F10}", "Y", "CUST", "{Enter}", "{Enter}"}), 61,
                               205, "CUST.FMT: No space left on device");
    std::vector<std::string> rows(23, blank);
    rows[0] = row_with(1, "A");
    EXPECT_EQ(file_bytes("CUST.TXT"), console_text_file(rows));
    EXPECT_EQ(file_bytes("CUST.PRG"), old_program);
    EXPECT_EQ(file_bytes("CUST.FMT"), old_format);
    EXPECT_EQ(file_names("."),
              (std::vector<std::string>{"CUST.FMT", "CUST.PRG", "CUST.TXT", "FILLER"}));
}

// The data file that finds no room: the old one stays, error 61 on row 25.
TEST_F(FullDisk, OldDataFileStays) {
    SmallFileSystem disk(16);
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    write_file("CUST.DBF", old_data);
    expect_error_then_painting(to_editor({"{Esc}", "X", "{F10}", "Y", "CUST", "{Enter}", "NAME",
                                          "{Enter}", "N", "N", "Y", "2", "{Enter}"}),
                               61, 242, "CUST.DBF: No space left on device");
    EXPECT_EQ(file_bytes("CUST.DBF"), old_data);
    EXPECT_EQ(file_names("."),
              (std::vector<std::string>{"CUST.DBF", "CUST.FMT", "CUST.PRG", "CUST.TXT"}));
}

// A rescue that finds no room stores nothing and leaves nothing behind.
TEST_F(FullDisk, RescueStoresNothing) {
    SmallFileSystem disk(4);
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    fill_up("FILLER");
    Console console = scripted_console({});
    PanelixState state;
    state.screen_lines.fill(blank);
    state.screen_lines[0] = row_with(1, "painted");
    EXPECT_EQ(rescue_painted_screen(console, state), std::nullopt);
    EXPECT_EQ(file_names("."), std::vector<std::string>{"FILLER"});
}

struct StrangeFileCase {
    const char* name;
    void (*make)();           // makes CUST.TXT
    const char* reason;       // why it cannot be loaded
    const char* write_reason; // why it cannot be replaced
};

// Shows a case by its name in test listings.
void PrintTo(const StrangeFileCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

const std::vector<StrangeFileCase> strange_files = {
    {"fifo_without_writer", [] { ASSERT_EQ(::mkfifo("cust.txt", 0600), 0); }, "not a regular file",
     "not a regular file"},
    {"link_to_dev_zero", [] { fs::create_symlink("/dev/zero", "CUST.TXT"); }, "not a regular file",
     "not a regular file"},
    {"folder", [] { fs::create_directory("CUST.TXT"); }, "Is a directory", "Is a directory"},
};

class StrangeStoredScreenFile : public InTempFolder {
  protected:
    // The most memory the test process has held so far.
    static long peak_memory_kilobytes() {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
};

class StrangeStoredScreen : public InTempFolder,
                            public testing::WithParamInterface<StrangeFileCase> {};

// Loading anything but a regular file is error 53 at once, as for a file
// that is not there; storing over it is error 57 and leaves it.
TEST_P(StrangeStoredScreen, IsNotFound) {
    GetParam().make();
    PanelixRun loading = run_keys({"C", "Y", "CUST", "{Enter}"});
    ASSERT_TRUE(loading.keys_ran_out);
    EXPECT_EQ(row_text(loading.console, 25), error_row(53, 101));
    EXPECT_EQ(row_text(loading.console, 24),
              cause_row(std::string("CUST.TXT: ") + GetParam().reason));

    PanelixRun storing = run_keys(to_editor({"A", "{F10}", "Y", "CUST", "{Enter}"}));
    ASSERT_TRUE(storing.keys_ran_out);
    EXPECT_EQ(row_text(storing.console, 25), error_row(57, 202));
    EXPECT_EQ(row_text(storing.console, 24),
              cause_row(std::string("CUST.TXT: ") + GetParam().write_reason));
    EXPECT_EQ(file_names(".").size(), 1U);
    EXPECT_FALSE(fs::is_regular_file(fs::path(file_names(".").front())));
}

INSTANTIATE_TEST_SUITE_P(Files, StrangeStoredScreen, ::testing::ValuesIn(strange_files),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored screen of one endless line (a sparse file of 128 MiB of zero
// bytes) is read past without being kept: row 1 holds its first 80
// characters, the missing 22 lines are error 62, and the run's memory does
// not grow by the file's size.
TEST_F(StrangeStoredScreenFile, EndlessLineIsCutAtColumn80) {
    std::FILE* file = std::fopen("CUST.TXT", "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(::ftruncate(::fileno(file), 128LL << 20), 0);
    std::fclose(file);
    const long peak_before = peak_memory_kilobytes();
    PanelixRun at_error = run_keys({"C", "Y", "CUST", "{Enter}"});
    EXPECT_LT(peak_memory_kilobytes() - peak_before, 32 * 1024);
    EXPECT_EQ(row_text(at_error.console, 25), error_row(62, 101));
    EXPECT_EQ(row_text(at_error.console, 24), cause_row("CUST.TXT: the file has no more lines"));
    PanelixRun painting = run_keys({"C", "Y", "CUST", "{Enter}", "{Enter}"});
    EXPECT_EQ(row_text(painting.console, 1), std::string(80, '\0'));
    for (int row = 2; row <= 23; ++row)
        EXPECT_EQ(row_text(painting.console, row), blank);
}

} // namespace
