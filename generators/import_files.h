// The files a screen is rebuilt from: the format file or command file read
// as lines, the command file beside a format file, and the field widths of
// the data file of the same name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "generators/screen_import.h"

// The lines of a text file read to its end (byte 26); none when it cannot
// be read. Only an end request is thrown on.
std::optional<std::vector<std::string>> read_text_lines(Console& console, const std::string& name);

// The input of a rebuild from <stem><extension> (".FMT" or ".PRG"): its
// lines, <stem>.PRG beside a format file, the fields of <stem>.DBF. None
// when the file itself cannot be read.
std::optional<ImportInput> import_input(Console& console, const std::string& stem,
                                        const std::string& extension);
