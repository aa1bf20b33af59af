// The statement loop's step.
#include "blocker/check_pass.h"

// Prepares reader and checker for a file.
void start_pass(CheckPass& pass, int fd, Dialect dialect, bool trace_variables) {
    start_reading(pass.reader, fd, dialect);
    start_checking(pass.checker, dialect, trace_variables);
    pass.at_end = false;
}

// Prepares reader and checker for a text.
void start_pass_text(CheckPass& pass, std::string_view text, Dialect dialect,
                     bool trace_variables) {
    start_reading_text(pass.reader, text, dialect);
    start_checking(pass.checker, dialect, trace_variables);
    pass.at_end = false;
}

// One statement, or the end of the input.
bool check_next(CheckPass& pass) {
    if (pass.at_end)
        return false;
    if (read_statement(pass.reader)) {
        check_statement(pass.checker, pass.reader.statement, pass.outcome);
        return true;
    }
    finish_checking(pass.checker, pass.outcome);
    pass.at_end = true;
    return true;
}
