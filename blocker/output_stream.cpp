// Output streams: column keeping, line ends, paging and the end of a file.
#include "blocker/output_stream.h"

#include "code_page/code_page.h"
#include "console/descriptor_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t buffer_size = 1 << 20;
constexpr int page_length = 60;
constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char form_feed = 12;
constexpr char tab = 9;
constexpr char end_of_file_byte = 26;

// Whether a character moves the column.
bool is_printable(char character) {
    return static_cast<unsigned char>(character) >= 32;
}

// The number of characters that move the column.
long long count_printable(std::string_view text) {
    return static_cast<long long>(std::count_if(text.begin(), text.end(), is_printable));
}

// Writes bytes to the file; returns the errno of a failed write, else 0.
// The printer's socket is written without SIGPIPE, so that a spooler that
// ends early is reported; a console whose reader went away ends bw quietly
// by that signal.
int write_stream_bytes(int fd, StreamKind kind, std::string_view bytes) {
    const bool written = kind == StreamKind::printer ? send_all(fd, bytes.data(), bytes.size())
                                                     : write_all(fd, bytes.data(), bytes.size());
    return written ? 0 : errno;
}

// Appends bytes as they are.
void put_bytes(OutputStream& stream, std::string_view bytes) {
    std::memcpy(claim_bytes(stream, bytes.size()), bytes.data(), bytes.size());
}

// Appends `count` copies of a byte.
void put_repeated(OutputStream& stream, std::size_t count, char byte) {
    std::memset(claim_bytes(stream, count), byte, count);
}

