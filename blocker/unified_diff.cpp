// Unified diffs of a file and its formatted form, line by line.
#include "blocker/unified_diff.h"

#include <utility>

namespace {

// Lines of context around each change.
constexpr std::size_t context_lines = 3;

// Appends one side of a line: its mark, its text and its line feed, or the
// marker of a last line without one.
void put_side(std::string& text, char mark, std::string_view line, bool no_line_feed) {
    text.push_back(mark);
    text.append(line);
    text.push_back('\n');
    if (no_line_feed)
        text.append("\\ No newline at end of file\n");
}

// Puts the changed lines gathered into the hunk: those removed, then those
// added.
void take_changes(UnifiedDiff& diff) {
    diff.hunk += diff.removed;
    diff.hunk += diff.added;
    diff.removed.clear();
    diff.added.clear();
}

// Writes the hunk without its unchanged lines beyond the context after its
// last change.
void close_hunk(UnifiedDiff& diff) {
    take_changes(diff);
    if (diff.unchanged_after > context_lines) {
        diff.hunk.resize(diff.kept_size);
        diff.hunk_lines = diff.kept_lines;
    }
    if (!diff.headers_written) {
        diff.text += "--- " + diff.path + "\n+++ " + diff.path + "\n";
        diff.headers_written = true;
    }
    std::string start = std::to_string(diff.hunk_start);
    std::string count = std::to_string(diff.hunk_lines);
    diff.text += "@@ -" + start + "," + count + " +" + start + "," + count + " @@\n";
    diff.text += diff.hunk;
    diff.hunk.clear();
    diff.in_hunk = false;
}

// Takes the gathered line into the diff.
void take_line(UnifiedDiff& diff, bool no_line_feed) {
    ++diff.lines_done;
    if (diff.old_line != diff.new_line) {
        if (!diff.in_hunk) {
            diff.in_hunk = true;
            diff.hunk_start = diff.lines_done - static_cast<long long>(diff.recent.size());
            diff.hunk_lines = static_cast<long long>(diff.recent.size());
            for (const std::string& line : diff.recent)
                diff.hunk += line;
        }
        diff.recent.clear();
        put_side(diff.removed, '-', diff.old_line, no_line_feed);
        put_side(diff.added, '+', diff.new_line, no_line_feed);
        ++diff.hunk_lines;
        diff.unchanged_after = 0;
    } else {
        std::string context;
        put_side(context, ' ', diff.old_line, no_line_feed);
        if (diff.in_hunk) {
            take_changes(diff);
            diff.hunk += context;
            ++diff.hunk_lines;
            if (++diff.unchanged_after == context_lines) {
                diff.kept_size = diff.hunk.size();
                diff.kept_lines = diff.hunk_lines;
            }
        }
        if (diff.recent.size() == context_lines)
            diff.recent.erase(diff.recent.begin());
        diff.recent.push_back(std::move(context));
        // More unchanged lines than two contexts: the hunk ends, and the
        // last of them may come before the next.
        if (diff.in_hunk && diff.unchanged_after > 2 * context_lines)
            close_hunk(diff);
    }
    diff.old_line.clear();
    diff.new_line.clear();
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
    if (diff.in_hunk)
        close_hunk(diff);
}
