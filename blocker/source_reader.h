// Reading SOURCE, the dBASE command file: lines, and statements made of
// lines joined by a ";" at their end, or single lines of a TEXT body.
#pragma once

#include "blocker/statement.h"

#include <cstddef>
#include <string>
#include <vector>

struct SourceReader {
    int fd = -1;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool finished = false;     // the physical end or a byte 26 was reached
    bool after_return = false; // the last line ended with a carriage return
    int error = 0;             // errno of a failed read, 0 while none
    long long line_number = 0; // physical lines read so far
    std::string_view line;     // the line read last, whole, until the next read
    std::string gathered;      // a line that spans two reads of the file
};

// Starts reading the open file `fd`.
void attach_source(SourceReader& reader, int fd);

// Reads one line, whole, into reader.line: viewed in the buffer, or gathered
// when it spans two reads of the file. A line ends at a carriage
// return, a line feed, or both in that order; the input ends at its
// physical end or at the first byte 26, and characters read since the last
// line end still form a last line. Returns false when there is no further
// line.
bool read_line(SourceReader& reader);

// What the next line is read as.
enum class LineMode {
    statements, // lines joined into statements
    text_body,  // inside TEXT: text lines up to the ENDTEXT statement
    comment,    // inside a Clipper comment block: a text line
};

// Reads the next statement: lines trimmed of blanks, those ending in ";"
// joined to the next without the ";", the joined text cut to 254
// characters. Inside a TEXT body a line is a text line of its own unless
// its first word is ENDTEXT; inside a comment block it is a text line.
// Returns false at the end of the input.
bool read_statement(SourceReader& reader, Statement& statement, LineMode mode);
