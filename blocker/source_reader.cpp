// Line and statement reading from SOURCE.
#include "blocker/source_reader.h"

#include "blocker/byte_words.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t read_size = 1 << 20;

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

} // namespace

// Prepares the reader.
void attach_source(SourceReader& reader, int fd) {
    reader.fd = fd;
    reader.buffer.resize(read_size);
}

// Reads a line up to its line end. A line within one read of the file is
// viewed where it lies; one that spans two reads is gathered in reader.line.
bool read_line(SourceReader& reader, std::string_view& line) {
    reader.line.clear();
    bool started = false;
    bool spans = false;
    for (;;) {
        if (reader.position == reader.filled && !refill(reader)) {
            line = reader.line;
            return started;
        }
        const char* bytes = reader.buffer.data();
        if (reader.after_return) {
            reader.after_return = false;
            if (bytes[reader.position] == '\n') {
                ++reader.position;
                continue;
            }
        }
        std::size_t start = reader.position;
        std::size_t end =
            static_cast<std::size_t>(find_line_stop(bytes + start, bytes + reader.filled) - bytes);
        std::string_view piece(bytes + start, end - start);
        started = started || end > start;
        reader.position = end;
        if (end == reader.filled || spans) {
            reader.line.append(piece.substr(0, max_text_length - reader.line.size()));
            line = reader.line;
            spans = true;
            if (end == reader.filled)
                continue;
        } else {
            line = piece.substr(0, max_text_length);
        }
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

// Reads lines until one does not end with ";". Each line is trimmed of
// blanks and joined to the statement without its ";".
bool read_statement(SourceReader& reader, std::string& statement_text) {
    statement_text.clear();
    bool read_any = false;
    std::string_view line;
    while (read_line(reader, line)) {
        read_any = true;
        const char* first = skip_blanks(line.data(), line.data() + line.size());
        const char* last = line.data() + line.size();
        if (first == last)
            break;
        while (last[-1] == ' ')
            --last;
        line = std::string_view(first, static_cast<std::size_t>(last - first));
        bool continued = line.back() == ';';
        if (continued)
            line.remove_suffix(1);
        statement_text.append(line.substr(0, max_text_length - statement_text.size()));
        if (!continued)
            break;
    }
    return read_any;
}
