// Line and statement reading from SOURCE.
#include "blocker/source_reader.h"

#include "blocker/byte_words.h"

#include <algorithm>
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

// Reads a line up to its line end.
bool read_line(SourceReader& reader, std::string& text) {
    std::size_t kept = 0;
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
        std::size_t end =
            static_cast<std::size_t>(find_line_stop(bytes + start, bytes + reader.filled) - bytes);
        std::size_t piece = std::min(end - start, max_text_length - kept);
        text.append(bytes + start, piece);
        kept += piece;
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

// Reads lines until one does not end with ";". Each line is read onto the
// end of the statement, trimmed there and joined without its ";".
bool read_statement(SourceReader& reader, std::string& statement_text) {
    statement_text.clear();
    bool read_any = false;
    for (;;) {
        std::size_t joined = statement_text.size();
        if (!read_line(reader, statement_text))
            break;
        read_any = true;
        std::size_t first = statement_text.find_first_not_of(' ', joined);
        bool continued = false;
        if (first == std::string::npos) {
            statement_text.resize(joined);
        } else {
            statement_text.resize(statement_text.find_last_not_of(' ') + 1);
            statement_text.erase(joined, first - joined);
            continued = statement_text.back() == ';';
            if (continued)
                statement_text.pop_back();
        }
        if (statement_text.size() > max_text_length)
            statement_text.resize(max_text_length);
        if (!continued)
            break;
    }
    return read_any;
}
