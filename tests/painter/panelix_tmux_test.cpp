// The real panelix binary: its command line, and whole runs in a real
// terminal under tmux (painting, storing and leaving; ended by SIGTERM;
// bursts of keys and pastes), with the stored files and the terminal's mode
// checked afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct ArgumentCase {
    std::string arguments;
    int status;
    std::string output_start; // of standard output and standard error
};

TEST(CommandLine, HelpVersionAndOtherArguments) {
    const std::vector<ArgumentCase> cases = {
        {"--help", 0, "Usage: panelix\n"},
        {"--version", 0, std::string("panelix Version 3.3 (dBASE kit ") + KIT_VERSION + ")\n"},
        {"extra", 2, "panelix: unknown argument 'extra'\n"},
        {"--help more", 2, "panelix: unknown argument '--help'\n"},
        {"", 1, "panelix: needs a terminal (Device Unavailable)\n"},
    };
    for (const ArgumentCase& test_case : cases) {
        const CommandResult result =
            run_command(std::string(PANELIX_PATH) + " " + test_case.arguments + " 2>&1 </dev/null");
        EXPECT_EQ(result.status, test_case.status) << test_case.arguments;
        EXPECT_EQ(result.output.substr(0, test_case.output_start.size()), test_case.output_start)
            << test_case.arguments;
    }
}

// A tmux server of its own running panelix in an 80 x 25 window; the shell
// around it notes the terminal mode before and after, then the exit status.
// The start banner's pause is cut short unless a test asks for it.
class TmuxRun : public testing::Test {
  protected:
    explicit TmuxRun(const std::string& pause_setting = no_start_pause)
        : session{"panelix-core-" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()),
                  "stty -g >mode.before; " + pause_setting + PANELIX_PATH +
                      "; status=$?; stty -g >mode.after; echo panelix status $status; sleep 120",
                  folder.path} {}

    // Sends keys once the screen shows the text.
    void answer(const std::string& text, const std::string& keys) {
        ASSERT_TRUE(session.wait_for(text));
        session.send_keys(keys);
    }

    // The process id of the shell that runs panelix in the window.
    std::string shell_pid() const {
        std::string pid = session.tmux("display -p '#{pane_pid}'");
        pid.pop_back();
        return pid;
    }

    // Sends SIGTERM to panelix.
    void terminate_panelix() const { run_command("pkill -TERM -P " + shell_pid() + " -x panelix"); }

    // The terminal mode after panelix is the mode before it, on the main screen.
    void expect_terminal_restored() {
        ASSERT_TRUE(session.wait_for("panelix status"));
        EXPECT_EQ(file_bytes(folder.path / "mode.after"), file_bytes(folder.path / "mode.before"));
        EXPECT_TRUE(session.terminal_restored());
    }

    TempFolder folder{"panelix-core"};
    TmuxSession session;
};

// The runs that keep the start banner up for its whole pause.
class TmuxRunWithStartPause : public TmuxRun {
  protected:
    TmuxRunWithStartPause() : TmuxRun("") {}
};

TEST_F(TmuxRunWithStartPause, PaintStoreAndLeave) {
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "C");
    ASSERT_TRUE(session.wait_for("Panelix screen painter (Version 3.3)"));
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "H i S-F1 Escape Space");
    answer("Hi\u250c\u263b", "F10");
    answer("your newly created menu?", "Y");
    answer("Enter the menu name desired.", "TM Enter");
    answer("another new menu?", "N");
    expect_terminal_restored();
    const std::string shown = session.screen();
    EXPECT_NE(shown.find("Panelix program (Version 3.3) terminated at "), std::string::npos);
    EXPECT_NE(shown.find("Thank you for painting with Panelix.\npanelix status 0"),
              std::string::npos)
        << shown;
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0].replace(0, 4, "Hi\xDA\x02");
    EXPECT_EQ(file_bytes(folder.path / "TM.TXT"), console_text_file(rows));
}

