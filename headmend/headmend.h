// headmend: mends the header of a damaged dBASE III data file from the
// header of a sound file of the same structure, then dumps the bytes after
// the header so that the user can see where the first record starts.
#pragma once

#include <string>

#include "headmend/repair_write.h"

struct Console;

// The typed file name with a-z in capitals (every other character as it
// is), with ".DBF" appended when it has no ".".
std::string complete_name(const std::string& typed);

// Writes the patched header over the start of the damaged file and reads it
// back, printing "Working " and one asterisk per byte written; false, with
// the old bytes put back from `saved`, when it did not read back.
bool copy_header(Console& console, DataFile& damaged, const RepairWrite& write,
                 const RepairBackup& saved);

// Runs the whole dialogue once, from the opening screen to the closing
// message; returns the exit code. The sound file is only read, so a run that
// ends anywhere leaves it as it was found.
int run_headmend(Console& console);

// The same, leaving in `undo_line` once the damaged file is written the
// backup's name and the command that undoes the repair, for a run that a
// signal ends before its closing screen.
int run_headmend(Console& console, std::string& undo_line);
