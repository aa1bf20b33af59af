// headmend's check mode: `headmend --check [--format=text|json] FILE...`
// diagnoses data files of the dBASE family and writes one line per finding,
// "FILE: error: message", as compilers and bw's check mode do, or one JSON
// document. Nothing is written to the files.
#pragma once

#include <string>
#include <vector>

// Runs the check mode on the words after "--check"; returns the exit status:
// 0 no error (warnings may be shown), 2 at least one error, 1 a file could
// not be read.
int run_check(const std::vector<std::string>& words);
