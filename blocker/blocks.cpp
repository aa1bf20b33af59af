// Block matching: openers, middle keywords, closers and routine ends.
#include "blocker/blocks.h"

#include "blocker/finding_codes.h"
#include "blocker/keywords.h"

#include <string>
#include <utility>

namespace {

constexpr std::string_view not_open = "a block was closed off when there was not a block open";
constexpr std::string_view no_match = "Keyword does not match open block keyword";
constexpr std::string_view not_all_closed = "NOT ALL BLOCKS CLOSED OFF PROPERLY";

// A keyword's text in full.
std::string keyword_text(Keyword keyword) {
    return std::string(keyword_entry(keyword).text);
}

// The keyword and the block it meets, in words: "ENDDO closing the
// DO CASE opened on line 120".
std::string about_open_block(Keyword keyword, std::string_view relation, const OpenBlock& block) {
    return keyword_text(keyword) + " " + std::string(relation) + " the " +
           keyword_text(block.keyword) + " opened on line " + std::to_string(block.line);
}

// A keyword met with no block open.
void report_nothing_open(Keyword keyword, const Statement& statement, StatementOutcome& outcome) {
    add_finding(outcome, statement, finding_code::nothing_open, not_open,
                keyword_text(keyword) + " with no block open");
    outcome.statement_error = true;
}

// Counts the block among those EXIT leaves and LOOP repeats.
void count_targets(BlockState& blocks, Keyword keyword, int step) {
    if (is_partner(kw_exit, keyword))
        blocks.exit_targets += static_cast<std::size_t>(step);
    if (is_partner(kw_loop, keyword))
        blocks.loop_targets += static_cast<std::size_t>(step);
}

// The event of a middle keyword or closer that its block accepts.
void accept(StatementOutcome& outcome, BlockEventKind kind, Keyword keyword,
            const OpenBlock& block) {
    outcome.event = {kind, keyword, block.keyword, block.line};
}

} // namespace

// Adds a finding with the severity of its code.
Finding& add_finding_at(StatementOutcome& outcome, std::string_view code, std::string_view message,
                        std::string detail, long long line, long long column) {
    Finding& finding = outcome.findings.emplace_back();
    const FindingCode* entry = find_finding_code(code);
    finding.severity = entry != nullptr ? entry->severity : Severity::error;
    finding.code = code;
    finding.message = message;
    finding.line = line;
    finding.column = column;
    finding.end_line = line;
    finding.detail = std::move(detail);
    return finding;
}

// Adds a finding located at the statement's start.
void add_finding(StatementOutcome& outcome, const Statement& statement, std::string_view code,
                 std::string_view message, std::string detail, const OpenBlock* opener) {
    Finding& finding = add_finding_at(outcome, code, message, std::move(detail),
                                      statement.first_line, statement.first_column);
    finding.end_line = statement.last_line;
    if (opener != nullptr) {
        finding.about = keyword_text(opener->keyword);
        finding.about_line = opener->line;
    }
}

// Pushes the opener.
void open_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                StatementOutcome& outcome) {
    blocks.block_stack.push_back({keyword, statement.first_line, statement.first_column, 0});
    count_targets(blocks, keyword, 1);
    outcome.mark = LineMark::open;
    outcome.event = {BlockEventKind::open, keyword, keyword, statement.first_line};
}

