// The painter's row and block commands: copy, move and swap of a row
// (Alt-C, Alt-M, Alt-S) and single or double frames (Ctrl-F9, Ctrl-F10),
// each finished by a second position picked with the cursor keys.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// Runs the command of an extended key (Alt-C, Alt-M, Alt-S, Ctrl-F9 or Ctrl-F10) from the cell
// under the cursor; returns with the cursor where the command leaves it.
void run_block_command(Console& console, PanelixState& state, int scan_code);
