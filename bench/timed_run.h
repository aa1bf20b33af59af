// Running a program for a benchmark: its wall and CPU time and its peak
// memory, as the kernel accounts them to its parent.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

struct Timing {
    double seconds = 0;
    double user_seconds = 0;   // spent in the program itself
    double system_seconds = 0; // spent in the kernel on its behalf
    long peak_kilobytes = 0;
};

// Runs words[0] (looked up on PATH when it names no folder) with `words` as
// its arguments and its standard output thrown away, in `folder` unless that
// is empty and with `input` as its standard input unless that is empty;
// times it. An end other than an exit with one of the `accepted` statuses is
// reported on standard error.
Timing timed_run(std::vector<std::string> words, std::initializer_list<int> accepted,
                 const std::filesystem::path& folder = {}, const std::string& input = {});
