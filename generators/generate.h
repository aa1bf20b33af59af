// The generation run: stored screen, command file, format file, field and
// colour dialogues, and the optional data file.
#pragma once

#include "console/console.h"
#include "screens/panelix_state.h"

enum class GenerationEnd { normal, reenter };

// Failures are thrown as RunError for the error trap.
GenerationEnd generate_files(Console& console, PanelixState& state);
