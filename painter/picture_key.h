// Alt-P in the painter: the painted screen as a picture, NAME.PNG beside the
// stored screen, reported on row 25.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// Writes <menu_name>.PNG of the painted rows, asking the menu name first
// when the screen has none yet; says so on row 25 until a key. A failure to
// write is thrown as RunError for the error trap.
void write_screen_picture(Console& console, PanelixState& state);
