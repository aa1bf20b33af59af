// Line and statement reading from SOURCE.
#include "blocker/source_reader.h"

#include "blocker/keywords.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t read_size = 1 << 20;
constexpr char end_of_file_byte = 26;

// Reads the next piece of the file into the buffer; false at its end. The
// input ends at its first byte 26, so the piece ends there, and nothing is
// read after it.
bool refill(SourceReader& reader) {
    if (reader.finished)
        return false;
    for (;;) {
        ssize_t n = read(reader.fd, reader.buffer.data(), reader.buffer.size());
        if (n > 0) {
            const char* bytes = reader.buffer.data();
            const void* end = std::memchr(bytes, end_of_file_byte, static_cast<std::size_t>(n));
            reader.position = 0;
            reader.filled = end == nullptr
                                ? static_cast<std::size_t>(n)
                                : static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
            reader.finished = end != nullptr;
            return reader.filled > 0;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reader.error = errno;
        reader.finished = true;
        return false;
    }
}

// The first carriage return or line feed in [from, to), or `to`. The
// library's memchr searches fast: the line feed is found first, then a
// carriage return before it.
const char* find_line_stop(const char* from, const char* to) {
    const char* stop = to;
    for (char byte : {'\n', '\r'}) {
        const void* found = std::memchr(from, byte, static_cast<std::size_t>(stop - from));
        if (found != nullptr)
            stop = static_cast<const char*>(found);
    }
    return stop;
}

// Whether a trimmed line of a TEXT body is its ENDTEXT statement. Its first
// eight characters tell: a first word of more than seven cannot abbreviate
// ENDTEXT, and so short a copy needs no allocation.
bool ends_text_body(std::string_view line) {
    std::string upper(line.substr(0, 8));
    to_upper_case(upper);
    WordScan scan;
    start_scan(scan, upper);
    return next_word(scan, name_chars()) && abbreviates(scan.current_word, "ENDTEXT");
}

// Whether a trimmed line goes on in the next: it ends with ";".
bool is_continued(std::string_view line) {
    return !line.empty() && line.back() == ';';
}

// Appends a statement's line to its text, cut to 254 characters.
void append_cut(std::string& statement_text, std::string_view line) {
    statement_text.append(line.substr(0, max_text_length - statement_text.size()));
}

} // namespace

// Prepares the reader.
void attach_source(SourceReader& reader, int fd) {
    reader.fd = fd;
    reader.buffer.resize(read_size);
}

// Finds a line's end; a line that lies within one read of the file is
// viewed where it lies, one that spans two is gathered.
bool read_line(SourceReader& reader) {
    reader.gathered.clear();
    bool spans = false;
    bool started = false;
    for (;;) {
        if (reader.position == reader.filled && !refill(reader))
            break;
        const char* bytes = reader.buffer.data();
        if (reader.after_return) {
            reader.after_return = false;
            if (bytes[reader.position] == '\n') {
                ++reader.position;
                continue;
            }
        }
        const char* from = bytes + reader.position;
        const char* to = bytes + reader.filled;
        const char* stop = find_line_stop(from, to);
        std::string_view piece(from, static_cast<std::size_t>(stop - from));
        started = started || !piece.empty();
        reader.position = static_cast<std::size_t>(stop - bytes);
        if (stop == to || spans) {
            reader.gathered.append(piece);
            spans = true;
            if (stop == to)
                continue;
        }
        reader.line = spans ? std::string_view(reader.gathered) : piece;
        ++reader.position;
        reader.after_return = *stop == '\r';
        ++reader.line_number;
        return true;
    }
    reader.line = reader.gathered;
    if (started)
        ++reader.line_number;
    return started;
}

// Reads a text line, or lines until one does not end with ";". A statement
// of one line, as most are, is viewed in the reader's line; the lines of a
// continued one are joined in the statement's strings, since reading a line
// ends the view of the one before.
bool read_statement(SourceReader& reader, Statement& statement, LineMode mode) {
    statement.text_line = false;
    statement.continued = false;
    if (!read_line(reader))
        return false;
    statement.first_line = reader.line_number;
    std::string_view line = trimmed(reader.line);
    if (mode == LineMode::comment || (mode == LineMode::text_body && !ends_text_body(line))) {
        statement.text_line = true;
        statement.statement_text = line.substr(0, max_text_length);
        statement.copy_lines = reader.line;
        return true;
    }
    if (!is_continued(line)) {
        statement.statement_text = line.substr(0, max_text_length);
        statement.copy_lines = line;
        return true;
    }
    statement.continued = true;
    statement.joined_text.clear();
    statement.joined_lines.clear();
    for (;;) {
        statement.joined_lines.append(line);
        bool continued = is_continued(line);
        if (continued)
            line.remove_suffix(1);
        append_cut(statement.joined_text, line);
        if (!continued || !read_line(reader))
            break;
        statement.joined_lines.push_back('\n');
        line = trimmed(reader.line);
    }
    statement.statement_text = statement.joined_text;
    statement.copy_lines = statement.joined_lines;
    return true;
}
