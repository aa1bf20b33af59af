// Reading the source, the program's bytes, as physical lines: from an open file
// (a pipe or a device too) or from text held in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest physical line kept; the rest of a longer line is read and
// dropped, and the line is marked as cut.
inline constexpr std::size_t max_line_length = std::size_t{1} << 20;

struct SourceReader {
    int fd = -1;                 // -1 when reading text held in memory
    std::vector<char> buffer;    // a piece of the file
    const char* bytes = nullptr; // the piece being read: the buffer or the text
    std::size_t position = 0;
    std::size_t filled = 0;
    // Where the next carriage return and line feed of the piece stand at or
    // after `position` (`filled` for none), kept between lines so that no
    // byte is searched twice, whichever line ends the file uses.
    std::size_t next_return = 0;
    std::size_t next_feed = 0;
    bool finished = false;        // the physical end or a byte 26 was reached
    bool after_return = false;    // the last line ended with a carriage return
    int error = 0;                // errno of a failed read, 0 while none
    long long line_number = 0;    // physical lines read so far
    std::string_view line;        // the line read last, whole, until the next read
    bool line_cut = false;        // the line read last was longer than max_line_length
    std::string gathered;         // a line that spans two reads of the file
    std::size_t piece_length = 0; // the bytes of the piece, those after a byte 26 too
    // When set, every byte that read_line takes from the input, its line
    // ends and the line feed of a carriage return that the line before
    // ended with too, is appended to `kept`, whole however long its line,
    // so that the bytes of what was read can be written again as they were.
    bool keep_bytes = false;
    std::string kept;
    std::string prefix; // bytes read from the file before, read again first
    bool prefix_unread = false;
};

// Starts reading the open file `fd`.
void attach_source(SourceReader& reader, int fd);

// Starts reading the open file `fd` after the bytes `prefix` that were
// taken from it before.
void attach_source_after(SourceReader& reader, int fd, std::string prefix);

// Starts reading `text`, which the caller keeps while it is read; it ends
// at its first byte 26, as a file does.
void attach_source_text(SourceReader& reader, std::string_view text);

// Reads one line, whole, into reader.line: viewed in the buffer, or gathered
// when it spans two reads of the file; a line longer than max_line_length
// keeps its first max_line_length bytes and sets line_cut. A line ends at a
// carriage return, a line feed, or both in that order; the input ends at its
// physical end or at the first byte 26, and characters read since the last
// line end still form a last line. Returns false when there is no further
// line.
bool read_line(SourceReader& reader);

// Once read_line has found no further line: appends what follows the byte
// 26 that ended the input (that byte and the rest of the file) to `kept`.
// False when reading the rest failed (reader.error set).
bool keep_rest(SourceReader& reader);
