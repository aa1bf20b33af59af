// Block matching, margins and procedure ends.
#include "blocker/blocks.h"

#include "blocker/keywords.h"

#include <string>
#include <utility>

namespace {

constexpr std::string_view not_open = "a block was closed off when there was not a block open";
constexpr std::string_view no_match = "Keyword does not match open block keyword";
constexpr std::string_view error_fill = "???";
constexpr std::string_view not_all_closed = "NOT ALL BLOCKS CLOSED OFF PROPERLY";

// Counts a nesting error and keeps it as a finding on `line` when findings
// are kept: the message, then what it is about in brackets.
void keep_finding(BlockState& blocks, long long line, std::string_view message,
                  std::string_view about) {
    ++blocks.error_count;
    if (blocks.keep_findings) {
        Finding finding;
        finding.line = line;
        finding.message = std::string(message) + " (" + std::string(about) + ")";
        blocks.findings.push_back(std::move(finding));
    }
}

} // namespace

// The line-drawing forms: corner, tee, bottom corner and vertical line.
void use_graphic_marks(BlockMarks& marks) {
    marks.open_mark = "\xDA\xC4\xC4";
    marks.middle_mark = "\xC3\xC4\xC4";
    marks.close_mark = "\xC0\xC4\xC4";
    marks.continue_mark = "\xB3  ";
}

// Opens a block.
void open_block(BlockState& blocks, int keyword, const Statement& statement) {
    blocks.block_stack.push_back({keyword, statement.first_line});
    blocks.open_loops += is_partner(kw_exit, keyword) ? 1 : 0;
    blocks.line_mark = LineMark::open;
}

namespace {

// The keyword and the block it meets, for a finding: "ENDDO closing the
// DO CASE opened on line 120".
std::string about_open_block(int keyword, std::string_view relation, const OpenBlock& block) {
    return std::string(keyword_entry(keyword).text) + " " + std::string(relation) + " the " +
           std::string(keyword_entry(block.keyword).text) + " opened on line " +
           std::to_string(block.line);
}

// Reports a keyword met with no block open.
void report_nothing_open(BlockState& blocks, Statement& statement, OutputStream& out_put,
                         int keyword) {
    report_block_error(blocks, out_put, statement.first_line, not_open,
                       std::string(keyword_entry(keyword).text) + " with no block open");
    statement.statement_error = true;
}

} // namespace

// Accepts or rejects a middle keyword; the stack stays as it is. EXIT and
// LOOP need a loop anywhere on the stack, the others their opener on top.
void middle_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword) {
    if (blocks.block_stack.empty()) {
        report_nothing_open(blocks, statement, out_put, keyword);
        return;
    }
    if (keyword == kw_exit || keyword == kw_loop) {
        if (blocks.open_loops > 0)
            blocks.line_mark = LineMark::loop;
        else
            report_block_error(blocks, out_put, statement.first_line, no_match,
                               std::string(keyword_entry(keyword).text) + " outside any loop");
        return;
    }
    const OpenBlock& top = blocks.block_stack.back();
    if (is_partner(keyword, top.keyword)) {
        --blocks.depth;
        blocks.line_mark = LineMark::middle;
    } else {
        report_block_error(blocks, out_put, statement.first_line, no_match,
                           about_open_block(keyword, "inside", top));
        statement.statement_error = true;
    }
}

// Closes the innermost block when the closer is its own.
void close_block(BlockState& blocks, Statement& statement, OutputStream& out_put, int keyword) {
    if (blocks.block_stack.empty()) {
        report_nothing_open(blocks, statement, out_put, keyword);
        return;
    }
    const OpenBlock& top = blocks.block_stack.back();
    if (is_partner(keyword, top.keyword)) {
        blocks.open_loops -= is_partner(kw_exit, top.keyword) ? 1 : 0;
        blocks.block_stack.pop_back();
        blocks.line_mark = LineMark::close;
        --blocks.depth;
    } else {
        report_block_error(blocks, out_put, statement.first_line, no_match,
                           about_open_block(keyword, "closing", top));
        statement.statement_error = true;
    }
}

// Marks an exit from the program or procedure.
void set_exit_mark(BlockState& blocks) {
    blocks.line_mark = LineMark::exit;
}

// Reports a block error in the listing and keeps it.
void report_block_error(BlockState& blocks, OutputStream& out_put, long long line,
                        std::string_view message, std::string_view about) {
    put_control(out_put, 7);
    put_control(out_put, 7);
    line_ends(out_put, 1);
    put_text(out_put, message);
    keep_finding(blocks, line, message, about);
}

// The fill of every level of the current line.
std::string_view level_fill(const BlockState& blocks, bool statement_error) {
    if (statement_error)
        return error_fill;
    if (blocks.line_mark == LineMark::loop || blocks.line_mark == LineMark::exit)
        return "<==";
    return blocks.marks.continue_mark;
}

// The three characters of the current line mark.
std::string_view line_mark_text(const BlockState& blocks) {
    switch (blocks.line_mark) {
    case LineMark::open:
        return blocks.marks.open_mark;
    case LineMark::middle:
        return blocks.marks.middle_mark;
    case LineMark::close:
        return blocks.marks.close_mark;
    case LineMark::loop:
        return "===";
    case LineMark::exit:
        return "<==";
    case LineMark::blank:
        break;
    }
    return "   ";
}

// A TEXT block is always innermost: nothing is scanned inside it.
bool in_text_body(const BlockState& blocks) {
    return !blocks.block_stack.empty() && blocks.block_stack.back().keyword == kw_text;
}

// Updates depth and mark after a listing line.
void after_listing_line(BlockState& blocks) {
    if (blocks.line_mark == LineMark::open || blocks.line_mark == LineMark::middle)
        ++blocks.depth;
    blocks.line_mark = LineMark::blank;
}

// Reports the end of a procedure.
void procedure_summary(BlockState& blocks, VariableIndex& variables, OutputStream& out_put,
                       std::string_view ending) {
    if (blocks.block_stack.empty()) {
        line_ends(out_put, 1);
        put_text(out_put, "Procedure blocked correctly");
    } else {
        put_control(out_put, 7);
        put_control(out_put, 7);
        line_ends(out_put, 2);
        put_text(out_put, not_all_closed);
        line_ends(out_put, 1);
        put_text(out_put, "FOLLOWING KEYWORDS HAVE NOT BEEN MATCHED");
        while (!blocks.block_stack.empty()) {
            const OpenBlock& block = blocks.block_stack.back();
            std::string_view opener = keyword_entry(block.keyword).text;
            line_ends(out_put, 2);
            put_text(out_put, "====> ");
            put_text(out_put, opener);
            keep_finding(blocks, block.line, not_all_closed,
                         std::string(opener) + " not closed before " + std::string(ending));
            blocks.block_stack.pop_back();
        }
        blocks.open_loops = 0;
    }
    print_variable_trace(variables, out_put);
}

// Starts a new procedure.
void start_new_procedure(BlockState& blocks, VariableIndex& variables, OutputStream& out_put,
                         const Statement& statement) {
    procedure_summary(blocks, variables, out_put,
                      "the procedure on line " + std::to_string(statement.first_line));
    line_ends(out_put, 2);
    put_text(out_put, "*****************");
    line_ends(out_put, 1);
    put_text(out_put, "* NEW PROCEDURE *");
    line_ends(out_put, 1);
    put_text(out_put, "*****************");
    blocks.depth = 0;
    blocks.line_mark = LineMark::blank;
}
