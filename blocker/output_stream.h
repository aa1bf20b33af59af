// The character form of bw's output streams: the console, the listing file or
// printer (OUT_PUT) and the formatted copy (DISK_OUT). Each stream keeps its
// column; n line ends are one carriage return and n line feeds; the printer
// stream counts lines and writes a page header at each page change; disk
// files are filled with bytes 26 to a whole 128-byte record when closed.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

enum class StreamKind { console, disk_file, printer };

struct OutputStream {
    StreamKind kind = StreamKind::console;
    int fd = -1;
    pid_t spooler = -1;    // the print spooler reading the printer pipe
    bool terminal = false; // a console on a terminal shows glyphs
    int width = 254;       // last column; a character beyond it starts a new line
    int column = 1;
    long long bytes_written = 0;
    int line_count = 1;             // printer: line of the page, 1 after a form feed
    int page_number = 0;            // printer: number of the last page header
    std::string page_title;         // printer: the source name in the page header
    std::string name;               // for messages
    std::unique_ptr<char[]> buffer; // bytes not yet sent
    std::size_t buffer_size = 0;
    std::size_t buffered = 0;
    int error = 0; // errno of the first failed write, 0 while none
};

// Prepares a stream of `kind` writing to `fd`.
void attach_stream(OutputStream& stream, StreamKind kind, int fd, std::string_view name);

// Writes characters; each of code 32 or more moves the column.
void put_text(OutputStream& stream, std::string_view text);

// Writes characters of which `printable` (known to the caller) are of code
// 32 or more.
void put_counted_text(OutputStream& stream, std::string_view text, std::size_t printable);

// Starts a new line unless the stream stands in column 1, then writes
// `indent` blanks and characters of which `printable` move the column.
void put_line(OutputStream& stream, std::size_t indent, std::string_view text,
              std::size_t printable);

// Writes `count` blanks.
void put_blanks(OutputStream& stream, int count);

// Writes blanks until the stream stands in `column`.
void pad_to_column(OutputStream& stream, int column);

// Writes a control character that does not move the column (a bell).
void put_control(OutputStream& stream, char control);

// Writes n line ends: one carriage return and n line feeds.
void line_ends(OutputStream& stream, int count);

// A line end unless the stream already stands in column 1.
void start_new_line(OutputStream& stream);

// Writes `number` right-aligned in `width` columns (wider when it needs to).
void put_number(OutputStream& stream, long long number, int width);

// Room for a number's text: a sign and 19 digits, or up to 32 columns.
using NumberField = std::array<char, 32>;

// `number` right-aligned in `width` columns (wider when it needs to, at most
// 32), formatted in `field`.
std::string_view format_number(NumberField& field, long long number, int width);

// Printer: a form feed, then the page header of the next page.
void put_page_header(OutputStream& stream);

// Printer: the form feed that ejects the last page.
void eject_page(OutputStream& stream);

// Sends what is buffered.
void flush_stream(OutputStream& stream);

// Disk file: fills to a whole 128-byte record with bytes 26; then flushes and
// closes. Returns false when any write failed.
bool close_stream(OutputStream& stream);
