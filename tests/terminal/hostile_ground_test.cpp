// panelix and headmend where the terminal or the system works against them:
// terminals that cannot place the cursor, a window too small for the
// screen, every signal that ends a process, a file size limit.
#include "program_run.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

struct UnfitCase {
    std::string setting; // put before the program's command
    std::string seen;    // how the message names the TERM
};

TEST(UnfitTerminal, IsRefusedInOneLineAndLeftAlone) {
    const std::vector<UnfitCase> cases = {
        {"env -u TERM", "TERM is not set"},
        {"TERM=dumb", "TERM is 'dumb'"},
        {"TERM=", "TERM is ''"},
    };
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        for (const char* program : {PANELIX_PATH, HEADMEND_PATH}) {
            runs.push_back(std::make_unique<ProgramRun>("unfit-" + std::to_string(runs.size()),
                                                        program, false, cases[n].setting));
        }
    }
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const UnfitCase& c = cases[n / 2];
        const std::string name = n % 2 == 0 ? "panelix" : "headmend";
        ASSERT_TRUE(runs[n]->ended_with(1)) << c.setting;
        EXPECT_EQ(runs[n]->final_screen(),
                  pane({name + ": needs a terminal that can place the cursor (" + c.seen + ")",
                        "status 1"}))
            << c.setting;
    }
}

// Keys typed while the enlarge request hides the screen are dropped (with a
// beep); the screen comes back as it was and takes keys again.
TEST(SmallWindow, KeysAreDroppedWhileTheRequestShows) {
    const ProgramRun run("small-window", PANELIX_PATH);
    paint_keep_me({&run});
    run.session.tmux("resize-window -x 70 -y 20");
    ASSERT_TRUE(run.session.wait_for("Please enlarge the terminal to 80 x 25 (it is 70 x 20)"));
    run.session.send_keys("-l ZZ");
    // The keys are in the program's input before the next size change, so
    // the request for the new size is drawn only after they were read.
    run.session.tmux("resize-window -x 71 -y 20");
    ASSERT_TRUE(run.session.wait_for("Please enlarge the terminal to 80 x 25 (it is 71 x 20)"));
    run.session.tmux("resize-window -x 80 -y 25");
    ASSERT_TRUE(run.session.wait_for("F1-INSTRUCTIONS"));
    run.session.send_keys("-l ok");
    ASSERT_TRUE(run.session.wait_for("Keep meok"));
    EXPECT_EQ(run.session.screen().find('Z'), std::string::npos) << run.session.screen();
}

// Without an alternate screen, the request and the screen drawn again
// after it each clear the screen without pushing it into the history.
TEST(SmallWindow, TheRequestLeavesNoCopiesInTheHistory) {
    const ProgramRun run("small-window-noalt", PANELIX_PATH, false);
    paint_keep_me({&run});
    run.session.tmux("resize-window -x 70 -y 20");
    ASSERT_TRUE(run.session.wait_for("Please enlarge the terminal to 80 x 25 (it is 70 x 20)"));
    run.session.tmux("resize-window -x 80 -y 25");
    ASSERT_TRUE(run.session.wait_for("F1-INSTRUCTIONS"));
    const std::string history = run.session.history_and_screen();
    EXPECT_EQ(history.find("Please enlarge"), std::string::npos) << history;
    EXPECT_EQ(history.find("Keep me"), history.rfind("Keep me")) << history;
}

struct EndingSignal {
    const char* name;
    int number;
};

const std::vector<EndingSignal> ending_signals = {
    {"HUP", SIGHUP},       {"INT", SIGINT},   {"QUIT", SIGQUIT}, {"TERM", SIGTERM},
    {"USR1", SIGUSR1},     {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"XCPU", SIGXCPU},
    {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF}, {"PIPE", SIGPIPE},
};

// One run of the program for each ending signal, side by side.
ProgramRuns start_signal_runs(const std::string& name, const std::string& program) {
    ProgramRuns runs;
    for (const EndingSignal& signal : ending_signals) {
        runs.push_back(std::make_unique<ProgramRun>(name + "-" + signal.name, program));
    }
    return runs;
}

// Sends each run its signal.
void send_ending_signals(const ProgramRuns& runs) {
    for (std::size_t n = 0; n < runs.size(); ++n) {
        runs[n]->send_signal(ending_signals[n].name);
    }
}

// Every signal whose default ends the process: panelix stores the painted
// screen, gives the terminal back and ends with the signal's status.
TEST(EndingSignals, PanelixRescuesAndGivesTheTerminalBack) {
    const ProgramRuns runs = start_signal_runs("panelix", PANELIX_PATH);
    paint_keep_me(runs);
    send_ending_signals(runs);
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[5].replace(0, 7, "Keep me");
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const char* name = ending_signals[n].name;
        EXPECT_TRUE(runs[n]->ended_with(128 + ending_signals[n].number)) << name;
        EXPECT_NE(runs[n]->session.screen().find("panelix: the painted screen was stored as "
                                                 "RESCUE01.TXT (menu RESCUE01)"),
                  std::string::npos)
            << name;
        EXPECT_EQ(file_bytes(runs[n]->folder.path / "RESCUE01.TXT"), console_text_file(rows))
            << name;
    }
}

TEST(EndingSignals, HeadmendGivesTheTerminalBack) {
    const ProgramRuns runs = start_signal_runs("headmend", HEADMEND_PATH);
    for (const auto& run : runs) {
        run->answer("Do you need instructions (Y/N) ?", "n Enter");
        ASSERT_TRUE(run->session.wait_for("Approx how many records in damaged DBF file ?"));
    }
    send_ending_signals(runs);
    for (std::size_t n = 0; n < runs.size(); ++n) {
        EXPECT_TRUE(runs[n]->ended_with(128 + ending_signals[n].number)) << ending_signals[n].name;
    }
}

// A write past the file size limit is a full disk (error 61) for panelix,
// which keeps the old file and goes on painting, not a kill.
TEST(FileSizeLimit, IsErrorSixtyOneInPanelix) {
    const ProgramRun run("file-size-limit", PANELIX_PATH, true, "ulimit -f 1;");
    write_file(run.folder.path / "BIG.TXT", "an older screen\r\n");
    paint_keep_me({&run});
    run.session.send_keys("F10");
    run.answer("your newly created menu?", "Y");
    run.answer("Enter the menu name desired.", "-l BIG");
    run.session.send_keys("Enter");
    run.answer("FILE NAME ALREADY EXISTS", "Enter");
    run.answer("BASIC ERROR CONDITION 61 AT LINE", "Enter");
    run.answer("F1-INSTRUCTIONS", "F10");
    run.answer("your newly created menu?", "N");
    run.answer("another new menu?", "N");
    EXPECT_TRUE(run.ended_with(0));
    EXPECT_EQ(file_bytes(run.folder.path / "BIG.TXT"), "an older screen\r\n");
}

} // namespace
