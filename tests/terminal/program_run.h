// A real program run in a tmux pane of its own, from a launcher script that
// notes the terminal's line settings before and after the program and then
// prints its exit status; and the pane as a picture to compare with.
#pragma once

#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

struct ProgramRun {
    TempFolder folder;
    TmuxSession session;

    // Starts `program` in its own folder (panelix without its start pause);
    // `setting` is shell text put before the program's command (a
    // variable, "ulimit -f 2;").
    ProgramRun(const std::string& name, const std::string& program, bool alternate_screen = true,
               const std::string& setting = "");

    // Waits for the text, then sends the keys (as send-keys names them).
    void answer(const std::string& text, const std::string& keys) const;
    // Sends the program a signal, named as kill names it.
    void send_signal(const std::string& signal) const;
    // Waits for the exit status; the terminal is given back as it was found
    // (line settings, main screen, cursor shown).
    testing::AssertionResult ended_with(int status) const;
    // The pane with its colours, every time of day written hh:mm:ss.
    std::string final_screen() const;
};

// Runs side by side, each in a pane of its own.
using ProgramRuns = std::vector<std::unique_ptr<ProgramRun>>;

// The picture of a 25-row pane holding these lines from its top.
std::string pane(const std::vector<std::string>& lines);

// Starts panelix in colour and paints "Keep me" on row 6 in every run, each
// step in all of them before the next, so that their start banners show at
// the same time.
void paint_keep_me(const std::vector<const ProgramRun*>& runs);
void paint_keep_me(const ProgramRuns& runs);