// Accepts or rejects a middle keyword; the stack stays as it is. EXIT and
// LOOP need a block they leave or repeat anywhere on the stack, the others
// their opener on top.
void middle_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                  StatementOutcome& outcome, bool branch_order) {
    if (blocks.block_stack.empty()) {
        report_nothing_open(keyword, statement, outcome);
        return;
    }
    if (keyword == kw_exit || keyword == kw_loop) {
        std::size_t targets = keyword == kw_exit ? blocks.exit_targets : blocks.loop_targets;
        const OpenBlock& top = blocks.block_stack.back();
        if (targets > 0 && (top.seen & seen_return) != 0)
            add_finding(outcome, statement, finding_code::dead_code,
                        "a statement after a RETURN in the same block is never run",
                        keyword_text(keyword) + " after a RETURN inside the " +
                            keyword_text(top.keyword) + " opened on line " +
                            std::to_string(top.line),
                        &top);
        if (targets > 0)
            outcome.mark = LineMark::loop;
        else
            add_finding(outcome, statement, finding_code::outside_loop, no_match,
                        keyword_text(keyword) + " outside any loop");
        return;
    }
    OpenBlock& top = blocks.block_stack.back();
    if (is_partner(keyword, top.keyword)) {
        bool after_otherwise =
            (keyword == kw_case || keyword == kw_otherwise) && (top.seen & seen_otherwise) != 0;
        bool after_else =
            (keyword == kw_else || keyword == kw_elseif) && (top.seen & seen_else) != 0;
        unsigned sequence_seen = top.seen & (seen_recover | seen_always);
        bool out_of_sequence = (keyword == kw_recover && sequence_seen != 0) ||
                               (keyword == kw_always && (sequence_seen & seen_always) != 0);
        if (branch_order && out_of_sequence) {
            add_finding(outcome, statement, finding_code::sequence_order,
                        "a RECOVER or ALWAYS was encountered out of order",
                        keyword_text(keyword) + " after the " +
                            ((sequence_seen & seen_always) != 0 ? std::string("ALWAYS")
                                                                : std::string("RECOVER")) +
                            " of the " + keyword_text(top.keyword) + " opened on line " +
                            std::to_string(top.line),
                        &top);
            outcome.statement_error = true;
            return;
        }
        if (branch_order && (after_otherwise || after_else)) {
            add_finding(outcome, statement,
                        after_otherwise ? finding_code::after_otherwise : finding_code::after_else,
                        after_otherwise ? "a CASE or OTHERWISE was encountered after OTHERWISE"
                                        : "an ELSE or ELSEIF was encountered after ELSE",
                        keyword_text(keyword) + " after the " +
                            (after_otherwise ? std::string("OTHERWISE") : std::string("ELSE")) +
                            " of the " + keyword_text(top.keyword) + " opened on line " +
                            std::to_string(top.line),
                        &top);
            outcome.statement_error = true;
            return;
        }
        if (keyword == kw_otherwise && top.case_line != 0)
            add_finding_at(outcome, finding_code::empty_case,
                           "a CASE without statements is followed by OTHERWISE only",
                           "CASE on line " + std::to_string(top.case_line) +
                               " followed by the OTHERWISE on line " +
                               std::to_string(statement.first_line),
                           top.case_line, top.case_column);
        top.seen |= keyword == kw_case        ? seen_case
                    : keyword == kw_otherwise ? seen_case | seen_otherwise
                    : keyword == kw_else      ? seen_else
                    : keyword == kw_recover   ? seen_recover
                    : keyword == kw_always    ? seen_always
                                              : 0U;
        top.seen &= ~static_cast<unsigned>(seen_return);
        top.case_line = keyword == kw_case ? statement.first_line : 0;
        top.case_column = statement.first_column;
        --outcome.depth;
        outcome.mark = LineMark::middle;
        accept(outcome, BlockEventKind::middle, keyword, top);
    } else {
        add_finding(outcome, statement, finding_code::middle_mismatch, no_match,
                    about_open_block(keyword, "inside", top), &top);
        outcome.statement_error = true;
    }
}

// Closes the innermost block when the closer is its own.
void close_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                 StatementOutcome& outcome) {
    if (blocks.block_stack.empty()) {
        report_nothing_open(keyword, statement, outcome);
        return;
    }
    const OpenBlock& top = blocks.block_stack.back();
    if (is_partner(keyword, top.keyword)) {
        accept(outcome, BlockEventKind::close, keyword, top);
        count_targets(blocks, top.keyword, -1);
        blocks.block_stack.pop_back();
        outcome.mark = LineMark::close;
        --outcome.depth;
    } else {
        add_finding(outcome, statement, finding_code::closer_mismatch, no_match,
                    about_open_block(keyword, "closing", top), &top);
        outcome.statement_error = true;
    }
}

// Reports the blocks left open, innermost first, and empties the stack.
void end_routine(BlockState& blocks, std::string_view ending, StatementOutcome& outcome,
                 std::size_t keep) {
    outcome.routine_ended = true;
    while (blocks.block_stack.size() > keep) {
        const OpenBlock& block = blocks.block_stack.back();
        outcome.left_open.push_back(block);
        Finding& finding = outcome.findings.emplace_back();
        finding.code = finding_code::block_left_open;
        finding.message = not_all_closed;
        finding.line = block.line;
        finding.column = block.column;
        finding.end_line = block.line;
        finding.about = keyword_text(block.keyword);
        finding.about_line = block.line;
        finding.detail = finding.about + " not closed before " + std::string(ending);
        count_targets(blocks, block.keyword, -1);
        blocks.block_stack.pop_back();
    }
}
