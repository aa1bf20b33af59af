// Output streams: column keeping, line ends, paging and the end of a file.
#include "blocker/output_stream.h"

#include "blocker/byte_words.h"
#include "code_page/code_page.h"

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
            put_bytes(stream, glyph_utf8(static_cast<std::uint8_t>(character)));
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

// Writes the line in one piece when it is plain bytes that fit the width on
// a stream that is not paged; else piece by piece.
void put_line(OutputStream& stream, std::size_t indent, std::string_view text,
              std::size_t printable) {
    bool plain = stream.kind != StreamKind::printer && !stream.terminal &&
                 indent + printable <= static_cast<std::size_t>(stream.width);
    if (!plain) {
        start_new_line(stream);
        put_blanks(stream, static_cast<int>(indent));
        put_counted_text(stream, text, printable);
        return;
    }
    std::size_t line_end = stream.column != 1 ? 2 : 0;
    char* at = reserve_bytes(stream, line_end + indent + text.size());
    if (line_end != 0) {
        at[0] = carriage_return;
        at[1] = line_feed;
    }
    if (indent != 0)
        std::memset(at + line_end, ' ', indent);
    if (!text.empty())
        std::memcpy(at + line_end + indent, text.data(), text.size());
    stream.column = 1 + static_cast<int>(indent + printable);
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

// Formats a number right-aligned: the digits are written from the right,
// two at a time, then blanks up to the width.
std::string_view format_number(NumberField& field, long long number, int width) {
    static constexpr std::string_view digit_pairs = "00010203040506070809"
                                                    "10111213141516171819"
                                                    "20212223242526272829"
                                                    "30313233343536373839"
                                                    "40414243444546474849"
                                                    "50515253545556575859"
                                                    "60616263646566676869"
                                                    "70717273747576777879"
                                                    "80818283848586878889"
                                                    "90919293949596979899";
    char* end = field.data() + field.size();
    char* first = end;
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    while (magnitude >= 100) {
        first -= 2;
        std::memcpy(first, digit_pairs.data() + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        first -= 2;
        std::memcpy(first, digit_pairs.data() + 2 * magnitude, 2);
    } else {
        *--first = static_cast<char>('0' + magnitude);
    }
    if (number < 0)
        *--first = '-';
    char* start = std::min(first, end - std::clamp(width, 0, static_cast<int>(field.size())));
    if (start < first)
        std::fill(start, first, ' ');
    return {start, static_cast<std::size_t>(end - start)};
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
