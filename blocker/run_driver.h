// The run of bw: command tail, streams, console report and notice, listing
// start, the statement loop and the end of the run.
#pragma once

#include <string>

// Runs bw on a command tail; returns the exit status: 0 when the listing was
// written in full and every procedure is blocked correctly, 2 when it was
// written and shows a nesting error, 1 when the run could not be done or an
// output failed.
// The console shows code page 437 as UTF-8 glyphs when `console_in_utf8`.
int run_blocker(const std::string& command_tail, bool console_in_utf8);
