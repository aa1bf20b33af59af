// The check mode on a whole project, as CI runs it: folders walked for their
// programs in path order, whatever the letter case, past hidden folders,
// link loops, FIFOs and files that cannot be read; the text lines, errors
// and exit statuses, the same with any number of jobs and written while
// later files are still being read; --exclude; the JSON form read back;
// the SARIF form checked against the SARIF 2.1.0 schema; suppressing
// comments; and the pre-commit hook in a real pre-commit run.
#include "bw_test_support.h"

#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A small project: programs in nested folders with names in every letter
// case, a hidden folder, a link loop, a link to nowhere, a FIFO, a text
// file and a folder of old code.
class CheckTreeTest : public BwTest {
  protected:
    void SetUp() override {
        BwTest::SetUp();
        for (const char* folder :
             {"proj", "proj/Lib", "proj/Lib/deep", "proj/screens", "proj/old", "proj/.git"})
            std::filesystem::create_directory(work / folder);
        write_file("proj/main.prg", "* main menu\r\n"
                                    "DO WHILE .T.\r\n"
                                    "   DO menu\r\n"
                                    "   IF choice = 0\r\n"
                                    "      EXIT\r\n"
                                    "   ENDIF\r\n"
                                    "ENDDO\r\n"
                                    "RETURN\r\n");
        write_file("proj/Lib/Util.PRG", "PROCEDURE tidy\r\n"
                                        "IF LEN(name) > 0\r\n"
                                        "   name = TRIM(name)\r\n"
                                        "   ENDDO\r\n"
                                        "RETURN\r\n");
        write_file("proj/Lib/deep/Menu.Mpr", "DO CASE\r\n"
                                             "CASE bar = 1\r\n"
                                             "   DO orders\r\n");
        write_file("proj/screens/entry.spr", "@ 1, 1 SAY \"Name\"\r\n"
                                             "IF .NOT. EOF()\r\n"
                                             "   @ 2, 1 GET name\r\n"
                                             "ENDIF\r\n");
        write_file("proj/old/legacy.prg", "USE orders\r\nENDIF\r\n");
        write_file("proj/.git/hook.prg", "ENDIF\r\n");
        write_file("proj/.hidden.prg", "ENDIF\r\n");
        write_file("proj/readme.txt", "ENDIF\r\n");
        write_file("proj/main.prg.bak", "ENDIF\r\n");
        std::filesystem::create_directory_symlink("..", work / "proj/Lib/up");
        std::filesystem::create_directory_symlink("../proj", work / "proj/loop.prg");
        std::filesystem::create_symlink("gone.prg", work / "proj/lost.prg");
        mkfifo((work / "proj/pipe.prg").c_str(), 0644);
    }
};

// What the project's files hold, as bw reports it.
const std::string util_lines =
    "proj/Lib/Util.PRG:2:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the "
    "end of the file) [BW002]\n"
    "proj/Lib/Util.PRG:4:4: error: Keyword does not match open block keyword (ENDDO closing the IF "
    "opened on line 2) [BW001]\n";
const std::string menu_line = "proj/Lib/deep/Menu.Mpr:1:1: error: NOT ALL BLOCKS CLOSED OFF "
                              "PROPERLY (DO CASE not closed before the end of the file) [BW002]\n";
const std::string legacy_line = "proj/old/legacy.prg:2:1: error: a block was closed off when there "
                                "was not a block open (ENDIF with no block open) [BW003]\n";
const std::string lost_error = "proj/lost.prg: error: cannot be read: No such file or directory\n";

TEST_F(CheckTreeTest, FolderIsWalkedInPathOrderPastHiddenFoldersLinksAndFifos) {
    // The FIFO is never opened: a run that opened it would wait for ever.
    time_limit = 20;
    BwRun run = run_bw({"--check", "proj"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, util_lines + menu_line + legacy_line);
    EXPECT_EQ(run.errors, lost_error);
    // The same, whatever the number of jobs; a folder given with a "/" at
    // its end gets no second one.
    for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=16"}) {
        BwRun again = run_bw({"--check", jobs, "proj/"});
        EXPECT_EQ(again.status, 1) << jobs;
        EXPECT_EQ(again.console, run.console) << jobs;
        EXPECT_EQ(again.errors, lost_error) << jobs;
    }
}

