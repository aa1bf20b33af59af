// The empty dBASE II or dBASE III data file <menu_name>.DBF with one
// character field for every field of the painted screen.
#pragma once

#include "console/console.h"
#include "generators/panelix_state.h"

// Writes the dBASE II file, or keeps an existing one if the user says so.
void write_dbase2_file(Console& console, PanelixState& state);

// Deletes the command file, then writes the dBASE III file, or keeps an
// existing one if the user says so.
void write_dbase3_file(Console& console, PanelixState& state);
