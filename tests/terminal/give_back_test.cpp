// panelix and headmend in tmux panes with and without an alternate screen:
// after every ending (the program's own, SIGTERM, SIGHUP) the pane shows the
// last screen once, in the terminal's own colours, with the shell's next
// line below it, and the terminal's line settings are as they were.
#include "program_run.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class GiveBack : public testing::TestWithParam<bool> {
  protected:
    bool alternate_screen() const { return GetParam(); }
};

// The signals that end the second and the third run, as kill names them,
// as the shell reports them, and the exit statuses they give.
struct SignalEnding {
    const char* signal;
    const char* shown;
    int status;
};
const SignalEnding signal_endings[] = {{"TERM", "Terminated", 143}, {"HUP", "Hangup", 129}};

// Three runs side by side: the first for the program's own ending, then
// one for each signal.
ProgramRuns start_runs(const std::string& name, const std::string& program, bool alternate) {
    const std::string screens = alternate ? "-alt" : "-noalt";
    ProgramRuns runs;
    runs.push_back(std::make_unique<ProgramRun>(name + "-own" + screens, program, alternate));
    for (const SignalEnding& ending : signal_endings) {
        runs.push_back(
            std::make_unique<ProgramRun>(name + "-" + ending.signal + screens, program, alternate));
    }
    return runs;
}

// Sends each run after the first its signal.
void send_signals(const ProgramRuns& runs) {
    for (std::size_t n = 0; n < std::size(signal_endings); ++n) {
        runs[n + 1]->send_signal(signal_endings[n].signal);
    }
}

// How often the pane and the lines that scrolled off it show the text: a
// terminal that keeps a cleared screen in its history would show the last
// screen there too.
int times_shown(const ProgramRun& run, const std::string& text) {
    const std::string shown = run.session.history_and_screen();
    int times = 0;
    for (std::size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1))
        ++times;
    return times;
}

// Each signalled run ends with its signal's status, its pane showing these
// lines with the shell's report of the signal and the status below them,
// and `last_text` nowhere else.
void expect_signal_endings(const ProgramRuns& runs, const std::vector<std::string>& last_lines,
                           const std::string& last_text) {
    for (std::size_t n = 0; n < std::size(signal_endings); ++n) {
        const SignalEnding& ending = signal_endings[n];
        ASSERT_TRUE(runs[n + 1]->ended_with(ending.status));
        std::vector<std::string> lines = last_lines;
        lines.push_back(ending.shown);
        lines.push_back("status " + std::to_string(ending.status));
        EXPECT_EQ(runs[n + 1]->final_screen(), pane(lines)) << ending.shown;
        EXPECT_EQ(times_shown(*runs[n + 1], last_text), 1) << ending.shown;
    }
}

TEST_P(GiveBack, PanelixLeavesItsLastScreenOnce) {
    const auto runs = start_runs("panelix", PANELIX_PATH, alternate_screen());
    paint_keep_me(runs);
    runs[0]->session.send_keys("F10");
    runs[0]->answer("your newly created menu?", "N");
    runs[0]->answer("another new menu?", "N");
    send_signals(runs);

    ASSERT_TRUE(runs[0]->ended_with(0));
    EXPECT_EQ(runs[0]->final_screen(), pane({
                                           "Panelix program (Version 3.3) terminated at hh:mm:ss",
                                           "Thank you for painting with Panelix.",
                                           "status 0",
                                       }));
    EXPECT_EQ(times_shown(*runs[0], "Thank you for painting with Panelix."), 1);
    // 25 rows of the last screen and three lines below it: the first four
    // rows have scrolled away.
    const std::vector<std::string> painted = {
        "",
        "Keep me",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "                     F1-INSTRUCTIONS   **********   F10-END",
        "panelix: the painted screen was stored as RESCUE01.TXT (menu RESCUE01)",
    };
    expect_signal_endings(runs, painted, "Keep me");
}

TEST_P(GiveBack, HeadmendLeavesItsLastScreenOnce) {
    const auto runs = start_runs("headmend", HEADMEND_PATH, alternate_screen());
    runs[0]->answer("Do you need instructions (Y/N) ?", "y Enter");
    runs[0]->answer("Do you want to continue (Y/N)?", "n Enter");
    for (std::size_t n = 1; n < runs.size(); ++n) {
        runs[n]->answer("Do you need instructions (Y/N) ?", "n Enter");
        ASSERT_TRUE(runs[n]->session.wait_for("Approx how many records in damaged DBF file ?"));
    }
    send_signals(runs);

    ASSERT_TRUE(runs[0]->ended_with(0));
    EXPECT_EQ(runs[0]->final_screen(), pane({
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "              HEADMEND is done. Have a good day ...",
                                           "status 0",
                                       }));
    EXPECT_EQ(times_shown(*runs[0], "HEADMEND is done."), 1);
    expect_signal_endings(runs, {"", "Approx how many records in damaged DBF file ?"},
                          "Approx how many records in damaged DBF file ?");
}

INSTANTIATE_TEST_SUITE_P(Screens, GiveBack, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AlternateScreen" : "NoAlternateScreen";
                         });

} // namespace
