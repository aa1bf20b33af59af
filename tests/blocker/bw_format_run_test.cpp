// bw --format as users run it: files rewritten in place, --check in CI,
// --diff applied with patch, - as an editor's filter, files with nesting
// errors left alone, with the exit statuses.
#include "bw_test_support.h"

#include <sys/stat.h>

namespace {

using FormatRunTest = BwTest;

const std::string unformatted = "* totals\r\n"
                                "PROCEDURE TOTALS\r\n"
                                "DO WHILE .NOT. EOF()\r\n"
                                "IF paid\r\n"
                                "REPLACE total WITH total + amount, ;\r\n"
                                "        count WITH count + 1\r\n"
                                "ENDIF\r\n"
                                "SKIP\r\n"
                                "ENDDO\r\n"
                                "RETURN";

const std::string formatted = "* totals\r\n"
                              "PROCEDURE TOTALS\r\n"
                              "   DO WHILE .NOT. EOF()\r\n"
                              "      IF paid\r\n"
                              "         REPLACE total WITH total + amount, ;\r\n"
                              "                 count WITH count + 1\r\n"
                              "      ENDIF\r\n"
                              "      SKIP\r\n"
                              "   ENDDO\r\n"
                              "   RETURN";

const std::string nesting_error = "IF A\n  X = 1\nENDDO\n";

// The mode bits of a file in the working folder.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST_F(FormatRunTest, RewritesFilesInPlaceKeepingTheirPermissions) {
    write_file("TOTALS.PRG", unformatted);
    write_file("DONE.PRG", formatted);
    chmod((work / "TOTALS.PRG").c_str(), 0640);
    struct stat before {};
    stat((work / "DONE.PRG").c_str(), &before);
    BwRun run = run_bw({"--format", "TOTALS.PRG", "DONE.PRG"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(read_file("TOTALS.PRG"), formatted);
    EXPECT_EQ(mode_of(work / "TOTALS.PRG"), 0640U);
    // A file already formatted is not written at all.
    struct stat after {};
    stat((work / "DONE.PRG").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // No temporary file is left beside them.
    EXPECT_EQ(file_names(), (std::vector<std::string>{"DONE.PRG", "TOTALS.PRG"}));
    // Formatting again changes nothing.
    EXPECT_EQ(run_bw({"--format", "TOTALS.PRG"}).status, 0);
    EXPECT_EQ(read_file("TOTALS.PRG"), formatted);
}

TEST_F(FormatRunTest, CheckListsTheFilesThatWouldChangeAndWritesNothing) {
    write_file("TOTALS.PRG", unformatted);
    write_file("DONE.PRG", formatted);
    BwRun run = run_bw({"--format", "--check", "DONE.PRG", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "TOTALS.PRG\n");
    EXPECT_EQ(read_file("TOTALS.PRG"), unformatted);
    run = run_bw({"--format", "--check", "DONE.PRG"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
}

TEST_F(FormatRunTest, DiffIsAppliedByPatch) {
    write_file("TOTALS.PRG", unformatted);
    BwRun run = run_bw({"--format", "--diff", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.console, "--- TOTALS.PRG\n"
                           "+++ TOTALS.PRG\n"
                           "@@ -1,10 +1,10 @@\n"
                           " * totals\r\n"
                           " PROCEDURE TOTALS\r\n"
                           "-DO WHILE .NOT. EOF()\r\n"
                           "-IF paid\r\n"
                           "-REPLACE total WITH total + amount, ;\r\n"
                           "-        count WITH count + 1\r\n"
                           "-ENDIF\r\n"
                           "-SKIP\r\n"
                           "-ENDDO\r\n"
                           "-RETURN\n"
                           "\\ No newline at end of file\n"
                           "+   DO WHILE .NOT. EOF()\r\n"
                           "+      IF paid\r\n"
                           "+         REPLACE total WITH total + amount, ;\r\n"
                           "+                 count WITH count + 1\r\n"
                           "+      ENDIF\r\n"
                           "+      SKIP\r\n"
                           "+   ENDDO\r\n"
                           "+   RETURN\n"
                           "\\ No newline at end of file\n");
    EXPECT_EQ(read_file("TOTALS.PRG"), unformatted);
    write_file("fix.diff", run.console);
    CommandResult patched =
        run_command("cd '" + work.string() + "' && patch -p0 --quiet < fix.diff 2>&1");
    ASSERT_EQ(patched.status, 0) << patched.output;
    EXPECT_EQ(read_file("TOTALS.PRG"), formatted);
}

TEST_F(FormatRunTest, DiffOfALongFileHasHunksWithThreeLinesOfContext) {
    std::string source = "PROCEDURE P\n";
    for (int line = 0; line < 20; ++line)
        source += (line == 2 || line == 16 ? "X = " : "   X = ") + std::to_string(line) + "\n";
    write_file("P.PRG", source);
    BwRun run = run_bw({"--format", "--diff", "P.PRG"});
    EXPECT_EQ(run.console, "--- P.PRG\n"
                           "+++ P.PRG\n"
                           "@@ -1,7 +1,7 @@\n"
                           " PROCEDURE P\n"
                           "    X = 0\n"
                           "    X = 1\n"
                           "-X = 2\n"
                           "+   X = 2\n"
                           "    X = 3\n"
                           "    X = 4\n"
                           "    X = 5\n"
                           "@@ -15,7 +15,7 @@\n"
                           "    X = 13\n"
                           "    X = 14\n"
                           "    X = 15\n"
                           "-X = 16\n"
                           "+   X = 16\n"
                           "    X = 17\n"
                           "    X = 18\n"
                           "    X = 19\n");
    write_file("fix.diff", run.console);
    ASSERT_EQ(run_command("cd '" + work.string() + "' && patch -p0 --quiet < fix.diff").status, 0);
    EXPECT_EQ(run_bw({"--format", "--check", "P.PRG"}).status, 0);
}

TEST_F(FormatRunTest, DashFiltersStandardInputToStandardOutput) {
    write_file("TOTALS.PRG", unformatted);
    write_file("BAD.PRG", nesting_error);
    std::string bw = std::string("cd '") + work.string() + "' && " + BW_PATH;
    CommandResult result = run_command(bw + " --format - < TOTALS.PRG");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, formatted);
    // A text with nesting errors comes back as it went in, so that an
    // editor's filter never loses it; the findings go to standard error.
    result = run_command(bw + " --format - < BAD.PRG 2>errors.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, nesting_error);
    EXPECT_EQ(read_file("errors.txt"),
              "-:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of "
              "the file) [BW002]\n"
              "-:3:1: error: Keyword does not match open block keyword (ENDDO closing the IF "
              "opened on line 1) [BW001]\n");
    result = run_command(bw + " --format --stdout --indent=2 TOTALS.PRG");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "* totals\r\n"
                             "PROCEDURE TOTALS\r\n"
                             "  DO WHILE .NOT. EOF()\r\n"
                             "    IF paid\r\n"
                             "      REPLACE total WITH total + amount, ;\r\n"
                             "              count WITH count + 1\r\n"
                             "    ENDIF\r\n"
                             "    SKIP\r\n"
                             "  ENDDO\r\n"
                             "  RETURN");
}

TEST_F(FormatRunTest, FileWithNestingErrorsIsLeftAsItIs) {
    write_file("BAD.PRG", nesting_error);
    write_file("TOTALS.PRG", unformatted);
    BwRun run = run_bw({"--format", "BAD.PRG", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 2);
    // The findings are those the check mode prints.
    const std::string findings = "BAD.PRG:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not "
                                 "closed before the end of the file) [BW002]\n"
                                 "BAD.PRG:3:1: error: Keyword does not match open block keyword "
                                 "(ENDDO closing the IF opened on line 1) [BW001]\n";
    EXPECT_EQ(run.console, findings);
    EXPECT_EQ(run_bw({"--check", "BAD.PRG"}).console, findings);
    EXPECT_EQ(read_file("BAD.PRG"), nesting_error);
    // The other files are formatted all the same.
    EXPECT_EQ(read_file("TOTALS.PRG"), formatted);
    EXPECT_EQ(file_names(), (std::vector<std::string>{"BAD.PRG", "TOTALS.PRG"}));
}

TEST_F(FormatRunTest, FoldersAreWalkedAsTheCheckModeWalksThem) {
    std::filesystem::create_directories(work / "src" / "lib");
    std::filesystem::create_directories(work / "src" / ".git");
    write_file("src/A.PRG", unformatted);
    write_file("src/lib/b.prg", unformatted);
    write_file("src/lib/DONE.PRG", formatted);
    write_file("src/notes.txt", unformatted);
    write_file("src/.git/old.prg", unformatted);
    BwRun run = run_bw({"--format", "--check", "--jobs=4", "src"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "src/A.PRG\n"
                           "src/lib/b.prg\n");
    run = run_bw({"--format", "--exclude=lib", "src"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file("src/A.PRG"), formatted);
    EXPECT_EQ(read_file("src/lib/b.prg"), unformatted);
    EXPECT_EQ(read_file("src/notes.txt"), unformatted);
    EXPECT_EQ(read_file("src/.git/old.prg"), unformatted);
    // A name without extension stands for the program of that name.
    EXPECT_EQ(run_bw({"--format", "src/lib/b"}).status, 0);
    EXPECT_EQ(read_file("src/lib/b.prg"), formatted);
}

TEST_F(FormatRunTest, CommentAfterTheContinuingSemicolonKeepsTheAlignment) {
    // Clipper and Harbour join a line ending in ";" and a comment with the next.
    write_file("SQL.PRG", "FUNCTION Query()\n"
                          "IF lAll\n"
                          "cSql := \"SELECT * \" + ; /* every field */\n"
                          "        \"FROM cust\"\n"
                          "cSql += \" WHERE 1\" + ; /* a */ // and more\n"
                          "        \" ORDER BY 1\"\n"
                          "? 1 ; /* then */ ? 2\n"
                          "ENDIF\n"
                          "RETURN cSql\n");
    BwRun run = run_bw({"--format", "--stdout", "--dialect=clipper", "SQL.PRG"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.console, "FUNCTION Query()\n"
                           "   IF lAll\n"
                           "      cSql := \"SELECT * \" + ; /* every field */\n"
                           "              \"FROM cust\"\n"
                           "      cSql += \" WHERE 1\" + ; /* a */ // and more\n"
                           "              \" ORDER BY 1\"\n"
                           "      ? 1 ; /* then */ ? 2\n"
                           "   ENDIF\n"
                           "   RETURN cSql\n");
}

TEST_F(FormatRunTest, RefusesWhatItCannotDo) {
    write_file("TOTALS.PRG", unformatted);
    BwRun run = run_bw({"--format", "--check", "--diff", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "bw: --check and --diff ask for two outputs; give one of --check, "
                          "--diff and --stdout\n");
    run = run_bw({"--format", "--indent=0", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "bw: --indent takes a number of blanks from 1 to 16, not 0\n");
    run = run_bw({"--format", "MISSING.PRG", "TOTALS.PRG"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "MISSING.PRG: error: cannot be read: No such file or directory\n");
    EXPECT_EQ(read_file("TOTALS.PRG"), formatted);
}

} // namespace