// SIGTERM while painting: the screen is stored under the first free rescue
// name, the terminal is given back and the status is the signal's.
TEST_F(TmuxRun, SigtermRescuesThePaintedScreen) {
    write_file(folder.path / "rescue01.txt", "taken");
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "M");
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "-l 'Keep me'");
    ASSERT_TRUE(session.wait_for("Keep me"));
    terminate_panelix();
    expect_terminal_restored();
    const std::string shown = session.screen();
    EXPECT_NE(
        shown.find("panelix: the painted screen was stored as RESCUE02.TXT (menu RESCUE02)\n"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("panelix status 143"), std::string::npos);
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0].replace(0, 7, "Keep me");
    EXPECT_EQ(file_bytes(folder.path / "RESCUE02.TXT"), console_text_file(rows));
    EXPECT_EQ(file_bytes(folder.path / "rescue01.txt"), "taken");
}

// SIGTERM during the start banner's pause ends the run at once: the last
// screen is the banner's, not the question that follows it.
TEST_F(TmuxRunWithStartPause, SigtermDuringTheStartBannerEndsAtOnce) {
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "C");
    ASSERT_TRUE(session.wait_for("Panelix screen painter (Version 3.3)"));
    terminate_panelix();
    expect_terminal_restored();
    const std::string shown = session.screen();
    EXPECT_NE(shown.find("Panelix screen painter (Version 3.3)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("previously stored menu?"), std::string::npos) << shown;
    EXPECT_NE(shown.find("panelix status 143"), std::string::npos) << shown;
}

// Alt-U and Alt-R as a terminal sends them (Esc and the letter) undo and
// redo the last character typed.
TEST_F(TmuxRun, AltUUndoesAndAltRRedoes) {
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "B");
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "-l 'Undo me'");
    answer("Undo me", "M-u");
    answer("Undo m\n", "M-r");
    answer("Undo me", "F10");
    answer("your newly created menu?", "N");
    answer("another new menu?", "N");
    expect_terminal_restored();
}

// A FIFO without a writer named as the stored screen is not found at once
// (error 53 on row 25) instead of holding the program in its open.
TEST_F(TmuxRun, FifoAsStoredScreenIsNotFound) {
    ASSERT_EQ(::mkfifo((folder.path / "PIPE.TXT").c_str(), 0600), 0);
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "B");
    answer("previously stored menu?", "Y");
    answer("Enter the menu name desired.", "pipe Enter");
    answer("BASIC ERROR CONDITION 53 AT LINE 101 . PRESS RETURN TO CONTINUE.", "Enter");
    answer("F1-INSTRUCTIONS", "F10");
    answer("your newly created menu?", "N");
    answer("another new menu?", "N");
    expect_terminal_restored();
    EXPECT_NE(session.screen().find("panelix status 0"), std::string::npos) << session.screen();
}

