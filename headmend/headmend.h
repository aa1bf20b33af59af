// headmend: mends the header of a damaged dBASE III data file from the
// header of a sound file of the same structure, then dumps the bytes after
// the header so that the user can see where the first record starts.
#pragma once

#include <string>

struct Console;

// The typed file name in capitals (codes above 96 move down by 32), with
// ".DBF" appended when it has no ".".
std::string complete_name(const std::string& typed);

// Copies the first header_length bytes of the sound file over the damaged
// file (both record files of record length 1), printing "Working " and one
// asterisk per byte.
void copy_header(Console& console, int sound, int damaged, int header_length);

// Runs the whole dialogue once, from the opening screen to the closing
// message; returns the exit code. An EndRequested or any other exception
// that ends the run leaves the sound file's header as it was found.
int run_headmend(Console& console);
