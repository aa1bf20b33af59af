// bw's check mode for editors and CI: `bw --check [OPTION]... PATH...`
// checks the block structure of the files named and of the programs in the
// folders named, on several processors, and writes their findings in path
// and line order: a line per finding as compilers write them
// ("path:LINE:COL: error: message [CODE]"), one JSON document or one SARIF
// log. No listing, no copy.
#pragma once

#include <string>
#include <vector>

// Runs the check mode on the arguments after "--check", as the command line
// hands them on (options as --name or --name=value, then the paths);
// returns the exit status: 0 no error found (warnings only, unless
// --warnings-as-errors), 2 errors found, 1 a file could
// not be read or a folder walked, 2 for options that cannot be run.
// Without --dialect each file's dialect is chosen from its constructs.
int run_check(const std::vector<std::string>& arguments);
