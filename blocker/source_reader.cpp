// Line and statement reading from SOURCE.
#include "blocker/source_reader.h"

#include "blocker/word_scan.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t read_size = 1 << 16;

// Reads the next piece of the file into the buffer; false at its end.
bool refill(SourceReader& reader) {
    if (reader.finished)
        return false;
    for (;;) {
        ssize_t n = read(reader.fd, reader.buffer.data(), reader.buffer.size());
        if (n > 0) {
            reader.position = 0;
            reader.filled = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reader.error = errno;
        reader.finished = true;
        return false;
    }
}

// Appends `piece` to `text` without letting it grow beyond 254 characters.
void append_bounded(std::string& text, const char* piece, std::size_t length) {
    std::size_t room = max_text_length - std::min(text.size(), max_text_length);
    text.append(piece, std::min(length, room));
}

} // namespace

// Prepares the reader.
void attach_source(SourceReader& reader, int fd) {
    reader.fd = fd;
    reader.buffer.resize(read_size);
}

// Reads a line up to its line end.
bool read_line(SourceReader& reader, std::string& line) {
    line.clear();
    bool started = false;
    for (;;) {
        if (reader.position == reader.filled && !refill(reader))
            return started;
        const char* bytes = reader.buffer.data();
        if (reader.after_return) {
            reader.after_return = false;
            if (bytes[reader.position] == '\n') {
                ++reader.position;
                continue;
            }
        }
        std::size_t start = reader.position;
        std::size_t end = start;
        while (end < reader.filled && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != 26)
            ++end;
        append_bounded(line, bytes + start, end - start);
        started = started || end > start;
        reader.position = end;
        if (end == reader.filled)
            continue;
        char stop = bytes[end];
        ++reader.position;
        if (stop == 26) {
            reader.finished = true;
            reader.position = reader.filled;
            return started;
        }
        reader.after_return = stop == '\r';
        return true;
    }
}

// Reads lines until one does not end with ";".
bool read_statement(SourceReader& reader, std::string& statement_text) {
    statement_text.clear();
    bool read_any = false;
    while (read_line(reader, reader.line)) {
        read_any = true;
        trim_blanks(reader.line);
        bool continued = !reader.line.empty() && reader.line.back() == ';';
        if (continued)
            reader.line.pop_back();
        append_bounded(statement_text, reader.line.data(), reader.line.size());
        if (!continued)
            break;
    }
    return read_any;
}
