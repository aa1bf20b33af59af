// Physical lines of the source.
#include "blocker/source_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t read_size = 1 << 20;
constexpr char end_of_file_byte = 26;

// Starts reading a new piece of `length` bytes at `bytes`, up to its first
// byte 26, after which nothing is read.
void start_piece(SourceReader& reader, const char* bytes, std::size_t length) {
    const void* end = std::memchr(bytes, end_of_file_byte, length);
    reader.bytes = bytes;
    reader.piece_length = length;
    reader.position = 0;
    reader.filled =
        end == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
    reader.finished = reader.finished || end != nullptr;
    reader.next_return = 0;
    reader.next_feed = 0;
}

// Reads the next piece of the file into the buffer; false at its end.
bool refill(SourceReader& reader) {
    if (reader.prefix_unread && !reader.finished) {
        reader.prefix_unread = false;
        if (!reader.prefix.empty()) {
            start_piece(reader, reader.prefix.data(), reader.prefix.size());
            return reader.filled > 0;
        }
    }
    if (reader.finished || reader.fd < 0) {
        reader.finished = true;
        return false;
    }
    for (;;) {
        ssize_t n = read(reader.fd, reader.buffer.data(), reader.buffer.size());
        if (n > 0) {
            start_piece(reader, reader.buffer.data(), static_cast<std::size_t>(n));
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

// The place of the next `byte` at or after the position, found again only
// when the one found before lies behind the position.
std::size_t next_of(const SourceReader& reader, std::size_t& known, char byte) {
    if (known < reader.position || known == 0) {
        const char* from = reader.bytes + reader.position;
        const void* found = std::memchr(from, byte, reader.filled - reader.position);
        known = found == nullptr
                    ? reader.filled
                    : static_cast<std::size_t>(static_cast<const char*>(found) - reader.bytes);
    }
    return known;
}

// Appends a piece of a line that spans reads, up to the longest kept line.
void gather(SourceReader& reader, std::string_view piece) {
    std::size_t room = max_line_length - std::min(max_line_length, reader.gathered.size());
    if (piece.size() > room)
        reader.line_cut = true;
    reader.gathered.append(piece.substr(0, room));
}

} // namespace

// Prepares the reader.
void attach_source(SourceReader& reader, int fd) {
    reader.fd = fd;
    reader.buffer.resize(read_size);
    reader.bytes = reader.buffer.data();
}

// Reads the prefix as the file's first piece.
void attach_source_after(SourceReader& reader, int fd, std::string prefix) {
    attach_source(reader, fd);
    reader.prefix = std::move(prefix);
    reader.prefix_unread = true;
}

// Reads the text as the file's only piece.
void attach_source_text(SourceReader& reader, std::string_view text) {
    reader.fd = -1;
    start_piece(reader, text.data(), text.size());
    reader.finished = true;
}

// Finds a line's end; a line that lies within one read of the file is
// viewed where it lies, one that spans two is gathered.
bool read_line(SourceReader& reader) {
    reader.gathered.clear();
    reader.line_cut = false;
    bool spans = false;
    bool started = false;
    for (;;) {
        if (reader.position == reader.filled && !refill(reader))
            break;
        if (reader.after_return) {
            reader.after_return = false;
            if (reader.bytes[reader.position] == '\n') {
                if (reader.keep_bytes)
                    reader.kept.push_back('\n');
                ++reader.position;
                continue;
            }
        }
        std::size_t stop = std::min(next_of(reader, reader.next_return, '\r'),
                                    next_of(reader, reader.next_feed, '\n'));
        std::string_view piece(reader.bytes + reader.position, stop - reader.position);
        started = started || !piece.empty();
        if (reader.keep_bytes)
            reader.kept.append(piece.data(), piece.size() + (stop < reader.filled ? 1 : 0));
        reader.position = stop;
        if (stop == reader.filled || spans) {
            gather(reader, piece);
            spans = true;
            if (stop == reader.filled)
                continue;
        }
        reader.line = spans ? std::string_view(reader.gathered) : piece;
        if (reader.line.size() > max_line_length) {
            reader.line = reader.line.substr(0, max_line_length);
            reader.line_cut = true;
        }
        ++reader.position;
        reader.after_return = reader.bytes[stop] == '\r';
        ++reader.line_number;
        return true;
    }
    reader.line = reader.gathered;
    if (started)
        ++reader.line_number;
    return started;
}

// The byte 26 and what follows it in the piece, then the rest of the file.
bool keep_rest(SourceReader& reader) {
    if (reader.bytes != nullptr && reader.position < reader.piece_length)
        reader.kept.append(reader.bytes + reader.position, reader.piece_length - reader.position);
    reader.position = reader.filled = reader.piece_length;
    if (reader.fd < 0)
        return true;
    for (;;) {
        ssize_t n = read(reader.fd, reader.buffer.data(), reader.buffer.size());
        if (n > 0) {
            reader.kept.append(reader.buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reader.error = errno;
            return false;
        }
        return true;
    }
}
