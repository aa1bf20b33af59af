// Keeps painted work when panelix is ended by a signal: the painted screen
// is stored as a new stored screen file RESCUEnn.TXT.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

// Whether any painted row holds something other than spaces.
bool has_painted_work(const PanelixState& state);

// Stores the painted screen as RESCUE01.TXT, RESCUE02.TXT, ... (the first
// name that no file has, whatever its letter case) and returns the menu name
// used. Nothing is stored for a blank screen or when every name is taken or
// the file cannot be written.
std::optional<std::string> rescue_painted_screen(Console& console, const PanelixState& state);
