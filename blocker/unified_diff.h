// A unified diff of a file and its formatted form, made while both are
// written: the formatter changes no line's place, so the two have the same
// lines in the same order, and each hunk starts on the same line in both.
// Lines are those patch reads, each ending at a line feed (a carriage
// return before it is part of the line); a last line without one is marked
// "\ No newline at end of file". Hunks have three lines of context, as
// `diff -u` gives them, so that `patch -p0` applies the diff.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct UnifiedDiff {
    std::string path; // the file's path, in both headers
    std::string text; // the diff written so far
    bool headers_written = false;
    std::string old_line;            // the line being gathered, as it was
    std::string new_line;            // and as it is formatted
    long long lines_done = 0;        // complete lines so far
    std::vector<std::string> recent; // the last unchanged lines (three at most), as context
    bool in_hunk = false;
    long long hunk_start = 0;        // the hunk's first line
    long long hunk_lines = 0;        // its lines so far, each counted once
    std::string hunk;                // its lines so far, but for the changes still gathered
    std::string removed;             // the changed lines still gathered, as they were
    std::string added;               // and as they are
    std::size_t unchanged_after = 0; // unchanged lines after its last change
    std::size_t kept_size = 0;       // the hunk's size up to its context after its last change
    long long kept_lines = 0;        // and its lines
};

// Starts the diff of the file at `path`.
void start_diff(UnifiedDiff& diff, std::string path);

// Adds the next bytes of the file and the same lines formatted.
void add_to_diff(UnifiedDiff& diff, std::string_view old_bytes, std::string_view new_bytes);

// Ends the diff: the last line and the last hunk are written to `text`.
void finish_diff(UnifiedDiff& diff);
