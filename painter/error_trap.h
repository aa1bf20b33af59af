// The error trap of panelix: a failure anywhere is shown on row 25 and,
// after Enter, painting goes on with the painted screen intact.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// Shows the error and its place on row 25 with the alert tones, and its
// cause ("NAME: reason", or "" for none) beside them; waits for Enter and
// clears the screen; the caller then enters the editor afresh, which closes
// every open file.
void error_trap(Console& console, const PanelixState& state, int error_number, int error_location,
                const std::string& cause);