// SIGTERM while a stored screen of one endless line (a sparse file of 1 TiB)
// is read: the read ends, the terminal is given back and the status is the
// signal's; meanwhile the memory stays small, whatever has been read.
TEST_F(TmuxRun, SigtermEndsTheReadOfAnEndlessStoredScreen) {
    std::FILE* file = std::fopen((folder.path / "HUGE.TXT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(::ftruncate(::fileno(file), 1LL << 40), 0);
    std::fclose(file);
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "B");
    answer("previously stored menu?", "Y");
    answer("Enter the menu name desired.", "HUGE Enter");
    std::string pid = command_output("pgrep -P " + shell_pid() + " -x panelix");
    ASSERT_FALSE(pid.empty());
    pid.pop_back();
    const auto proc_value = [&](const std::string& file_name, const std::string& key) {
        const std::string text = file_bytes("/proc/" + pid + "/" + file_name);
        const std::size_t at = text.find(key);
        return at == std::string::npos ? -1 : std::stoll(text.substr(at + key.size()));
    };
    // Until a gibibyte is read, or panelix has ended (nothing to read in /proc).
    const auto read_so_far = [&] { return proc_value("io", "rchar: "); };
    ASSERT_TRUE(poll_until([&] { return read_so_far() < 0 || read_so_far() >= (1LL << 30); },
                           std::chrono::seconds(60), std::chrono::milliseconds(10)))
        << "panelix reads nothing";
    ASSERT_GE(read_so_far(), 0) << "panelix ended early";
    EXPECT_LT(proc_value("status", "VmHWM:"), 256 * 1024); // kB
    run_command("kill -TERM " + pid);
    expect_terminal_restored();
    EXPECT_NE(session.screen().find("panelix status 143"), std::string::npos) << session.screen();
}

// A click in the painted rows puts the cursor there, through a real tmux:
// the outer tmux gets the terminal's bytes of the click and the inner one,
// which runs panelix, passes them on because panelix asked for them.
TEST_F(TmuxRun, ClickPutsTheCursorWhereTheNextKeyIsPainted) {
    session.tmux("set -g status off");
    const TmuxSession outer("panelix-click-outer", "env -u TMUX TERM=xterm-256color tmux -u -L " +
                                                       session.socket + " -f /dev/null attach");
    ASSERT_TRUE(outer.wait_for("WHICH DISPLAY DO YOU WISH TO USE?"));
    outer.send_keys("C");
    answer("previously stored menu?", "N");
    ASSERT_TRUE(session.wait_for("F1-INSTRUCTIONS"));
    EXPECT_EQ(session.tmux("display -p '#{mouse_sgr_flag}'"), "1\n");
    // Row 5, column 10: ESC [ < 0 ; 10 ; 5 M, then the release.
    outer.send_keys("-H 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d");
    outer.send_keys("-l X");
    ASSERT_TRUE(session.wait_for("\n\n\n\n         X"));
    EXPECT_EQ(session.tmux("display -p '#{cursor_x} #{cursor_y}'"), "10 4\n");
    outer.send_keys("F10");
    answer("your newly created menu?", "N");
    answer("another new menu?", "N");
    expect_terminal_restored();
    EXPECT_EQ(session.tmux("display -p '#{mouse_any_flag}'"), "0\n");
}

// panelix started in tmux once the escape-time is set: above 50 ms a screen
// tells what it does to Esc before the display question, at 10 ms there is
// none; a tmux that does not answer shows none either.
TEST(TmuxEscapeTime, LongWaitIsExplainedBeforeTheDisplayQuestion) {
    struct Case {
        const char* name;
        const char* escape_time;
        const char* command_path; // the folder whose tmux panelix runs, "" for the real one
        bool warned;
    };
    const TempFolder folder("panelix-escape-time");
    const std::filesystem::path silent = folder.path / "silent";
    std::filesystem::create_directory(silent);
    write_file(silent / "tmux", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(silent / "tmux", std::filesystem::perms::owner_all);
    for (const Case& test_case : {Case{"long", "500", "", true}, Case{"short", "10", "", false},
                                  Case{"silent", "500", "silent", false}}) {
        std::string path_setting;
        if (*test_case.command_path != '\0') {
            path_setting = "PATH=" + (folder.path / test_case.command_path).string() + ":$PATH ";
        }
        const TmuxSession session(std::string("panelix-escape-") + test_case.name,
                                  "read go; " + path_setting + PANELIX_PATH + "; sleep 60",
                                  folder.path);
        session.tmux(std::string("set -sg escape-time ") + test_case.escape_time);
        session.send_keys("Enter");
        if (test_case.warned) {
            ASSERT_TRUE(session.wait_for(
                "tmux holds the Esc key for 500 ms before it passes it on (its escape-time)."))
                << test_case.name;
            EXPECT_NE(session.screen().find("    set -sg escape-time 10\n"), std::string::npos);
            session.send_keys("x");
        }
        ASSERT_TRUE(session.wait_for("WHICH DISPLAY DO YOU WISH TO USE?")) << test_case.name;
        EXPECT_EQ(session.screen().find("tmux holds"), std::string::npos) << test_case.name;
    }
}

} // namespace

namespace {

// A tmux server of its own running panelix, with the terminal's alternate
// screen on or off, and every byte panelix writes kept as tmux passes them
// to a pipe (panelix starts once the pipe is there); the shell takes a
// last line after panelix with cat -v.
class PasteRun : public testing::TestWithParam<bool> {
  protected:
    PasteRun() {
        session.tmux("pipe-pane -O 'cat >> " + output.string() + "'");
        session.send_keys("Enter");
    }

    // Sends keys once the screen shows the text.
    void answer(const std::string& text, const std::string& keys) {
        ASSERT_TRUE(session.wait_for(text));
        session.send_keys(keys);
    }

    // Pastes a text as the terminal pastes it: bracketed where the program
    // asked for it, its bytes as they are (LF stays LF).
    void paste(const std::string& text) {
        write_file(folder.path / "buffer", text);
        session.tmux("load-buffer " + (folder.path / "buffer").string());
        session.tmux("paste-buffer -p -r");
    }

    // Waits until the first rows of the pane are these, as capture-pane
    // shows them (without trailing blanks).
    testing::AssertionResult wait_for_rows(const std::vector<std::string>& rows) const {
        std::string wanted;
        for (const std::string& row : rows)
            wanted += row + "\n";
        std::string shown;
        if (poll_until(
                [&] {
                    shown = session.screen();
                    return shown.compare(0, wanted.size(), wanted) == 0;
                },
                std::chrono::seconds(30)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the pane shows:\n" << shown;
    }

    // The bells panelix has rung so far.
    long bell_count() const {
        const std::string bytes = file_bytes(output);
        return std::count(bytes.begin(), bytes.end(), '\a');
    }

    TempFolder folder{"panelix-paste"};
    const std::filesystem::path output = folder.path / "output";
    TmuxSession session{
        std::string("panelix-paste-") + (GetParam() ? "alt" : "noalt"),
        "read start; " + no_start_pause + PANELIX_PATH +
            "; echo panelix status $?; cat -v >after.txt; echo cat ended; sleep 120",
        folder.path, 25, GetParam()};
};

// Seventy characters as one burst of keys and as a paste land whole on
// row 1; a paste of three lines (LF and CR LF ends) lands on three rows;
// 300 wrong keys and N at the store question ring a few bells and the N
// answers. Bracketed paste is off once panelix has ended.
TEST_P(PasteRun, BurstsAndPastesLandWhole) {
    const std::string text =
        "Customer number, name and address of each account; 70 characters long.";
    ASSERT_EQ(text.size(), 70u);
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "C");
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "-l '" + text + "'");
    ASSERT_TRUE(wait_for_rows({text}));

    session.send_keys("F10");
    ASSERT_TRUE(session.wait_for("your newly created menu?"));
    const long bells = bell_count();
    session.send_keys("-l " + std::string(300, 'q') + "N");
    ASSERT_TRUE(session.wait_for("another new menu?"));
    EXPECT_LE(bell_count() - bells, 3);

    session.send_keys("Y");
    answer("previously stored menu?", "N");
    ASSERT_TRUE(session.wait_for("F1-INSTRUCTIONS"));
    ASSERT_TRUE(wait_for_rows({""}));
    paste(text);
    ASSERT_TRUE(wait_for_rows({text}));
    session.send_keys("Home Down Down");
    paste("one\ntwo\r\nthree");
    ASSERT_TRUE(wait_for_rows({text, "", "one", "two", "three"}));
    EXPECT_EQ(session.tmux("display -p '#{cursor_x} #{cursor_y}'"), "5 4\n");

    session.send_keys("F10");
    answer("your newly created menu?", "N");
    answer("another new menu?", "N");
    ASSERT_TRUE(session.wait_for("panelix status 0"));
    EXPECT_TRUE(session.terminal_restored());
    const std::string sent = file_bytes(output);
    EXPECT_NE(sent.find("\x1b[?2004h"), std::string::npos);
    EXPECT_GT(sent.rfind("\x1b[?2004l"), sent.rfind("\x1b[?2004h"));
    paste("after\n");
    session.send_keys("C-d");
    ASSERT_TRUE(session.wait_for("cat ended"));
    EXPECT_EQ(file_bytes(folder.path / "after.txt"), "after\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, PasteRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AlternateScreen" : "NoAlternateScreen";
                         });

} // namespace
