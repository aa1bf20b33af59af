// Output streams: column keeping, line ends, paging and the end of a file.
#include "blocker/output_stream.h"

#include "blocker/byte_words.h"
#include "blocker/cp437_glyphs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t flush_size = 1 << 20;
constexpr int page_length = 60;
constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char form_feed = 12;
constexpr char end_of_file_byte = 26;

// Room for `count` more bytes at the end of the buffer: the buffer is sent
// first when they would not fit, and grown for a piece larger than it.
char* reserve_bytes(OutputStream& stream, std::size_t count) {
    if (stream.buffered + count > stream.buffer_size) {
        flush_stream(stream);
        if (count > stream.buffer_size) {
            stream.buffer_size = std::max(count, flush_size);
            stream.buffer = std::make_unique_for_overwrite<char[]>(stream.buffer_size);
        }
    }
    char* at = stream.buffer.get() + stream.buffered;
    stream.buffered += count;
    return at;
}

// Appends bytes as they are.
void put_bytes(OutputStream& stream, std::string_view bytes) {
    if (!bytes.empty())
        std::memcpy(reserve_bytes(stream, bytes.size()), bytes.data(), bytes.size());
}

// Appends one byte.
void put_byte(OutputStream& stream, char byte) {
    *reserve_bytes(stream, 1) = byte;
}

// Appends characters as the stream shows them: on a terminal as glyphs.
void put_characters(OutputStream& stream, std::string_view characters) {
    if (stream.terminal) {
        for (char character : characters)
            put_bytes(stream, cp437_glyph(static_cast<unsigned char>(character)));
    } else {
        put_bytes(stream, characters);
    }
}

} // namespace

// Sets a stream up for writing.
void attach_stream(OutputStream& stream, StreamKind kind, int fd, std::string_view name) {
    stream.kind = kind;
    stream.fd = fd;
    stream.terminal = kind == StreamKind::console && isatty(fd) == 1;
    stream.width = kind == StreamKind::console ? 80 : 254;
    stream.column = 1;
    stream.name.assign(name);
    stream.buffered = 0;
    stream.buffer_size = flush_size;
    stream.buffer = std::make_unique_for_overwrite<char[]>(flush_size);
}

// Writes characters, starting a new line before one that would pass the
// width; the characters that fit go out as one piece.
void put_text(OutputStream& stream, std::string_view text) {
    put_counted_text(stream, text, count_printable(text));
}

// Writes characters of which `printable` move the column.
void put_counted_text(OutputStream& stream, std::string_view text, std::size_t printable) {
    if (stream.column + static_cast<int>(printable) <= stream.width + 1) {
        stream.column += static_cast<int>(printable);
        put_characters(stream, text);
        return;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        int column = stream.column;
        for (; at < text.size(); ++at) {
            if (static_cast<unsigned char>(text[at]) >= 32) {
                if (column > stream.width)
                    break;
                ++column;
            }
        }
        stream.column = column;
        put_characters(stream, text.substr(start, at - start));
        if (at < text.size())
            line_ends(stream, 1);
    }
}

// Writes blanks; those that fit on the line go out as one piece.
void put_blanks(OutputStream& stream, int count) {
    if (count > 0 && stream.column + count <= stream.width + 1 && !stream.terminal) {
        stream.column += count;
        std::memset(reserve_bytes(stream, static_cast<std::size_t>(count)), ' ',
                    static_cast<std::size_t>(count));
        return;
    }
    static constexpr std::string_view blanks = "                                ";
    for (; count > 0; count -= static_cast<int>(blanks.size()))
        put_text(stream, blanks.substr(0, static_cast<std::size_t>(count)));
}

// Writes blanks up to a column.
void pad_to_column(OutputStream& stream, int column) {
    put_blanks(stream, column - stream.column);
}

// Writes a control character as it is.
void put_control(OutputStream& stream, char control) {
    put_byte(stream, control);
}

// Writes line ends; on the printer a line feed that passes the page's last
// line writes the next page header instead of the line feeds still due.
void line_ends(OutputStream& stream, int count) {
    stream.column = 1;
    if (stream.kind != StreamKind::printer) {
        char* at = reserve_bytes(stream, static_cast<std::size_t>(count) + 1);
        at[0] = carriage_return;
        std::memset(at + 1, line_feed, static_cast<std::size_t>(count));
        return;
    }
    put_byte(stream, carriage_return);
    for (int i = 0; i < count; ++i) {
        put_byte(stream, line_feed);
        if (++stream.line_count > page_length) {
            put_page_header(stream);
            return;
        }
    }
}

// Starts a new line when the stream is not at the start of one.
void start_new_line(OutputStream& stream) {
    if (stream.column != 1)
        line_ends(stream, 1);
}

// Writes a number right-aligned.
void put_number(OutputStream& stream, long long number, int width) {
    NumberField field;
    put_text(stream, format_number(field, number, width));
}

// Formats a number right-aligned: the digits are written from the right
// into blanks.
std::string_view format_number(NumberField& field, long long number, int width) {
    field.fill(' ');
    char* end = field.data() + field.size();
    char* first = end;
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--first = '-';
    auto length = std::max(static_cast<std::size_t>(end - first),
                           std::min(static_cast<std::size_t>(std::max(width, 0)), field.size()));
    return {end - length, length};
}

// Writes the page header: form feed, two line ends, the title line and four
// line ends, so that the listing goes on in line 7.
void put_page_header(OutputStream& stream) {
    put_byte(stream, form_feed);
    stream.line_count = 1;
    stream.column = 1;
    ++stream.page_number;
    line_ends(stream, 2);
    put_text(stream, "Blocking  ");
    put_text(stream, stream.page_title);
    put_text(stream, "  Page ");
    put_number(stream, stream.page_number, 9);
    line_ends(stream, 4);
}

// Ejects the last printed page.
void eject_page(OutputStream& stream) {
    put_byte(stream, form_feed);
    stream.line_count = 1;
}

// Writes the buffer to the file; after a failure the stream only discards.
void flush_stream(OutputStream& stream) {
    std::size_t sent = 0;
    while (stream.error == 0 && sent < stream.buffered) {
        ssize_t n = write(stream.fd, stream.buffer.get() + sent, stream.buffered - sent);
        if (n < 0) {
            if (errno != EINTR)
                stream.error = errno;
        } else {
            sent += static_cast<std::size_t>(n);
        }
    }
    stream.bytes_written += static_cast<long long>(stream.buffered);
    stream.buffered = 0;
}

// Ends a stream: the 26 filling of disk files, the last write, the close.
bool close_stream(OutputStream& stream) {
    if (stream.kind == StreamKind::disk_file) {
        long long length = stream.bytes_written + static_cast<long long>(stream.buffered);
        auto filling = static_cast<std::size_t>((128 - length % 128) % 128);
        if (filling > 0)
            std::memset(reserve_bytes(stream, filling), end_of_file_byte, filling);
    }
    flush_stream(stream);
    if (stream.kind != StreamKind::console && stream.fd >= 0) {
        if (close(stream.fd) != 0 && stream.error == 0)
            stream.error = errno;
        stream.fd = -1;
    }
    return stream.error == 0;
}
