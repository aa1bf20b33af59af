// Unified diffs of a file and its formatted form, line by line.
#include "blocker/unified_diff.h"

#include <algorithm>
#include <utility>

namespace {

// Lines of context around each change.
constexpr std::size_t context_lines = 3;

// Writes one side of a line: its mark, its text and its line feed, or the
// marker of a last line without one.
void put_side(std::string& text, char mark, std::string_view line, bool no_line_feed) {
    text.push_back(mark);
    text.append(line);
    text.push_back('\n');
    if (no_line_feed)
        text.append("\\ No newline at end of file\n");
}

// Writes the hunk gathered so far without the unchanged lines at its end
// beyond its context, and forgets it.
void close_hunk(UnifiedDiff& diff) {
    std::size_t surplus =
        diff.unchanged_after > context_lines ? diff.unchanged_after - context_lines : 0;
    diff.hunk.resize(diff.hunk.size() - surplus);
    if (!diff.headers_written) {
        diff.text += "--- " + diff.path + "\n+++ " + diff.path + "\n";
        diff.headers_written = true;
    }
    std::string count = std::to_string(diff.hunk.size());
    std::string start = std::to_string(diff.hunk_start);
    diff.text += "@@ -" + start + "," + count + " +" + start + "," + count + " @@\n";
    for (std::size_t at = 0; at < diff.hunk.size();) {
        if (!diff.hunk[at].changed) {
            put_side(diff.text, ' ', diff.hunk[at].old_text, diff.hunk[at].no_line_feed);
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < diff.hunk.size() && diff.hunk[end].changed)
            ++end;
        for (std::size_t line = at; line < end; ++line)
            put_side(diff.text, '-', diff.hunk[line].old_text, diff.hunk[line].no_line_feed);
        for (std::size_t line = at; line < end; ++line)
            put_side(diff.text, '+', diff.hunk[line].new_text, diff.hunk[line].no_line_feed);
        at = end;
    }
    diff.hunk.clear();
    diff.unchanged_after = 0;
}

// Takes the gathered line into the diff: into the hunk, or among the lines
// that may come before the next one.
void take_line(UnifiedDiff& diff, bool no_line_feed) {
    ++diff.lines_done;
    DiffLine line;
    line.changed = diff.old_line != diff.new_line;
    line.old_text = std::move(diff.old_line);
    if (line.changed)
        line.new_text = std::move(diff.new_line);
    line.no_line_feed = no_line_feed;
    diff.old_line.clear();
    diff.new_line.clear();
    if (line.changed) {
        if (diff.hunk.empty()) {
            diff.hunk_start = diff.lines_done - static_cast<long long>(diff.before.size());
            diff.hunk = std::move(diff.before);
            diff.before.clear();
        }
        diff.hunk.push_back(std::move(line));
        diff.unchanged_after = 0;
        return;
    }
    if (diff.hunk.empty()) {
        diff.before.push_back(std::move(line));
        if (diff.before.size() > context_lines)
            diff.before.erase(diff.before.begin());
        return;
    }
    diff.hunk.push_back(std::move(line));
    ++diff.unchanged_after;
    // More unchanged lines than two contexts: the hunk ends, and the last
    // of them may come before the next.
    if (diff.unchanged_after > 2 * context_lines) {
        std::vector<DiffLine> last(diff.hunk.end() - context_lines, diff.hunk.end());
        close_hunk(diff);
        diff.before = std::move(last);
    }
}

} // namespace

void start_diff(UnifiedDiff& diff, std::string path) {
    diff = {};
    diff.path = std::move(path);
}

// Gathers each line on both sides up to its line feed; the two sides have
// their line feeds at the same lines.
void add_to_diff(UnifiedDiff& diff, std::string_view old_bytes, std::string_view new_bytes) {
    std::size_t old_at = 0;
    std::size_t new_at = 0;
    for (;;) {
        std::size_t old_end = old_bytes.find('\n', old_at);
        std::size_t new_end = new_bytes.find('\n', new_at);
        if (old_end == std::string_view::npos || new_end == std::string_view::npos) {
            diff.old_line.append(old_bytes.substr(old_at));
            diff.new_line.append(new_bytes.substr(new_at));
            return;
        }
        diff.old_line.append(old_bytes.substr(old_at, old_end - old_at));
        diff.new_line.append(new_bytes.substr(new_at, new_end - new_at));
        take_line(diff, false);
        old_at = old_end + 1;
        new_at = new_end + 1;
    }
}

// A last line without a line feed, then the open hunk.
void finish_diff(UnifiedDiff& diff) {
    if (!diff.old_line.empty() || !diff.new_line.empty())
        take_line(diff, true);
    if (!diff.hunk.empty())
        close_hunk(diff);
}