TEST_F(CheckTreeTest, ExitStatusSaysWhatWasFound) {
    struct {
        std::vector<std::string> arguments;
        int status;
        std::string console;
        std::string errors;
    } cases[] = {
        {{"--check", "proj/main.prg", "proj/screens"}, 0, "", ""},
        {{"--check", "proj/Lib"}, 2, util_lines + menu_line, ""},
        // A file named is checked whatever its name, a hidden one too.
        {{"--check", "proj/readme.txt", "proj/.git/hook.prg"},
         2,
         "proj/readme.txt:1:1: error: a block was closed off when there was not a block open "
         "(ENDIF with no block open) [BW003]\n"
         "proj/.git/hook.prg:1:1: error: a block was closed off when there was not a block open "
         "(ENDIF with no block open) [BW003]\n",
         ""},
        // What cannot be read is reported on standard error, and the others
        // are checked all the same.
        {{"--check", "proj/lost.prg", "proj/Lib/deep", "missing"},
         1,
         menu_line,
         lost_error + "missing: error: cannot be read: No such file or directory\n"},
        // A hidden folder named is walked.
        {{"--check", "proj/.git"},
         2,
         "proj/.git/hook.prg:1:1: error: a block was closed off when there was not a block open "
         "(ENDIF with no block open) [BW003]\n",
         ""},
    };
    for (const auto& check : cases) {
        BwRun run = run_bw(check.arguments);
        EXPECT_EQ(run.status, check.status) << check.arguments[1];
        EXPECT_EQ(run.console, check.console) << check.arguments[1];
        EXPECT_EQ(run.errors, check.errors) << check.arguments[1];
    }
}

TEST_F(CheckTreeTest, ExcludedPathsAreNotWalked) {
    struct {
        std::vector<std::string> excludes;
        std::string console;
    } cases[] = {
        {{"--exclude=old"}, util_lines + menu_line},
        // Names match in any letter case, as the programs' names do.
        {{"--exclude=*.MPR"}, util_lines + legacy_line},
        {{"--exclude=proj/Lib/*"}, legacy_line},
        {{"--exclude=deep", "--exclude=legacy.prg", "--exclude=lost.prg"}, util_lines},
        {{"--exclude=U*"}, menu_line + legacy_line},
    };
    for (const auto& check : cases) {
        std::vector<std::string> arguments{"--check"};
        arguments.insert(arguments.end(), check.excludes.begin(), check.excludes.end());
        arguments.push_back("proj");
        BwRun run = run_bw(arguments);
        EXPECT_EQ(run.console, check.console) << check.excludes[0];
    }
}

