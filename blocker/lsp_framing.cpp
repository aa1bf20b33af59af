// The editor server's message framing: headers read, bodies cut out, and a
// way back to the next message after a header that cannot be read.
#include "blocker/lsp_framing.h"

#include "blocker/word_scan.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr std::string_view header_end = "\r\n\r\n";
constexpr std::string_view length_name = "content-length";

// Whether two names are equal in any letter case, as header names are.
bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

// The body length a header gives, or why it gives none.
struct HeaderReading {
    std::optional<std::size_t> length;
    std::string problem;
};

// Reads the header's lines (without the empty line that ends it).
HeaderReading read_header(std::string_view header) {
    HeaderReading reading;
    while (!header.empty()) {
        std::size_t end = header.find("\r\n");
        std::string_view line = header.substr(0, end);
        header.remove_prefix(end == std::string_view::npos ? header.size() : end + 2);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return {std::nullopt,
                    "header line without a name and value: \"" + std::string(line) + "\""};
        if (!same_name(trimmed(line.substr(0, colon)), length_name))
            continue; // Content-Type and any other header: the body is UTF-8 JSON
        std::string_view value = trimmed(line.substr(colon + 1));
        std::size_t length = 0;
        auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error != std::errc() || stop != value.data() + value.size() || value.empty())
            return {std::nullopt, "Content-Length is no number: \"" + std::string(value) + "\""};
        if (length > max_body_length)
            return {std::nullopt, "Content-Length too large: " + std::string(value)};
        if (reading.length && *reading.length != length)
            return {std::nullopt, "two different Content-Length headers"};
        reading.length = length;
    }
    if (!reading.length)
        reading.problem = "header without Content-Length";
    return reading;
}

// Where the next Content-Length header after `from` may start: its place,
// or where a part of one might stand at the end of the bytes received.
std::size_t next_header_start(std::string_view pending, std::size_t from) {
    for (std::size_t at = from; at < pending.size(); ++at) {
        std::string_view rest = pending.substr(at, length_name.size());
        if (same_name(rest, length_name.substr(0, rest.size())))
            return at;
    }
    return pending.size();
}

// Drops the bytes already taken once they are most of the buffer.
void compact(FrameReader& reader) {
    if (reader.start > 0 && reader.start * 2 >= reader.pending.size()) {
        reader.pending.erase(0, reader.start);
        reader.start = 0;
    }
}

} // namespace

// Appends the bytes read.
void feed_frames(FrameReader& reader, std::string_view bytes) {
    compact(reader);
    reader.pending.append(bytes);
}

// Finds the header's end, reads it, and cuts out the body when all of it
// has arrived. Line ends before a header are passed over.
Frame next_frame(FrameReader& reader) {
    std::string_view pending = reader.pending;
    while (reader.start < pending.size() &&
           (pending[reader.start] == '\r' || pending[reader.start] == '\n'))
        ++reader.start;
    std::string_view rest = pending.substr(reader.start);
    std::size_t end = rest.find(header_end);
    HeaderReading header;
    if (end == std::string_view::npos) {
        if (rest.size() <= max_header_length)
            return {};
        header.problem = "header longer than " + std::to_string(max_header_length) + " bytes";
    } else {
        header = read_header(rest.substr(0, end));
    }
    if (!header.length) {
        reader.start = next_header_start(pending, reader.start + 1);
        compact(reader);
        return {FrameKind::bad_header, {}, header.problem};
    }
    std::size_t body_start = end + header_end.size();
    if (rest.size() - body_start < *header.length)
        return {};
    Frame frame{FrameKind::message, std::string(rest.substr(body_start, *header.length)), {}};
    reader.start += body_start + *header.length;
    compact(reader);
    return frame;
}

// The header, then the body.
std::string framed(std::string_view body) {
    std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    message += body;
    return message;
}
