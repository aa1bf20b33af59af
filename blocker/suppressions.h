// Inline suppressions: a comment "&& bw: ignore BW007" (or "// bw: ignore
// BW007" in a dialect with "//" comments) on a line suppresses the findings
// of that code on that line; several codes may follow, separated by blanks
// or commas. Only the lines that carry such a comment are kept, so a file
// of any length costs nothing more.
#pragma once

#include "blocker/finding.h"

#include <string>
#include <string_view>
#include <vector>

struct Suppression {
    long long line = 0;
    std::string code; // "BW007"
};

struct Suppressions {
    std::vector<Suppression> kept; // in line order
};

// Looks for the comment on each of a statement's physical lines, given
// separated by line feeds, the first of them on `first_line`. Quoted
// strings are skipped, so text that only shows the comment does not count.
void note_suppressions(Suppressions& suppressions, std::string_view lines, long long first_line,
                       bool slash_comments);

// Whether a comment on the finding's line names its code.
bool is_suppressed(const Suppressions& suppressions, const Finding& finding);
