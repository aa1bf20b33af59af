// Rebuilding the stored screen NAME.TXT from NAME.FMT or NAME.PRG: offered
// at the menu name when only those are there, and asked for on the command
// line with --import; what could not be placed is listed on a screen.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

// With no <menu_name>.TXT but a <menu_name>.FMT (or .PRG): says so and asks
// "Rebuild the screen from NAME.FMT (Y/N)?"; Y rebuilds the screen and
// returns true. Any other key returns false, and the screen is loaded as
// usual.
bool offer_rebuild(Console& console, PanelixState& state);

// Rebuilds the painted rows from a format file or command file (a path
// ending in .FMT or .PRG, found whatever its case), writes them as the menu
// <stem>.TXT, the stem's name in capitals (after the overwrite question
// when it exists: Esc loads the stored screen instead), and lists what was
// not placed until a key.
void rebuild_screen(Console& console, PanelixState& state, const std::string& path);

// The stem and the upper-case extension of a path ending in .FMT or .PRG,
// whatever its case; none for any other name.
std::optional<std::pair<std::string, std::string>> rebuild_source(const std::string& path);
