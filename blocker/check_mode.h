// bw's check mode for editors and CI: `bw --check [--dialect=...] FILE...`
// checks the block structure of every file and writes one line per finding,
// as compilers do: "path:LINE: error: message". No listing, no copy.
#pragma once

#include <string>
#include <vector>

// Runs the check mode on the arguments after "--check"; returns the exit
// status: 0 no error (warnings only, unless --warnings-as-errors), 2 at
// least one error, 1 a file could not be read or the arguments are wrong.
// Without --dialect each file's dialect is chosen from its constructs.
int run_check(const std::vector<std::string>& arguments);
