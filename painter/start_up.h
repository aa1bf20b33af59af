// Start-up of panelix: the display adapters, the display question and its
// set-ups, the start banner and its pause, the settings of a new run.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// Before anything else, inside a tmux whose escape-time joins Esc and the
// next key: a screen that says so and how to mend it, until a key comes.
void warn_of_tmux_escape_time(Console& console);

// Tests the adapters, asks the user when there is a choice and sets the
// screen up; fixes display_choice, text_fg and text_bg.
void select_display(Console& console, PanelixState& state);

// The five banner lines from row 1, then a pause in which no key is read:
// until the clock has passed a whole second this many times (four to five
// seconds for five).
void show_start_banner(Console& console, int pause_seconds);

// Blanks the painted screen and sets the generators' settings of a new run.
void start_new_run_settings(PanelixState& state);
