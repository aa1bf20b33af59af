// Reading SOURCE, the dBASE command file: lines, and statements made of
// lines joined by a ";" at their end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest line and longest statement kept; the rest is cut off.
inline constexpr std::size_t max_text_length = 254;

struct SourceReader {
    int fd = -1;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool finished = false;     // the physical end or a byte 26 was reached
    bool after_return = false; // the last line ended with a carriage return
    int error = 0;             // errno of a failed read, 0 while none
    std::string line;          // working copy of the line being read
};

// Starts reading the open file `fd`.
void attach_source(SourceReader& reader, int fd);

// Reads one line, cut to 254 characters. A line ends at a carriage return,
// a line feed, or both in that order; the input ends at its physical end or
// at the first byte 26, and characters read since the last line end still
// form a last line. `line` holds until the next read. Returns false when
// there is no further line.
bool read_line(SourceReader& reader, std::string_view& line);

// Reads the next statement into `statement_text`: lines trimmed of blanks,
// those ending in ";" joined to the next without the ";", cut to 254
// characters. Returns false at the end of the input.
bool read_statement(SourceReader& reader, std::string& statement_text);
