// bw's one statement loop: the reader and the checker driven together, one
// statement at a time, for whichever renderer draws the outcome.
//
//     CheckPass pass;
//     start_pass(pass, fd, Dialect::clipper, false);
//     while (check_next(pass))
//         if (pass.at_end) draw_end(pass.outcome);
//         else draw(pass.reader.statement, pass.outcome);
#pragma once

#include "blocker/checker.h"
#include "blocker/dialect_choice.h"
#include "blocker/reader.h"

#include <string_view>

struct CheckPass {
    StatementReader reader;
    Checker checker;
    StatementOutcome outcome;
    bool at_end = false; // the outcome is the end of the input's: no statement
    // The dialect the program is read in, and for Dialect::automatic the
    // construct it was chosen for.
    DialectChoice choice;
};

// Starts a pass over the open file `fd` (a pipe or a device too). With
// Dialect::automatic the dialect is chosen first: from the whole of a
// regular file, which is then read from memory when it is small (1 MiB at
// most) and read again from where it stood otherwise; from the
// first bytes of any other input (those its first read gives and those
// there at once after it, at most 4 MiB), which are kept and read again.
void start_pass(CheckPass& pass, int fd, Dialect dialect, bool trace_variables);

// Starts a pass over `text`, kept by the caller during the pass; with
// Dialect::automatic its dialect is chosen from it first.
void start_pass_text(CheckPass& pass, std::string_view text, Dialect dialect, bool trace_variables);

// Reads and checks the next statement; after the last, ends the input once
// (at_end set, the last routine's end in the outcome). False after that.
bool check_next(CheckPass& pass);
