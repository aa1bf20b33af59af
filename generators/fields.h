// The fields and colours of a painted screen: finding the fields after the
// field markers, the teletype dialogue that names them, the colour marks of
// rows and the per-row colour dialogue.
#pragma once

#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

inline constexpr int max_fields = 128;
inline constexpr std::size_t max_field_name = 10;

// Fixes the colour numbers of the chosen display and the default colour
// codes; called once at program start.
void init_generator_settings(GeneratorState& generator, char display_choice);

// Whether a name makes a dBASE name: a letter, then letters, digits or "_",
// at most 10 characters.
bool is_field_name(const std::string& name);

// Builds the field table from the painted rows; a marker that starts no
// field becomes a space and ends the search of its row.
void detect_fields(PanelixState& state);

// Asks the name and kind of every field and writes a STORE line to the
// command file for each field the user initialises.
void run_field_dialogue(Console& console, PanelixState& state, int command_file);

// Blanks every field's marker and characters in the painted rows.
void clear_field_areas(PanelixState& state);

// Marks the rows whose first character is "~".
void mark_colour_rows(PanelixState& state);

// Asks "FULL screen painting" when a row is colour-marked and sets
// full_screen_mode (0 not asked, 1 yes, 2 no).
void ask_full_screen(Console& console, PanelixState& state);

// For one colour-marked row: removes its "~", asks the SAY and GET colour
// codes and writes its "SET COLOR TO" line.
void run_colour_dialogue(Console& console, PanelixState& state, int row, int command_file);

// "SET COLOR TO " with the row's GET and SAY colour numbers.
std::string set_color_line(const GeneratorState& generator, int row);
