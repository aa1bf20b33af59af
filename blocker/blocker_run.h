// The whole state of one classic bw run: the settings, the three streams
// and the console, the pass of reader and checker, and what the listing's
// renderer keeps.
#pragma once

#include "blocker/check_pass.h"
#include "blocker/command_line.h"
#include "blocker/output_stream.h"

#include <cstddef>
#include <string>
#include <string_view>

struct Streams {
    OutputStream console;
    OutputStream listing; // the listing when it goes to the printer or a file
    OutputStream copy;    // the formatted copy
    bool listing_on_console = true;
    bool copy_ends_in_empty_line = false; // the copy's last line so far is an empty text line
    std::string line;                     // the listing line being built
    std::string trace_lines;              // the variable trace being printed
};

// Every mark and level fill of the margin is this many characters.
inline constexpr std::size_t mark_width = 3;

// The marks that draw the blocks, each mark_width characters.
struct BlockMarks {
    std::string_view open_mark = "/--";
    std::string_view middle_mark = "+--";
    std::string_view close_mark = "\\--";
    std::string_view continue_mark = "!  ";
};

struct BlockerRun {
    RunSettings settings;
    CheckPass pass; // the source is pass.reader.source
    Streams streams;
    BlockMarks marks;
};

// Where the listing goes (its messages call it OUT_PUT): the console or the
// listing stream.
inline OutputStream& listing_stream(Streams& streams) {
    return streams.listing_on_console ? streams.console : streams.listing;
}

// Switches the four block marks to their code page 437 line-drawing forms.
void use_graphic_marks(BlockMarks& marks);

// Writes the listing line and the formatted-copy lines of a statement with
// the margin its outcome gives.
void write_listing_line(BlockerRun& run, const Statement& statement,
                        const StatementOutcome& outcome);

// Draws what the pass gave last in the listing: a statement, with the
// procedure's end and the messages before it, or the end of the input.
void render_listing(BlockerRun& run);