// Appends characters as the stream shows them. A form feed on the printer
// starts a new page, so the line count starts again. A glyph console shows
// every character as its glyph but a tab, which moves to the next tab stop
// as on the PC's console.
void put_characters(OutputStream& stream, std::string_view characters) {
    if (stream.kind == StreamKind::printer && characters.find(form_feed) != std::string_view::npos)
        stream.line_count = 1;
    if (!stream.glyphs) {
        put_bytes(stream, characters);
        return;
    }
    for (char character : characters) {
        if (character == tab)
            put_bytes(stream, std::string_view(&character, 1));
        else
            put_bytes(stream, glyph_utf8(static_cast<std::uint8_t>(character)));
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
    stream.buffer.resize(buffer_size);
    stream.buffered = 0;
}

// Takes the descriptor over as well.
void attach_stream(OutputStream& stream, StreamKind kind, UniqueFd file, std::string_view name) {
    attach_stream(stream, kind, file.get(), name);
    stream.owned = std::move(file);
}

// Writes characters; a text that fits on the line goes out as one piece.
// A stream without a width never needs its column, so nothing is counted.
void put_text(OutputStream& stream, std::string_view text) {
    if (stream.width == 0) {
        put_characters(stream, text);
        return;
    }
    long long printable = count_printable(text);
    if (stream.column + printable <= stream.width + 1) {
        stream.column += printable;
        put_characters(stream, text);
        return;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (is_printable(text[at])) {
            if (stream.column > stream.width)
                line_ends(stream, 1);
            ++stream.column;
        }
        put_characters(stream, text.substr(at, 1));
    }
}

// Writes the lines; the printer counts their line feeds and a glyph console
// shows their characters, so there each line and line end goes on its own.
void put_lines(OutputStream& stream, std::string_view text) {
    if (stream.kind != StreamKind::printer && !stream.glyphs) {
        std::size_t last_feed = text.rfind(line_feed);
        if (stream.width != 0)
            stream.column = last_feed == std::string_view::npos
                                ? stream.column + static_cast<long long>(text.size())
                                : static_cast<long long>(text.size() - last_feed);
        put_bytes(stream, text);
        return;
    }
    while (!text.empty()) {
        std::size_t end = text.find(carriage_return);
        put_text(stream, text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        std::size_t feeds = text.find_first_not_of(line_feed, end + 1);
        if (feeds == std::string_view::npos)
            feeds = text.size();
        line_ends(stream, static_cast<int>(feeds - end - 1));
        text.remove_prefix(feeds);
    }
}

// Takes room at the end of the buffer, sending what it holds first when
// the bytes would not fit; the buffer grows for a piece larger than itself.
char* claim_bytes(OutputStream& stream, std::size_t count) {
    if (count > stream.buffer.size() - stream.buffered) {
        flush_stream(stream);
        if (count > stream.buffer.size())
            stream.buffer.resize(count);
    }
    char* room = stream.buffer.data() + stream.buffered;
    stream.buffered += count;
    return room;
}

// Writes blanks; those that fit on the line go out as one piece.
void put_blanks(OutputStream& stream, long long count) {
    if (count <= 0)
        return;
    if (stream.width != 0 && stream.column + count > stream.width + 1) {
        put_text(stream, std::string(static_cast<std::size_t>(count), ' '));
        return;
    }
    stream.column += count;
    put_repeated(stream, static_cast<std::size_t>(count), ' ');
}

// Writes blanks up to a column.
void pad_to_column(OutputStream& stream, long long column) {
    put_blanks(stream, column - stream.column);
}

// Writes a control character as it is.
void put_control(OutputStream& stream, char control) {
    put_bytes(stream, std::string_view(&control, 1));
}

// Writes line ends; on the printer a line feed that passes the page's last
// line writes the next page header instead of the line feeds still due.
void line_ends(OutputStream& stream, int count) {
    stream.column = 1;
    if (stream.kind != StreamKind::printer) {
        char* line_end = claim_bytes(stream, 1 + static_cast<std::size_t>(count));
        line_end[0] = carriage_return;
        std::memset(line_end + 1, line_feed, static_cast<std::size_t>(count));
        return;
    }
    put_control(stream, carriage_return);
    for (int i = 0; i < count; ++i) {
        put_control(stream, line_feed);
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
    NumberText field;
    put_text(stream, format_number(field, number, width));
}

// The digits at the field's right end, blanks before them up to the width.
std::string_view format_number(NumberText& field, long long number, int width) {
    std::array<char, 20> digits;
    const auto [end, error] = std::to_chars(digits.begin(), digits.end(), number);
    const auto count = static_cast<std::size_t>(end - digits.begin());
    const std::size_t shown = std::max(
        count, static_cast<std::size_t>(std::clamp(width, 0, static_cast<int>(field.size()))));
    char* first = field.end() - shown;
    std::fill(first, field.end() - count, ' ');
    std::copy(digits.begin(), end, field.end() - count);
    return {first, shown};
}

// Appends the field of the number.
void append_number(std::string& text, long long number, int width) {
    NumberText field;
    text.append(format_number(field, number, width));
}

// Nothing sent and nothing in the buffer.
bool stream_is_empty(const OutputStream& stream) {
    return stream.bytes_written == 0 && stream.buffered == 0;
}

// Writes the page header: form feed, two line ends, the title line and four
// line ends, so that the listing goes on in line 7.
void put_page_header(OutputStream& stream) {
    put_control(stream, form_feed);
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
    put_control(stream, form_feed);
    stream.line_count = 1;
}

// Sends the buffer; after a failure the stream only discards.
void flush_stream(OutputStream& stream) {
    stream.bytes_written += static_cast<long long>(stream.buffered);
    if (stream.error == 0)
        stream.error = write_stream_bytes(stream.fd, stream.kind,
                                          std::string_view(stream.buffer.data(), stream.buffered));
    stream.buffered = 0;
}

// Ends a stream: the 26 filling of disk files, the last write, the close.
bool close_stream(OutputStream& stream) {
    if (stream.kind == StreamKind::disk_file) {
        long long length = stream.bytes_written + static_cast<long long>(stream.buffered);
        put_repeated(stream, static_cast<std::size_t>((128 - length % 128) % 128),
                     end_of_file_byte);
    }
    flush_stream(stream);
    if (stream.owned.is_open()) {
        if (stream.owned.close() != 0 && stream.error == 0)
            stream.error = errno;
        stream.fd = -1;
    }
    return stream.error == 0;
}
