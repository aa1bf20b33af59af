// The block matcher: the stack of open blocks of the current procedure, the
// nesting depth and the three-character marks that draw the blocks in the
// listing's margin, the block error messages and the end of a procedure.
#pragma once

#include "blocker/finding.h"
#include "blocker/output_stream.h"
#include "blocker/statement.h"
#include "blocker/variable_trace.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every mark and level fill of the margin is this many characters.
inline constexpr std::size_t mark_width = 3;

// The marks that draw the blocks, each mark_width characters.
struct BlockMarks {
    std::string_view open_mark = "/--";
    std::string_view middle_mark = "+--";
    std::string_view close_mark = "\\--";
    std::string_view continue_mark = "!  ";
};

// The mark in front of a statement's text: three blanks, one of the block
// marks, "===" for an accepted EXIT or LOOP, "<==" for QUIT, CANCEL, RETURN.
enum class LineMark { blank, open, middle, close, loop, exit };

// An open block: its opener and the physical line it stands on.
struct OpenBlock {
    int keyword;
    long long line;
};

struct BlockState {
    std::vector<OpenBlock> block_stack; // the open blocks, innermost last
    std::size_t open_loops = 0;         // loops on the stack, which EXIT and LOOP need
    std::size_t depth = 0;              // levels of margin before the current line
    LineMark line_mark = LineMark::blank;
    BlockMarks marks;
    long long error_count = 0;     // nesting errors found so far
    bool keep_findings = false;    // keep every error as a finding
    std::vector<Finding> findings; // kept when keep_findings is set
};

// Switches the four block marks to their code page 437 line-drawing forms.
void use_graphic_marks(BlockMarks& marks);

// An opener: DO WHILE, DO CASE, IF, TEXT and the dialects' own.
void open_block(BlockState& blocks, int keyword, const Statement& statement);

// A middle keyword: EXIT, LOOP, CASE, OTHERWISE, ELSE, ELSEIF, RECOVER.
void middle_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword);

// A closer: ENDDO, ENDCASE, ENDIF, ENDTEXT and the dialects' own.
void close_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword);

// QUIT, CANCEL, RETURN.
void set_exit_mark(BlockState& blocks);

// Two bells behind the previous listing line, then the message on a line;
// counted, and kept as a finding on `line` with what it is `about`.
void report_block_error(BlockState& blocks, OutputStream& out_put, long long line,
                        std::string_view message, std::string_view about);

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

// Ends a procedure: whether all its blocks were closed, those that were not
// (each a finding on its opener's line, left open before `ending`), and its
// variable trace.
void procedure_summary(BlockState& blocks, VariableIndex& variables, OutputStream& out_put,
                       std::string_view ending);

// PROCEDURE: ends the procedure before it, prints the new-procedure banner
// and starts afresh at depth 0.
void start_new_procedure(BlockState& blocks, VariableIndex& variables, OutputStream& out_put,
                         const Statement& statement);
