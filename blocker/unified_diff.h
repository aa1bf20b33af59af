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

// A line of a hunk: unchanged, or changed from `old_text` to `new_text`.
struct DiffLine {
    bool changed = false;
    std::string old_text; // without its line feed
    std::string new_text;
    bool no_line_feed = false; // the file's last line, without a line end
};

struct UnifiedDiff {
    std::string path; // the file's path, in both headers
    std::string text; // the diff written so far
    bool headers_written = false;
    std::string old_line;            // the line being gathered, as it was
    std::string new_line;            // and as it is formatted
    long long lines_done = 0;        // complete lines so far
    std::vector<DiffLine> before;    // up to three unchanged lines before a hunk
    std::vector<DiffLine> hunk;      // the hunk being gathered
    long long hunk_start = 0;        // its first line's number
    std::size_t unchanged_after = 0; // unchanged lines at its end
};

// Starts the diff of the file at `path`.
void start_diff(UnifiedDiff& diff, std::string path);

// Adds the next bytes of the file and the same lines formatted.
void add_to_diff(UnifiedDiff& diff, std::string_view old_bytes, std::string_view new_bytes);

// Ends the diff: the last line and the last hunk are written to `text`.
void finish_diff(UnifiedDiff& diff);
