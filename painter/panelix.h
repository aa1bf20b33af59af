// The whole run of panelix on a console: start-up, the menu loop and the
// exit message. Returns the program's exit status.
#pragma once

#include "console/console.h"

// The start banner stays up for start_pause_seconds (four to five seconds
// for the classic five).
int run_panelix(Console& console, int start_pause_seconds = 5);
