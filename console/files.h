// Files as the PC programs use them: text output and input files, record
// files of fixed-length records, found by name regardless of letter case.
// Files are numbered; every open file is in OpenFiles so that all of them
// can be closed at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "console/descriptor_io.h"
#include "console/file_names.h"

struct Console;

struct OpenFile; // defined by the implementation
struct OpenFiles {
    std::map<int, std::shared_ptr<OpenFile>> by_number;
};

// Text output: written under a temporary name in the file's folder; lines
// end with CR LF; closing writes the byte 26, fills the file to a whole
// 128-byte record, flushes it to the disk and only then puts it in the
// place of the file of its name (found regardless of case). A new file
// that is never closed leaves no trace and the old file as it was.
int open_output(Console& console, const std::string& name);
void write_text(Console& console, int file, const std::string& text);
void write_line(Console& console, int file, const std::string& text);

// Text input: lines end at CR (a LF right after it is skipped); with
// LineEnds::as_in_file, a file that holds no CR (as Unix editors write
// them) has its lines ended by LF instead, while a LF in a file of CR LF
// lines stays part of its line. Byte 26 or the physical end ends the input;
// reading after the end is error 62. A line read keeps its first `keep`
// characters and reads past the rest. Only regular files open, without
// waiting; anything else is error 53.
enum class LineEnds { cr, as_in_file };
int open_input(Console& console, const std::string& name);
std::string read_line(Console& console, int file, std::size_t keep = std::string::npos,
                      LineEnds ends = LineEnds::cr);
bool at_end(Console& console, int file);

// Record files: records numbered from 1; a missing file is created unless
// it must exist (error 53); record 0 is error 63; bytes beyond the end read
// as 0; writing beyond the end grows the file to the end of the record
// written, never further, so that a data file ends where its bytes end.
int open_record_file(Console& console, const std::string& name, int record_length, bool must_exist);
// A new record file written like a text output file: it takes the place of
// the file of its name only when it is closed.
int open_new_record_file(Console& console, const std::string& name, int record_length);
std::string read_record(Console& console, int file, long record_number);
void write_record(Console& console, int file, long record_number, const std::string& record);

// Whether a new file is flushed to the disk before it replaces the old one
// (the user's work), or only renamed over it once complete (files made
// again from others at any time, such as pictures of a stored screen).
enum class Durability { on_disk, renamed };

// A whole file of bytes as they are (no line ends, no byte 26, no fill),
// written under a temporary name and put in the place of the file of its
// name (found regardless of case) only when it is complete.
void write_whole_file(Console& console, const std::string& name, std::string_view bytes,
                      Durability durability);

void close_file(Console& console, int file);
// Closes every file; new files not yet closed are dropped unfinished.
void close_all_files(Console& console);
void delete_file(Console& console, const std::string& name);
