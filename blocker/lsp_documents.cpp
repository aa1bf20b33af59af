// The open documents' texts and lines.
#include "blocker/lsp_documents.h"

#include "blocker/lsp_positions.h"

#include <algorithm>
#include <cstring>

namespace {

// The offsets where the lines after `from` start, from byte `from` on,
// added to `starts`.
void find_line_starts(std::string_view text, std::size_t from, std::vector<std::size_t>& starts) {
    const char* data = text.data();
    std::size_t at = from;
    while (at < text.size()) {
        const void* found = nullptr;
        // Carriage returns are rare in today's files: look for a line feed
        // first, and for a carriage return only in the bytes before it.
        const void* feed = std::memchr(data + at, '\n', text.size() - at);
        std::size_t limit = feed ? static_cast<const char*>(feed) - data : text.size();
        found = std::memchr(data + at, '\r', limit - at);
        if (!found)
            found = feed;
        if (!found)
            return;
        at = static_cast<const char*>(found) - data + 1;
        if (data[at - 1] == '\r' && at < text.size() && data[at] == '\n')
            ++at;
        starts.push_back(at);
    }
}

// Where line `line`'s own bytes end: before its line end.
std::size_t line_end(const Document& document, std::size_t line) {
    const std::string& text = document.text;
    if (line + 1 >= document.line_starts.size())
        return text.size();
    std::size_t end = document.line_starts[line + 1];
    if (end > 0 && text[end - 1] == '\n')
        --end;
    if (end > document.line_starts[line] && text[end - 1] == '\r')
        --end;
    return end;
}

} // namespace

// Keeps the text and finds every line's start.
void set_text(Document& document, std::string text) {
    document.text = std::move(text);
    document.line_starts.assign(1, 0);
    find_line_starts(document.text, 0, document.line_starts);
}

// The bytes between the line's start and its line end.
std::string_view line_text(const Document& document, std::size_t line) {
    if (line >= document.line_starts.size())
        return {};
    std::size_t start = document.line_starts[line];
    return std::string_view(document.text).substr(start, line_end(document, line) - start);
}

// Walks the line to the column.
std::size_t byte_offset(const Document& document, Position position) {
    if (position.line >= document.line_starts.size())
        return document.text.size();
    std::string_view line = line_text(document, position.line);
    return document.line_starts[position.line] +
           walk_line(line, no_limit, position.character).bytes;
}

// Lines and columns from 1, in bytes.
Position position_of_column(const Document& document, long long line, long long column) {
    std::size_t index = line > 0 ? static_cast<std::size_t>(line - 1) : 0;
    std::size_t bytes = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
    return {index, walk_line(line_text(document, index), bytes, no_limit).units};
}

// Replaces the bytes and finds the lines again from the start of the
// edited line on; the lines before it keep their starts.
bool edit_text(Document& document, Position start, Position end, std::string_view replacement) {
    std::size_t from = byte_offset(document, start);
    std::size_t to = byte_offset(document, end);
    if (to < from)
        return false;
    document.text.replace(from, to - from, replacement);
    std::size_t first = std::min(start.line, document.line_starts.size() - 1);
    // A carriage return just before the edit may now end a line with the
    // line feed the edit starts with: find the lines from the line before.
    first = first > 0 ? first - 1 : 0;
    document.line_starts.resize(first + 1);
    find_line_starts(document.text, document.line_starts[first], document.line_starts);
    return true;
}
