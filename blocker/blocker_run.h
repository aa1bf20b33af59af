// The whole state of one bw run: the settings, the three streams and the
// console, the statement scanner, the block matcher and the variable trace.
#pragma once

#include "blocker/blocks.h"
#include "blocker/command_line.h"
#include "blocker/output_stream.h"
#include "blocker/source_reader.h"
#include "blocker/statement.h"
#include "blocker/variable_trace.h"

#include <string>

struct Streams {
    OutputStream console;
    OutputStream listing;  // OUT_PUT when it is the printer or a file
    OutputStream DISK_OUT; // the formatted copy
    bool listing_on_console = true;
    bool copy_ends_in_empty_line = false; // the copy's last line so far is an empty text line
    std::string line;                     // the listing line being built
};

struct BlockerRun {
    RunSettings settings;
    SourceReader SOURCE;
    Streams streams;
    Statement statement;
    BlockState blocks;
    VariableIndex variables;
    bool in_block_comment = false; // Clipper: inside /* ... */
};

// OUT_PUT: the console or the listing stream.
inline OutputStream& OUT_PUT(Streams& streams) {
    return streams.listing_on_console ? streams.console : streams.listing;
}

// Writes the listing line and the formatted-copy line of the current
// statement, then moves the block depth on.
void write_listing_line(BlockerRun& run);

// Reads the next statement of SOURCE, as a text line inside a TEXT body or
// a comment block; false at the end of the input.
bool read_next_statement(BlockerRun& run);

// Classifies the statement just read and hands it to the block checks or
// the variable trace.
void check_statement(BlockerRun& run);

// Hands the classified statement to the block checks or the variable trace.
void dispatch_statement(BlockerRun& run);
