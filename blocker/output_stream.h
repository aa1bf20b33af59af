// The character form of bw's output streams: the console, the listing file or
// printer (OUT_PUT in messages) and the formatted copy (DISK_OUT). Each stream keeps its
// column; n line ends are one carriage return and n line feeds; the printer
// stream counts lines and writes a page header at each page change; disk
// files are filled with bytes 26 to a whole 128-byte record when closed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/unique_fd.h"

enum class StreamKind { console, disk_file, printer };

struct OutputStream {
    StreamKind kind = StreamKind::console;
    int fd = -1;           // the descriptor written to
    UniqueFd owned;        // the same, for a file or printer the stream closes
    bool terminal = false; // a console on a terminal
    bool glyphs = false;   // characters go out as their code page 437 glyphs in UTF-8
    long long width = 254; // last column; a character beyond it starts a new line
    long long column = 1;  // kept only where there is a width (not 0)
    long long bytes_written = 0;
    int line_count = 1;       // printer: line of the page, 1 after a form feed
    int page_number = 0;      // printer: number of the last page header
    std::string page_title;   // printer: the source name in the page header
    std::string name;         // for messages
    std::vector<char> buffer; // bytes not yet sent: the first `buffered` of it
    std::size_t buffered = 0;
    int error = 0; // errno of the first failed write, 0 while none
};

// Prepares a stream of `kind` writing to `fd`: 80 columns on the console,
// 254 on the printer and in a listing file.
void attach_stream(OutputStream& stream, StreamKind kind, int fd, std::string_view name);
// The same for a file or the printer's socket, which the stream owns and
// closes when it is closed or goes.
void attach_stream(OutputStream& stream, StreamKind kind, UniqueFd file, std::string_view name);

// Writes characters; each of code 32 or more moves the column, and one that
// would pass the width is preceded by a line end.
void put_text(OutputStream& stream, std::string_view text);

// Writes lines of text: each line end in `text` is a carriage return and
// one or more line feeds, as line_ends writes them; the lines hold no other
// control character and fit in the width. Streams other than the printer
// and the glyph console take it as one piece.
void put_lines(OutputStream& stream, std::string_view text);

// Room for `count` bytes at the end of the stream, which the caller fills
// at once with text laid out in place. Only for a stream without a width
// that shows bytes as they are (the formatted copy): no column is kept and
// no character translated.
char* claim_bytes(OutputStream& stream, std::size_t count);

// Writes `count` blanks.
void put_blanks(OutputStream& stream, long long count);

// Writes blanks until the stream stands in `column`.
void pad_to_column(OutputStream& stream, long long column);

// Writes a control character that does not move the column (a bell).
void put_control(OutputStream& stream, char control);

// Writes n line ends: one carriage return and n line feeds.
void line_ends(OutputStream& stream, int count);

// A line end unless the stream already stands in column 1.
void start_new_line(OutputStream& stream);

// Writes `number` (not negative) right-aligned in `width` columns (wider
// when it needs to).
void put_number(OutputStream& stream, long long number, int width);

// Room for a number right-aligned in its field: twenty digits and blanks
// up to a width of 24.
using NumberText = std::array<char, 24>;

// `number` (not negative) right-aligned in `width` columns, in more when it
// needs them, written into `field`.
std::string_view format_number(NumberText& field, long long number, int width);

// Appends `number` (not negative) right-aligned in `width` columns to
// `text`, in more columns when it needs them.
void append_number(std::string& text, long long number, int width);

// Whether nothing has been written to the stream yet.
bool stream_is_empty(const OutputStream& stream);

// Printer: a form feed, then the page header of the next page.
void put_page_header(OutputStream& stream);

// Printer: the form feed that ejects the last page.
void eject_page(OutputStream& stream);

// Sends what the buffer holds.
void flush_stream(OutputStream& stream);

// Disk file: fills to a whole 128-byte record with bytes 26; then flushes and
// closes. Returns false when any write failed.
bool close_stream(OutputStream& stream);
