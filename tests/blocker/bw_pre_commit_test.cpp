// The bw-check hook that the repository offers, in a real run of Debian's
// pre-commit framework (pre-commit try-repo) on a small project of its own:
// it passes on clean programs, fails on one with a nesting error and shows
// the error's line, and leaves files that are no programs alone; and the
// bw-format hook, which rewrites a program that is not formatted.
#include "test_support.h"

#include <filesystem>
#include <string>

namespace {

// A command's words quoted for the shell.
std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

TEST(PreCommitHook, PassesOnCleanProgramsAndFailsOnANestingError) {
    if (run_command("command -v pre-commit >/dev/null && command -v git >/dev/null").status != 0)
        GTEST_SKIP() << "pre-commit or git is not installed (Debian: pre-commit)";
    const std::string repository = KIT_SOURCE_DIR;
    if (run_command("git -C " + quoted(repository) +
                    " cat-file -e HEAD:.pre-commit-hooks.yaml 2>/dev/null")
            .status != 0)
        GTEST_SKIP() << "the repository's last commit holds no .pre-commit-hooks.yaml";
    TempFolder folder("bw-pre-commit");
    std::filesystem::path project = folder.path / "project";
    std::filesystem::create_directories(project / "src");
    write_file(project / "src" / "good.prg", "DO WHILE .T.\r\n   EXIT\r\nENDDO\r\n");
    write_file(project / "src" / "menu.SPR", "IF .T.\r\nENDIF\r\n");
    write_file(project / "notes.txt", "ENDIF\r\n");
    // pre-commit keeps its clones under PRE_COMMIT_HOME; bw is on PATH, as
    // a system hook needs.
    std::string environment =
        "cd " + quoted(project.string()) + " && export HOME=" + quoted(folder.path.string()) +
        " PRE_COMMIT_HOME=" + quoted((folder.path / "cache").string()) + " PATH=" +
        quoted(std::filesystem::path(BW_PATH).parent_path().string() + ":/usr/bin:/bin") + " && ";
    ASSERT_EQ(run_command(environment + "git init -q . && git add -A").status, 0);
    std::string try_hook =
        environment + "pre-commit try-repo " + quoted(repository) + " bw-check --color=never ";

    CommandResult clean = run_command(try_hook + "--all-files 2>&1");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("bw check"), std::string::npos) << clean.output;
    EXPECT_NE(clean.output.find("Passed"), std::string::npos) << clean.output;

    write_file(project / "src" / "Orders.PRG", "DO CASE\r\nCASE a\r\nENDIF\r\nENDCASE\r\n");
    ASSERT_EQ(run_command(environment + "git add -A").status, 0);
    CommandResult failed = run_command(try_hook + "--all-files 2>&1");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("Failed"), std::string::npos) << failed.output;
    EXPECT_NE(failed.output.find("\nsrc/Orders.PRG:3:1: error: Keyword does not match open "
                                 "block keyword (ENDIF closing the DO CASE opened on line 1) "
                                 "[BW001]\n"),
              std::string::npos)
        << failed.output;
    EXPECT_EQ(failed.output.find("notes.txt"), std::string::npos) << failed.output;

    // Only the files named are checked.
    CommandResult named = run_command(try_hook + "--files src/good.prg notes.txt 2>&1");
    EXPECT_EQ(named.status, 0) << named.output;
}

TEST(PreCommitHook, FormatHookRewritesWhatIsNotFormattedAndThenPasses) {
    if (run_command("command -v pre-commit >/dev/null && command -v git >/dev/null").status != 0)
        GTEST_SKIP() << "pre-commit or git is not installed (Debian: pre-commit)";
    const std::string repository = KIT_SOURCE_DIR;
    if (run_command("git -C " + quoted(repository) +
                    " cat-file -e HEAD:.pre-commit-hooks.yaml 2>/dev/null")
            .status != 0)
        GTEST_SKIP() << "the repository's last commit holds no .pre-commit-hooks.yaml";
    // pre-commit reads the hooks of the repository's last commit.
    ASSERT_EQ(run_command("git -C " + quoted(repository) +
                          " show HEAD:.pre-commit-hooks.yaml 2>/dev/null | grep -q 'id: bw-format'")
                  .status,
              0)
        << "the repository's last commit offers no bw-format hook";
    TempFolder folder("bw-pre-commit");
    std::filesystem::path project = folder.path / "project";
    std::filesystem::create_directories(project);
    write_file(project / "main.prg", "DO WHILE .T.\r\nEXIT\r\nENDDO\r\n");
    std::string environment =
        "cd " + quoted(project.string()) + " && export HOME=" + quoted(folder.path.string()) +
        " PRE_COMMIT_HOME=" + quoted((folder.path / "cache").string()) + " PATH=" +
        quoted(std::filesystem::path(BW_PATH).parent_path().string() + ":/usr/bin:/bin") + " && ";
    ASSERT_EQ(run_command(environment + "git init -q . && git add -A").status, 0);
    std::string try_hook = environment + "pre-commit try-repo " + quoted(repository) +
                           " bw-format --color=never --all-files 2>&1";
    // pre-commit fails a hook that changes files, and the change is there
    // to be added.
    CommandResult changed = run_command(try_hook);
    EXPECT_EQ(changed.status, 1) << changed.output;
    EXPECT_NE(changed.output.find("files were modified by this hook"), std::string::npos)
        << changed.output;
    EXPECT_EQ(file_bytes(project / "main.prg"), "DO WHILE .T.\r\n   EXIT\r\nENDDO\r\n");
    ASSERT_EQ(run_command(environment + "git add -A").status, 0);
    CommandResult clean = run_command(try_hook);
    EXPECT_EQ(clean.status, 0) << clean.output;
}

} // namespace
