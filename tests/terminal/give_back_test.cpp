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

// Three runs side by side, one for each ending.
std::vector<std::unique_ptr<ProgramRun>> start_runs(const std::string& name,
                                                    const std::string& program, bool alternate) {
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (const char* ending : {"own", "TERM", "HUP"}) {
        runs.push_back(std::make_unique<ProgramRun>(
            name + "-" + ending + (alternate ? "-alt" : "-noalt"), program, alternate));
    }
    return runs;
}

TEST_P(GiveBack, PanelixLeavesItsLastScreenOnce) {
    const auto runs = start_runs("panelix", PANELIX_PATH, alternate_screen());
    paint_keep_me(runs);
    runs[0]->session.send_keys("F10");
    runs[0]->answer("your newly created menu?", "N");
    runs[0]->answer("another new menu?", "N");
    runs[1]->send_signal("TERM");
    runs[2]->send_signal("HUP");

    ASSERT_TRUE(runs[0]->ended_with(0));
    EXPECT_EQ(runs[0]->final_screen(), pane({
                                           "Panelix program (Version 3.3) terminated at hh:mm:ss",
                                           "Thank you for painting with Panelix.",
                                           "status 0",
                                       }));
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
    for (const auto& [run, signal, status] :
         {std::tuple{runs[1].get(), "Terminated", 143}, std::tuple{runs[2].get(), "Hangup", 129}}) {
        ASSERT_TRUE(run->ended_with(status));
        std::vector<std::string> lines = painted;
        lines.push_back(signal);
        lines.push_back("status " + std::to_string(status));
        EXPECT_EQ(run->final_screen(), pane(lines)) << signal;
    }
}

TEST_P(GiveBack, HeadmendLeavesItsLastScreenOnce) {
    const auto runs = start_runs("headmend", HEADMEND_PATH, alternate_screen());
    runs[0]->answer("Do you need instructions (Y/N) ?", "y Enter");
    runs[0]->answer("Do you want to continue (Y/N)?", "n Enter");
    for (std::size_t n = 1; n < runs.size(); ++n) {
        runs[n]->answer("Do you need instructions (Y/N) ?", "n Enter");
        ASSERT_TRUE(runs[n]->session.wait_for("Approx how many records in damaged DBF file ?"));
    }
    runs[1]->send_signal("TERM");
    runs[2]->send_signal("HUP");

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
    for (const auto& [run, signal, status] :
         {std::tuple{runs[1].get(), "Terminated", 143}, std::tuple{runs[2].get(), "Hangup", 129}}) {
        ASSERT_TRUE(run->ended_with(status));
        EXPECT_EQ(run->final_screen(), pane({
                                           "",
                                           "Approx how many records in damaged DBF file ?",
                                           signal,
                                           "status " + std::to_string(status),
                                       }))
            << signal;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GiveBack, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AlternateScreen" : "NoAlternateScreen";
                         });

} // namespace
