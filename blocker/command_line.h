// The command tail of bw: the source name, the listing name and the options
// /p, /g and /f, and the dialect options /c and /x.
#pragma once

#include "blocker/keywords.h"

#include <string>
#include <vector>

struct RunSettings {
    std::string input_name;           // the source, at most 13 characters
    std::string output_name = "CON:"; // "CON:", "$LST" or a listing file
    std::string copy_name;            // the formatted copy: base name and ".TAB"
    bool printer_option = false;
    bool graphic_option = false;
    bool format_option = false;
    Dialect dialect = Dialect::dbase3; // /c Clipper 5, /x FoxPro 2
};

struct CommandLine {
    RunSettings settings;
    bool show_usage = false;
    std::vector<std::string> messages; // console messages about invalid options
};

// Parses the command tail (the arguments joined by single blanks).
CommandLine parse_command_tail(std::string tail);
