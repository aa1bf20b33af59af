// The answers of an earlier generation run under the same menu name, read
// back from its format file (each field's name and kind, by row and column)
// and its command file (which fields were initialised, the rows' colours,
// the FULL screen answer), so that the dialogues can offer them as their
// defaults.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// The earlier answers of the field at the row and column, if any.
const EarlierAnswer* earlier_answer_at(const GeneratorState& generator, int row, int column);

// Reads the earlier answers of <menu_name>.FMT and <menu_name>.PRG into
// the generator's settings; files that are missing or unreadable give
// none. Only an end request is thrown on.
void read_earlier_answers(Console& console, PanelixState& state);
