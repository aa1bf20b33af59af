// The screens shown by both the painter and the generators: the framed
// question boxes with their clock, the generator banner, and the row-25
// alerts and overwrite questions.
#pragma once

#include <map>
#include <string>

#include "console/console.h"
#include "screens/text_colours.h"

// The bright foreground of highlights and alerts over the text background.
void set_bright_colour(Console& console, TextColours colours);

// Polls read_key until a key arrives: "" never comes back.
std::string wait_for_key(Console& console);

// Clears nothing: draws the framed "dBASE Command File Generator" box.
void show_generator_banner(Console& console);

// The 36-character body row of seven shade characters used in some boxes.
std::string shade_decoration();

// Clears the screen and draws a framed box on rows 2 to last_row; body gives
// the 36-character body texts of rows 6 to last_row - 1 by row number.
void show_framed_box(Console& console, int last_row, const std::map<int, std::string>& body);

// Writes the date and time, then polls keys, rewriting the time on every
// empty poll; returns the first key.
std::string wait_key_with_clock(Console& console, int row, int date_col, int time_col);

void alert_tones(Console& console);

// Opens the file for reading and closes it: "File not found" means false,
// any other failure is thrown on to the error trap.
bool file_exists(Console& console, const std::string& file_name);

// "FILE NAME ALREADY EXISTS" on row 25: true for replace (Enter), false for
// re-enter (Esc).
bool ask_replace_files(Console& console, TextColours colours);

// "DATA FILE ALREADY EXISTS" on row 25: true for replace (Enter), false for
// keep (any other key).
bool ask_replace_data_file(Console& console, TextColours colours);
