// Running the real bw program in a temporary folder of its own, and writing
// its expected outputs readably.
#pragma once

#include "test_support.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Expected bytes, written readably: each run of line feeds stands for one
// carriage return followed by those line feeds (bw's n line ends), and these
// glyphs stand for their code page 437 bytes: "•" 7 (bell), "○" 9 (tab),
// "♀" 12 (form feed), "←" 27 (escape), "│" 179, "└" 192, "├" 195, "─" 196,
// "┌" 218.
std::string dos(std::string_view readable);

// The readable form with its line ends as bytes and every other character
// left as it is (UTF-8 text as a UTF-8 console shows it).
std::string crlf(std::string_view readable);

// Bytes filled with bytes 26 to a whole 128-byte record, as bw ends a
// listing file or a formatted copy.
std::string filled(std::string bytes);

// filled(dos(readable)).
std::string disk_file(std::string_view readable);

// The first seven lines of every listing: line 0 empty, then the banner.
extern const std::string_view listing_start;

// The console's option report and notice (readable).
std::string console_report(bool printer, bool graphic, bool format, std::string_view output_name,
                           std::string_view input_name);

struct BwRun {
    std::string console; // everything bw wrote to standard output
    std::string errors;  // everything bw wrote to standard error
    int status = -1;     // exit status
};

// A test with a folder of its own: `work` is bw's working folder, `bin` the
// only folder on its PATH (where a fake print spooler can be put).
class BwTest : public ::testing::Test {
  protected:
    TempFolder folder{"bw-test"};
    std::filesystem::path root = folder.path;
    std::filesystem::path work = root / "work";
    long file_size_limit = -1; // bytes bw may write to a file (RLIMIT_FSIZE), -1 for no limit
    bool input_closed = false; // bw starts with its standard input closed
    unsigned time_limit = 0;   // seconds after which SIGALRM ends bw, 0 for none

    void SetUp() override;

    // Writes a file in the working folder.
    void write_file(const std::string& name, std::string_view bytes) const;
    // The bytes of a file in the working folder ("" when missing).
    std::string read_file(const std::string& name) const;
    // The names of the working folder's files, sorted.
    std::vector<std::string> file_names() const;

    // Puts an "lp" on PATH that keeps the job's bytes, to be read back with
    // printed().
    void install_fake_lp(const std::string& name = "lp") const;
    std::string printed() const;

    // Runs bw with these arguments in the working folder, in the locale
    // `locale` (LC_ALL).
    BwRun run_bw(const std::vector<std::string>& arguments, const std::string& locale = "C") const;
};
