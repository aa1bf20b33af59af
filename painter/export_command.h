// `panelix --export`: pictures of stored screens, made without a terminal.
#pragma once

#include <string>
#include <vector>

// Runs the command on the words after --export; messages go to standard
// error. Returns the exit status: 0 done, 1 a screen or the font could not
// be read or a picture not written, 2 a wrong command line.
int run_export_command(const std::vector<std::string>& words);