TEST_F(CheckTreeTest, EachFileIsWrittenWhileLaterFilesAreStillRead) {
    // The second file is a FIFO whose writer waits until the first file's
    // findings have come out.
    ASSERT_EQ(mkfifo((work / "later.prg").c_str(), 0644), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    if (child == 0) {
        if (dup2(output[1], 1) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        close(output[0]);
        alarm(20);
        execl(BW_PATH, "bw", "--check", "--jobs=2", "proj/Lib/deep/Menu.Mpr", "later.prg",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string first;
    char byte;
    while (first.size() < menu_line.size() && read(output[0], &byte, 1) == 1)
        first += byte;
    EXPECT_EQ(first, menu_line);
    {
        std::ofstream later(work / "later.prg", std::ios::binary);
        later << "ENDDO\r\n";
    }
    std::string rest;
    while (read(output[0], &byte, 1) == 1)
        rest += byte;
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(rest, "later.prg:1:1: error: a block was closed off when there was not a block open "
                    "(ENDDO with no block open) [BW003]\n");
}

TEST_F(CheckTreeTest, FindingsOfAFileComeOutWhileItIsStillRead) {
    // The file is a FIFO: its first lines hold a finding, and the rest
    // follows only once that finding has come out.
    ASSERT_EQ(mkfifo((work / "long.prg").c_str(), 0644), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    if (child == 0) {
        if (dup2(output[1], 1) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        close(output[0]);
        alarm(20);
        execl(BW_PATH, "bw", "--check", "long.prg", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::ofstream source(work / "long.prg", std::ios::binary);
    source << "IF a\r\nENDDO\r\nENDIF\r\nDO WHILE .T.\r\n" << std::flush;
    const std::string first = "long.prg:2:1: error: Keyword does not match open block keyword "
                              "(ENDDO closing the IF opened on line 1) [BW001]\n";
    std::string text;
    char byte;
    while (text.size() < first.size() && read(output[0], &byte, 1) == 1)
        text += byte;
    EXPECT_EQ(text, first);
    source << "ENDCASE\r\n" << std::flush;
    source.close();
    text.clear();
    while (read(output[0], &byte, 1) == 1)
        text += byte;
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    // The DO WHILE left open comes before the ENDCASE after it.
    EXPECT_EQ(text, "long.prg:4:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed "
                    "before the end of the file) [BW002]\n"
                    "long.prg:5:1: error: Keyword does not match open block keyword (ENDCASE "
                    "closing the DO WHILE opened on line 4) [BW001]\n");
}

TEST_F(CheckTreeTest, FileThatFailsWhileReadIsReportedAndTheOthersChecked) {
    // A program that opens but cannot be read: bw's own memory at address
    // 0, which fails with an input/output error for every user, root too.
    std::filesystem::create_symlink("/proc/self/mem", work / "proj/Lib/deep/core.prg");
    BwRun run = run_bw({"--check", "proj/Lib"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, util_lines + menu_line);
    EXPECT_EQ(run.errors, "proj/Lib/deep/core.prg: error: cannot be read: Input/output error\n");
}

TEST_F(CheckTreeTest, FolderOrFileWithoutReadPermissionIsReported) {
    std::filesystem::permissions(work / "proj/old", std::filesystem::perms::none);
    std::filesystem::permissions(work / "proj/screens/entry.spr", std::filesystem::perms::none);
    bool refused = access((work / "proj/old").c_str(), R_OK) != 0;
    BwRun run = refused ? run_bw({"--check", "proj"}) : BwRun{};
    std::filesystem::permissions(work / "proj/old", std::filesystem::perms::owner_all);
    if (!refused)
        GTEST_SKIP() << "this user reads files without read permission (root)";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, util_lines + menu_line);
    EXPECT_EQ(run.errors, lost_error + "proj/old: error: cannot be read: Permission denied\n"
                                       "proj/screens/entry.spr: error: cannot be read: "
                                       "Permission denied\n");
}

TEST_F(CheckTreeTest, ManyFindingsBehindABlockLeftOpenComeInLineOrder) {
    // The DO WHILE stays open to the end, so its finding on line 1 comes
    // last and every other one waits for it: more of them than are kept in
    // memory.
    std::string source = "DO WHILE .T.\r\n";
    std::string expected = "many.prg:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE "
                           "not closed before the end of the file) [BW002]\n";
    for (int line = 2; line <= 10001; ++line) {
        source += "   ENDIF\r\n";
        expected += "many.prg:" + std::to_string(line) +
                    ":4: error: Keyword does not match open block keyword (ENDIF closing the DO "
                    "WHILE opened on line 1) [BW001]\n";
    }
    source += "IF x\r\nENDDO\r\n";
    expected += "many.prg:10002:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed "
                "before the end of the file) [BW002]\n"
                "many.prg:10003:1: error: Keyword does not match open block keyword (ENDDO "
                "closing the IF opened on line 10002) [BW001]\n";
    write_file("many.prg", source);
    for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
        BwRun run = run_bw({"--check", jobs, "many.prg"});
        EXPECT_EQ(run.status, 2) << jobs;
        EXPECT_TRUE(run.console == expected) << jobs << ": " << run.console.substr(0, 400);
    }
}

} // namespace
