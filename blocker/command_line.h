// bw's command line: the classic command tail (the source name, the listing
// name, the options /p, /g and /f and the dialect options), and the
// Unix-style modes (--check, --format, --lsp) with their long options.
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
    std::string error;                 // a line that cannot be run (two dialects), or ""
};

// Parses the command tail (the arguments joined by single blanks).
CommandLine parse_command_tail(std::string tail);

// What bw is asked to do.
enum class BwMode { classic, check, format, lsp, help, version };

struct BwCommand {
    BwMode mode = BwMode::classic;
    // For the Unix-style modes: the options as "--name" or "--name=value",
    // then the paths, "-" standing for standard input. For the classic run:
    // the arguments as given.
    std::vector<std::string> arguments;
    std::string error; // why the line is refused (exit status 2), or ""
    int status = 0;    // the exit status of help: 0 when asked for, 2 for no arguments
};

// Reads the arguments after the program's name: the mode is named by the
// first; an option's value may be the next argument; "--" ends the options.
// An unknown option, an option of another mode or of no mode in the classic
// form, and two dialects are errors.
BwCommand read_command_line(const std::vector<std::string>& arguments);
