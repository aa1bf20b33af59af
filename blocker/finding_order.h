// One file's findings put in line order as they come, in memory that does
// not grow with them. Most findings come in line order, with the statement
// they are found at; only those reported at the end of a routine or of the
// file stand on an earlier line (a block left open, on its opener's line).
// The first are kept in arrival order, and beyond a few thousand in a
// temporary file; the others, few, in memory; both are handed on, merged,
// once no finding can come before them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A finding in the form it is written in, with where it stands.
struct PlacedText {
    long long line = 0;
    long long column = 0;
    bool fails = false; // it makes the run's exit status 2
    std::string text;
};

// Closes a temporary file.
struct SpillCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct FindingOrder {
    std::vector<PlacedText> earlier; // on lines before their statement, in line order
    std::vector<PlacedText> in_turn; // in line order as they came, the first ones
    std::size_t in_turn_first = 0;   // the first of in_turn not yet handed on
    // The findings in turn that came once findings_in_memory were kept, and
    // all after them until the file is used up: from read_at to its end.
    std::unique_ptr<std::FILE, SpillCloser> spill;
    long long spilled = 0;  // findings of the file not yet taken
    bool have_next = false; // the first of them, read back, waits in `next`
    PlacedText next;
    long read_at = 0;
    bool reading = false; // the file stands at read_at, else at its end
    int error = 0;        // errno when the temporary file failed: findings were kept in memory
};

// Findings in turn kept in memory before the others go to the file.
inline constexpr std::size_t findings_in_memory = 4096;

// Takes a finding found at a statement that starts on `statement_line`.
void add_in_order(FindingOrder& order, PlacedText&& finding, long long statement_line);

// Whether findings wait to be taken.
inline bool holds_findings(const FindingOrder& order) {
    return !order.earlier.empty() || order.in_turn_first < order.in_turn.size() ||
           order.spilled > 0;
}

// Moves to `out`, in line order, the findings on lines before `bound`, at
// most `count` of them; false when there are no more of them.
bool take_before(FindingOrder& order, long long bound, std::vector<PlacedText>& out,
                 std::size_t count);
