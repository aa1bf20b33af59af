// The stored screen file <menu_name>.TXT: the 23 painted rows as text lines.
#pragma once

#include <array>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

// Writes the painted rows as <menu_name>.TXT.
void save_stored_screen(Console& console, const std::string& menu_name,
                        const std::array<std::string, work_rows>& rows);
void load_stored_screen(Console& console, PanelixState& state, const std::string& menu_name);
