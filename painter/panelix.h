// The whole run of panelix on a console: start-up, the menu loop and the
// exit message. Returns the program's exit status.
#pragma once

#include "console/console.h"

int run_panelix(Console& console);
