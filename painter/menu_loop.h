// The menu loop of panelix: one pass per painted screen, from the question
// whether to load a stored screen to the question whether to paint another.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

enum class MenuStep {
    start,       // start-up: display, banner, pause
    ask_load,    // "use a previously stored menu?"
    paint,       // the editor, fresh entry
    ask_store,   // "store your newly created menu?"
    generate,    // the menu name and the generation run
    ask_another, // "create another new menu?"
    leave,       // the exit message
    ended,
};

// Runs one step of the loop and returns the next one. Failures are thrown
// as RunError for the error trap.
MenuStep run_menu_step(Console& console, PanelixState& state, MenuStep step);

// Shows the menu name box and returns the name typed into it, or nothing
// when the user went back with Esc.
std::optional<std::string> ask_menu_name(Console& console);

// Reads the menu name typed over the dots of the name box, 1 to 8 characters
// of the DOS file-name set, upper-cased; the cursor stands on the first dot.
// Esc gives nothing: the user goes back to the question before the box.
std::optional<std::string> enter_menu_name(Console& console);
