// The whole run of panelix on a console: start-up, the menu loop and the
// exit message. Returns the program's exit status.
#pragma once

#include <string>

#include "console/console.h"

// The start banner stays up for start_pause_seconds (four to five seconds
// for the classic five). With rebuild_from (a .FMT or .PRG file) the screen
// is rebuilt from it instead of the first question, and painted.
int run_panelix(Console& console, int start_pause_seconds = 5,
                const std::string& rebuild_from = "");
