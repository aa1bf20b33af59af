// Comments, strings, separators and continuation on a line of Clipper code.
#include "blocker/code_lines.h"

#include "blocker/word_scan.h"

#include <array>
#include <cstring>

namespace {

// The bytes the scan stops at; every other byte is passed over at once.
constexpr std::array<bool, 256> stops = [] {
    std::array<bool, 256> set{};
    for (unsigned char c : std::string_view("\"'/&;"))
        set[c] = true;
    return set;
}();

// The place of "*/" at or after `from`, or npos.
std::size_t comment_close(std::string_view line, std::size_t from) {
    return line.find("*/", from);
}

} // namespace

// Looks for the closing quote.
std::size_t past_string(std::string_view text, std::size_t at) {
    const std::size_t close = text.find(text[at], at + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// One pass over the line's bytes, stopping only at quotes, "/", "&" and ";".
CodeLine scan_code_line(std::string_view line, bool in_comment) {
    CodeLine code;
    code.code_end = line.size();
    std::size_t at = 0;
    if (in_comment) {
        std::size_t close = comment_close(line, 0);
        if (close == std::string_view::npos || trimmed(line.substr(close + 2)).empty()) {
            code.comment_line = true;
            code.comment_open_after = close == std::string_view::npos;
            return code;
        }
        code.code_begin = close + 2;
        at = code.code_begin;
    } else if (line.starts_with('*') || line.starts_with("//") || line.starts_with("&&")) {
        code.comment_line = true;
        return code;
    } else if (line.starts_with('#')) {
        code.continued = line.ends_with(';');
        code.continue_at = line.size() - 1;
        return code;
    }
    const char* bytes = line.data();
    std::size_t size = line.size();
    std::size_t last_semicolon = std::string_view::npos;
    std::size_t semicolons = 0;
    // Whether only blanks and closed /* */ comments follow the last ";": a
    // comment after it does not keep the statement from going on.
    bool semicolon_last = false;
    while (at < size) {
        char byte = bytes[at];
        if (!stops[static_cast<unsigned char>(byte)]) {
            semicolon_last = semicolon_last && is_blank(byte);
            ++at;
            continue;
        }
        if (opens_string(byte)) {
            semicolon_last = false;
            at = past_string(line, at);
            continue;
        }
        char next = at + 1 < size ? bytes[at + 1] : 0;
        if ((byte == '/' && next == '/') || (byte == '&' && next == '&')) {
            code.code_end = at;
            break;
        }
        if (byte == '/' && next == '*') {
            std::size_t close = comment_close(line, at + 2);
            if (close == std::string_view::npos) {
                code.code_end = at;
                code.comment_open_after = true;
                break;
            }
            code.inline_comment = true;
            at = close + 2;
            continue;
        }
        if (byte == ';') {
            last_semicolon = at;
            ++semicolons;
        }
        semicolon_last = byte == ';';
        ++at;
    }
    std::size_t end = code.code_end;
    while (end > code.code_begin && is_blank(bytes[end - 1]))
        --end;
    code.continued = last_semicolon != std::string_view::npos &&
                     (last_semicolon + 1 == end || (semicolon_last && code.inline_comment));
    code.continue_at = last_semicolon;
    code.has_separator = semicolons > (code.continued ? 1U : 0U);
    return code;
}

// Finds the next separating ";".
std::size_t next_separator(std::string_view code, std::size_t from) {
    std::size_t at = from;
    while (at < code.size()) {
        char byte = code[at];
        if (opens_string(byte)) {
            at = past_string(code, at);
        } else if (byte == '/' && at + 1 < code.size() && code[at + 1] == '*') {
            std::size_t close = comment_close(code, at + 2);
            at = close == std::string_view::npos ? code.size() : close + 2;
        } else if (byte == ';') {
            return at;
        } else {
            ++at;
        }
    }
    return code.size();
}

// Upper-cases, blanking comments when there are any.
void upper_code(std::string& upper, std::string_view code, bool inline_comment) {
    assign_upper_case(upper, code);
    if (!inline_comment)
        return;
    std::size_t at = 0;
    while (at < upper.size()) {
        char byte = upper[at];
        if (opens_string(byte)) {
            at = past_string(upper, at);
        } else if (byte == '/' && at + 1 < upper.size() && upper[at + 1] == '*') {
            std::size_t close = upper.find("*/", at + 2);
            std::size_t end = close == std::string::npos ? upper.size() : close + 2;
            std::memset(upper.data() + at, ' ', end - at);
            at = end;
        } else {
            ++at;
        }
    }
}
