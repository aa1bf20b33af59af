// The block matcher: the stack of open blocks of the current procedure, the
// nesting depth and the three-character marks that draw the blocks in the
// listing's margin, the block error messages and the end of a procedure.
#pragma once

#include "blocker/output_stream.h"
#include "blocker/statement.h"
#include "blocker/variable_trace.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The marks that draw the blocks, each three characters.
struct BlockMarks {
    std::string_view open_mark = "/--";
    std::string_view middle_mark = "+--";
    std::string_view close_mark = "\\--";
    std::string_view continue_mark = "!  ";
};

// The mark in front of a statement's text: three blanks, one of the block
// marks, "===" for an accepted EXIT or LOOP, "<==" for QUIT, CANCEL, RETURN.
enum class LineMark { blank, open, middle, close, loop, exit };

struct BlockState {
    std::vector<int> block_stack; // keyword indices of the open blocks, innermost last
    std::size_t open_loops = 0;   // DO WHILE entries on the stack
    std::size_t depth = 0;        // levels of margin before the current line
    LineMark line_mark = LineMark::blank;
    BlockMarks marks;
};

// Switches the four block marks to their code page 437 line-drawing forms.
void use_graphic_marks(BlockMarks& marks);

// DO WHILE, DO CASE, IF, TEXT.
void open_block(BlockState& blocks, int keyword);

// EXIT, LOOP, CASE, OTHERWISE, ELSE.
void middle_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword);

// ENDDO, ENDCASE, ENDIF, ENDTEXT.
void close_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword);

// QUIT, CANCEL, RETURN.
void set_exit_mark(BlockState& blocks);

// Two bells behind the previous listing line, then the message on a line.
void report_block_error(OutputStream& out_put, std::string_view message);

// The margin rule: the current line's margin is the level fill once for each
// level of depth, then the three characters of the line mark. The fill is
// "???" on a line with a block error, "<==" on a line marked "===" or "<==",
// else the continue mark.
std::string_view level_fill(const BlockState& blocks, bool statement_error);
std::string_view line_mark_text(const BlockState& blocks);

// Whether the innermost open block is a TEXT block, whose lines are text.
bool in_text_body(const BlockState& blocks);

// After a listing line: an opener's or middle keyword's line deepens the
// next; the mark goes back to blanks.
void after_listing_line(BlockState& blocks);

// Ends a procedure: whether all its blocks were closed, those that were not,
// and its variable trace.
void procedure_summary(BlockState& blocks, VariableIndex& variables, OutputStream& out_put);

// PROCEDURE: ends the procedure before it, prints the new-procedure banner
// and starts afresh at depth 0.
void start_new_procedure(BlockState& blocks, VariableIndex& variables, OutputStream& out_put);
