// Finding the "bw: ignore" comments and dropping what they suppress.
#include "blocker/suppressions.h"

#include "blocker/code_lines.h"
#include "blocker/word_scan.h"

#include <algorithm>
#include <cctype>

namespace {

// Whether `text` starts with `word`, in any letter case.
bool starts_with_word(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t at = 0; at < word.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(text[at])) != word[at])
            return false;
    return true;
}

// Drops leading blanks and tabs.
std::string_view skip_blanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The codes a comment's text names after "bw: ignore", if it does.
void note_comment(Suppressions& suppressions, std::string_view comment, long long line) {
    comment = skip_blanks(comment);
    if (!starts_with_word(comment, "bw:"))
        return;
    comment = skip_blanks(comment.substr(3));
    if (!starts_with_word(comment, "ignore"))
        return;
    comment.remove_prefix(6);
    for (;;) {
        std::size_t start = comment.find_first_not_of(" \t,");
        if (start == std::string_view::npos)
            return;
        comment.remove_prefix(start);
        std::size_t end = std::min(comment.find_first_of(" \t,"), comment.size());
        std::string code(comment.substr(0, end));
        if (code.size() < 3 || !starts_with_word(code, "bw"))
            return;
        to_upper_case(code);
        suppressions.kept.push_back({line, std::move(code)});
        comment.remove_prefix(end);
    }
}

// Finds the comment of one physical line: "&&", or "//" where it starts a
// comment, outside quotes.
void note_line(Suppressions& suppressions, std::string_view text, long long line,
               bool slash_comments) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        char byte = text[at];
        if (opens_string(byte)) {
            at = past_string(text, at) - 1;
        } else if ((byte == '&' || (byte == '/' && slash_comments)) && text[at + 1] == byte) {
            note_comment(suppressions, text.substr(at + 2), line);
            return;
        }
    }
}

} // namespace

// Scans each line; most hold no "&&" or "//" at all and are passed over at
// once.
void note_suppressions(Suppressions& suppressions, std::string_view lines, long long first_line,
                       bool slash_comments) {
    // A statement after a ";" on the line of the one before has no lines of
    // its own.
    if (lines.empty())
        return;
    for (long long line = first_line;; ++line) {
        std::size_t end = lines.find('\n');
        std::string_view text = lines.substr(0, end);
        if (text.find('&') != std::string_view::npos ||
            (slash_comments && text.find('/') != std::string_view::npos))
            note_line(suppressions, text, line, slash_comments);
        if (end == std::string_view::npos)
            return;
        lines.remove_prefix(end + 1);
    }
}

// Looks among the comments of the finding's line.
bool is_suppressed(const Suppressions& suppressions, const Finding& finding) {
    auto on_line = std::equal_range(
        suppressions.kept.begin(), suppressions.kept.end(), Suppression{finding.line, ""},
        [](const Suppression& a, const Suppression& b) { return a.line < b.line; });
    return std::any_of(on_line.first, on_line.second,
                       [&](const Suppression& kept) { return kept.code == finding.code; });
}
