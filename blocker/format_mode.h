// bw's format mode: `bw --format [--dialect=NAME] [--indent=N] [--check |
// --diff | --stdout] [--trim] PATH...` re-indents programs and changes
// nothing else. Each file is rewritten in place (through a temporary file
// beside it, renamed over it once complete, its permissions kept); "-"
// reads standard input and writes standard output; folders are walked as
// the check mode walks them. A file with nesting errors is left as it is
// and its findings are printed.
#pragma once

#include <string>
#include <vector>

// Runs the format mode on the options and paths after "--format"; returns
// the exit status: 0 done, 2 a file has nesting errors, 1 a file could not
// be read or written, or (with --check) would change.
int run_format(const std::vector<std::string>& arguments);
