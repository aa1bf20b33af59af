// How a run of bw ends on hostile ground: --help and --version, a source
// that is no regular file, a copy that would replace a read-only source, a
// file size limit, a console whose reader went away (before the run too),
// a print spooler that stops reading, a listing or copy that is a FIFO no
// one reads, and a closed standard input named as the file to check.
#include "bw_test_support.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RunEndTest = BwTest;

// A program long enough to fill any pipe or socket buffer when listed.
std::string long_program() {
    std::string source;
    for (int i = 0; i < 100000; ++i)
        source += "X" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    return source;
}

TEST_F(RunEndTest, HelpAndVersionAreAnsweredWhenAlone) {
    BwRun help = run_bw({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.console,
              "Usage: bw <source name> [<file name>] [/p] [/g] [/f] [/c | /h | /x | /v]\n"
              "       bw --check [OPTION]... PATH...\n"
              "       bw --format [OPTION]... PATH...\n"
              "       bw --lsp\n"
              "       bw -h | --help | --version\n"
              "\n"
              "The classic form checks the nesting of the control structures of a dBASE\n"
              "command file and lists it with its blocks drawn in the margin, on the console\n"
              "or into <file name>. Names are DOS names in the current folder; each option\n"
              "follows a /, in any letter case.\n"
              "  /p  print the listing, paged, through the print spooler (lp or lpr)\n"
              "  /g  line-drawing characters on the printer\n"
              "  /f  also write a re-indented copy of the source, <source name>.TAB\n"
              "  /c  the program is Clipper 5        /h  the program is Harbour\n"
              "  /x  the program is FoxPro 2         /v  the program is Visual FoxPro\n"
              "Without a dialect option the program is dBASE III; give at most one.\n"
              "Exit status: 0 every procedure is blocked correctly, 2 a nesting error was\n"
              "found, 1 the run could not be done.\n"
              "\n"
              "--check writes no listing: one line per finding, as compilers print them,\n"
              "  PATH:LINE:COLUMN: error: message [CODE]\n"
              "for editors and CI. A folder is walked for its .prg, .spr and .mpr files; a\n"
              "FILE without extension is FILE.PRG when there is one; - is standard input.\n"
              "  --dialect=NAME        the dialect, below; auto by default\n"
              "  --format=FORMAT       text (the default), json or sarif\n"
              "  --jobs=N              check on N processors (all by default)\n"
              "  --exclude=GLOB        skip the paths that match; may be repeated\n"
              "  --sarif-root=DIR      SARIF paths relative to DIR (the current folder)\n"
              "  --no-ignore           also report what \"bw: ignore\" comments suppress\n"
              "  --verbose             a note: line with each file's dialect\n"
              "  --warnings-as-errors  exit status 2 for warnings too\n"
              "Exit status: 0 no error, 2 errors found, 1 a file could not be read.\n"
              "\n"
              "--format re-indents programs in place and changes nothing but the\n"
              "indentation; - reads standard input and writes standard output. A file\n"
              "with nesting errors is left as it is, and the findings are printed.\n"
              "  --dialect=NAME  as for --check\n"
              "  --indent=N      N blanks per block level (3 by default)\n"
              "  --check         write nothing, list the files that would change\n"
              "  --diff          print a unified diff instead\n"
              "  --stdout        print the formatted text instead\n"
              "  --trim          also remove trailing blanks\n"
              "  --jobs=N, --exclude=GLOB, --verbose  as for --check\n"
              "Exit status: 0 done, 2 nesting errors, 1 a file could not be read or (with\n"
              "--check) would change.\n"
              "\n"
              "--lsp is a language server for editors, on standard input and output: the\n"
              "findings as you type, folding ranges, routines, formatting and matching\n"
              "block keywords.\n"
              "\n"
              "Dialects (--dialect=NAME):\n"
              "  auto     chosen for each file from the constructs it uses\n"
              "  dbase3   dBASE III (the classic form's default)\n"
              "  clipper  Clipper 5 (/c)\n"
              "  harbour  Harbour (/h)\n"
              "  foxpro   FoxPro 2 (/x)\n"
              "  vfp      Visual FoxPro (/v)\n"
              "\n"
              "An option's value may follow it as the next argument (--dialect clipper);\n"
              "-- ends the options, so that the paths after it may start with -. A command\n"
              "line that bw cannot run (bw alone, an unknown option) exits with status 2.\n");
    BwRun version = run_bw({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.console, "bw A1.0 (dBASE kit " KIT_VERSION ")\n");
    EXPECT_EQ(file_names(), std::vector<std::string>{});
}

TEST_F(RunEndTest, SourceThatIsNoRegularFileIsRefused) {
    ASSERT_EQ(mkfifo((work / "TEST.PRG").c_str(), 0644), 0);
    std::filesystem::create_directory(work / "FOLDER.PRG");
    for (const char* name : {"TEST", "FOLDER"}) {
        BwRun run = run_bw({name});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.console,
                  dos("\nfile name " + std::string(name) + ".PRG not found.\nEnd of Execution\n"));
    }
}

TEST_F(RunEndTest, WritePastTheFileSizeLimitIsReported) {
    write_file("TEST.PRG", long_program());
    file_size_limit = 4096;
    BwRun run = run_bw({"test", "out.lst", "/f"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, dos(console_report(false, true, true, "OUT.LST", "TEST.PRG") +
                               "\nDISK_OUT: writing TEST.TAB failed: File too large"
                               "\nOUT_PUT: writing OUT.LST failed: File too large"
                               "\nEnd of Execution\n"));
    EXPECT_EQ(std::filesystem::file_size(work / "OUT.LST"), 4096U);
}

TEST_F(RunEndTest, CopyThatIsTheSourceOnAReadOnlyDiskIsRefusedAsTheSource) {
    // The working folder on a file system of its own, read-only once the
    // source is written, so that the copy cannot be opened for writing.
    if (run_command("mount -t tmpfs -o size=64k tmpfs '" + work.string() + "' 2>&1").status != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    write_file("TEST.TAB", "X = 1\r\n");
    bool read_only = run_command("mount -o remount,ro '" + work.string() + "'").status == 0;
    BwRun run = read_only ? run_bw({"test.tab", "/f"}) : BwRun{};
    run_command("umount '" + work.string() + "'");
    ASSERT_TRUE(read_only);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, dos("\nDISK_OUT: the formatted copy TEST.TAB cannot be created: it is "
                               "the source file\nEnd of Execution\n"));
}

TEST_F(RunEndTest, ConsoleWhoseReaderWentAwayEndsQuietly) {
    write_file("TEST.PRG", long_program());
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    std::filesystem::path errors = root / "errors";
    pid_t child = fork();
    if (child == 0) {
        int error_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (dup2(output[1], 1) < 0 || dup2(error_file, 2) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        close(output[0]);
        signal(SIGPIPE, SIG_DFL);
        execl(BW_PATH, "bw", "test", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    char head[100];
    EXPECT_GT(read(output[0], head, sizeof head), 0);
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(file_bytes(errors), "");
}

TEST_F(RunEndTest, RunEndedByItsConsoleLeavesNoOldListingOrCopy) {
    // The console's reader is gone before bw starts, so the option report,
    // written once the listing file and the copy are open, ends the run.
    write_file("TEST.PRG", long_program());
    write_file("OUT.LST", std::string(5000000, 'o'));
    write_file("TEST.TAB", std::string(5000000, 'o'));
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    pid_t child = fork();
    if (child == 0) {
        if (dup2(output[1], 1) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        signal(SIGPIPE, SIG_DFL);
        execl(BW_PATH, "bw", "test", "out.lst", "/f", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(std::filesystem::file_size(work / "OUT.LST"), 0U);
    EXPECT_EQ(std::filesystem::file_size(work / "TEST.TAB"), 0U);
}

TEST_F(RunEndTest, SpoolerThatStopsReadingIsReported) {
    write_file("TEST.PRG", long_program());
    std::filesystem::path program = root / "bin" / "lp";
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    BwRun run = run_bw({"test", "/p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, dos(console_report(true, false, false, "$LST", "TEST.PRG") +
                               "\nOUT_PUT: writing $LST failed: Broken pipe\nEnd of Execution\n"));
}

TEST_F(RunEndTest, ListingOrCopyThatIsAFifoNoOneReadsHoldsNothingUp) {
    write_file("TEST.PRG", "IF A\r\nENDIF\r\n");
    time_limit = 10;
    // The listing goes to the console, as when OUT.LST is a folder.
    std::filesystem::create_directory(work / "FOLDER");
    std::filesystem::create_directory(work / "FOLDER" / "OUT.LST");
    ASSERT_EQ(mkfifo((work / "OUT.LST").c_str(), 0644), 0);
    BwRun fifo = run_bw({"test", "out.lst"});
    std::filesystem::rename(work / "OUT.LST", work / "FIFO");
    std::filesystem::rename(work / "FOLDER" / "OUT.LST", work / "OUT.LST");
    BwRun folder = run_bw({"test", "out.lst"});
    EXPECT_EQ(fifo.status, 0);
    EXPECT_EQ(fifo.console, folder.console);
    EXPECT_NE(fifo.console.find("OUTPUT NAME = CON:"), std::string::npos);
    // The copy is refused.
    ASSERT_EQ(mkfifo((work / "TEST.TAB").c_str(), 0644), 0);
    BwRun copy = run_bw({"test", "/f"});
    EXPECT_EQ(copy.status, 1);
    // The console's lines hold 80 characters.
    std::string ending = dos("\nDISK_OUT: the formatted copy TEST.TAB cannot be created: No such "
                             "device or addre\nss\nEnd of Execution\n");
    ASSERT_GE(copy.console.size(), ending.size());
    EXPECT_EQ(copy.console.substr(copy.console.size() - ending.size()), ending);
}

TEST_F(RunEndTest, ClosedStandardInputCannotBeRead) {
    input_closed = true;
    BwRun run = run_bw({"--check", "/dev/stdin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "/dev/stdin: error: cannot be read: Bad file descriptor\n");
}

} // namespace
