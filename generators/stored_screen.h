// The stored screen file <menu_name>.TXT: the 23 painted rows as text lines.
#pragma once

#include <string>

#include "console/console.h"
#include "screens/panelix_state.h"

void save_stored_screen(Console& console, const PanelixState& state);
void load_stored_screen(Console& console, PanelixState& state, const std::string& menu_name);
