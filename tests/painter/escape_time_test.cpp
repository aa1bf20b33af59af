// The start of panelix inside a tmux whose escape-time joins Esc and the
// key after it: a screen that says so comes before the display question;
// a short escape-time, or no tmux, shows nothing of it.
#include "console/tmux.h"
#include "painter_runs.h"
#include "screen_pictures.h"

namespace {

// A run that plays to be inside a tmux with this escape-time.
PanelixRun run_in_tmux(std::optional<int> escape_time_ms, const std::vector<std::string>& keys) {
    // run_keys would play the run at once, but the escape-time has to be in the script before
    // panelix starts, so the run is built, set and played in separate steps.
    PanelixRun run{scripted_console(keys)};
    run.console.script.tmux_escape_time_ms = escape_time_ms;
    play(run);
    return run;
}

// Shared by both tests: the question must look the same whether or not the tmux screen came before
// it.
const std::string display_question = picture(R"(








                        WHICH DISPLAY DO YOU WISH TO USE?

                             C   Color Display (RGB)
                             B   Color Display (B&W)
                             M   Monochrome Display

                             My choice is
)");

TEST(TmuxEscapeTime, LongWaitIsExplainedBeforeTheDisplayQuestion) {
    // With no keys at all the run stops at the first screen that waits for one, which shows that
    // the explanation comes first.
    const PanelixRun run = run_in_tmux(500, {});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(screen_picture(run.console), picture(R"(

tmux holds the Esc key for 500 ms before it passes it on (its escape-time).

Panelix places the field marker with Esc. An Esc followed within that time by
another key arrives as one Alt key: Esc then X types nothing but a beep, and
Esc then 9 is Alt-9, the same as F9, which erases the row.

To have Esc passed on at once, put this line in ~/.tmux.conf:

    set -sg escape-time 10

It takes effect when tmux starts again, or at once after

    tmux source-file ~/.tmux.conf

Press any key to go on.
)"));
    // Row 2, the opening sentence, is bright white (15); the explanation from row 4 on is in the
    // normal colour (7).
    EXPECT_EQ(read_cell(run.console, 2, 1).attr, 15);
    EXPECT_EQ(read_cell(run.console, 4, 1).attr, 7);
    EXPECT_FALSE(run.console.cursor_visible);

    // One key leaves the explanation, and the run then stops at the display question for want of
    // another.
    const PanelixRun went_on = run_in_tmux(500, {"x"});
    ASSERT_TRUE(went_on.keys_ran_out);
    EXPECT_EQ(screen_picture(went_on.console), display_question);
}

TEST(TmuxEscapeTime, ShortWaitOrNoTmuxShowsNothing) {
    // 50 is the longest wait that still passes without the screen; the empty optional stands for a
    // run outside tmux.
    for (const std::optional<int> escape_time_ms : {std::optional<int>(50), std::optional<int>(10),
                                                    std::optional<int>(0), std::optional<int>()}) {
        const PanelixRun run = run_in_tmux(escape_time_ms, {});
        ASSERT_TRUE(run.keys_ran_out);
        // A failure prints the escape-time, with -1 for no tmux, as 0 is itself one of the values
        // tried.
        EXPECT_EQ(screen_picture(run.console), display_question) << escape_time_ms.value_or(-1);
    }
}

// A number counts with or without its line end. Output without a number, or with one too large for
// an int such as 99999999999, gives no value rather than a wrong one.
TEST(TmuxEscapeTime, ReadFromWhatTmuxPrints) {
    EXPECT_EQ(escape_time_of_output("500\n"), 500);
    EXPECT_EQ(escape_time_of_output("10\n"), 10);
    EXPECT_EQ(escape_time_of_output("0"), 0);
    EXPECT_EQ(escape_time_of_output(""), std::nullopt);
    EXPECT_EQ(escape_time_of_output("\n"), std::nullopt);
    EXPECT_EQ(escape_time_of_output("invalid option: escape-time\n"), std::nullopt);
    EXPECT_EQ(escape_time_of_output("99999999999\n"), std::nullopt);
    // The limit lies between 50 and 51, and an unknown escape-time is not too long, so it brings
    // up no screen.
    EXPECT_TRUE(escape_time_too_long(51));
    EXPECT_FALSE(escape_time_too_long(50));
    EXPECT_FALSE(escape_time_too_long(std::nullopt));
}

} // namespace
