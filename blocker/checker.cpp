// The keyword dispatch: block keywords to the block matcher, assigning
// statements to the variable trace, routine starts to the routine's end.
#include "blocker/checker.h"

#include "blocker/blocks.h"
#include "blocker/dialects.h"
#include "blocker/finding_codes.h"
#include "blocker/reader.h"

#include <algorithm>
#include <string>

namespace {

// A keyword's text in full.
std::string keyword_text_of(Keyword keyword) {
    return std::string(keyword_entry(keyword).text);
}

// Empties the variables of a routine that has ended.
void forget_ended_variables(Checker& checker) {
    if (checker.variables_ended) {
        clear_variables(checker.variables);
        checker.variables_ended = false;
    }
}

// Starts the outcome of a statement afresh, keeping its memory.
void reset_outcome(StatementOutcome& outcome, std::size_t depth) {
    outcome.depth = depth;
    outcome.mark = LineMark::blank;
    outcome.statement_error = false;
    outcome.event = {};
    outcome.findings.clear();
    outcome.routine_ended = false;
    outcome.starts_routine = false;
    outcome.left_open.clear();
}

// A routine that ends inside #if branches ends in each of them: the
// branches that follow start from no block open.
void forget_branch_states(Checker& checker) {
    for (BranchFrame& frame : checker.branches)
        frame.at_if = {};
}

// Counts the outcome's findings by severity.
void count_findings(Checker& checker, const StatementOutcome& outcome) {
    for (const Finding& finding : outcome.findings) {
        if (finding.severity == Severity::error)
            ++checker.error_count;
        else if (finding.severity == Severity::warning)
            ++checker.warning_count;
    }
}

// The variables a statement of no block keyword assigns, or a keyword
// statement's.
void trace_statement(Checker& checker, const Statement& statement) {
    if (!checker.trace_variables)
        return;
    WordScan scan = statement.scan;
    long long number = statement.statement_number;
    switch (statement.keyword) {
    case kw_none:
        record_assignment(checker.variables, scan, number, checker.dialect);
        return;
    case kw_store:
    case kw_accept:
    case kw_input:
    case kw_wait:
    case kw_count:
    case kw_sum:
    case kw_average:
        record_keyword_variables(checker.variables, scan, number, statement.keyword,
                                 checker.dialect);
        return;
    case kw_local:
    case kw_static:
    case kw_private:
    case kw_public:
        if (clipper_family(checker.dialect))
            record_declarations(checker.variables, scan, number,
                                checker.dialect == Dialect::harbour);
        return;
    default:
        return;
    }
}

// Clipper and Harbour refuse a statement between DO CASE and its first
// CASE; the block's first statement is reported, once.
void check_first_case(BlockState& blocks, Keyword keyword, const Statement& statement,
                      StatementOutcome& outcome) {
    if (blocks.block_stack.empty())
        return;
    OpenBlock& top = blocks.block_stack.back();
    if (top.keyword != kw_do_case || (top.seen & seen_case) != 0)
        return;
    BlockClass block_class =
        keyword == kw_none ? BlockClass::statement : keyword_entry(keyword).block_class;
    if (block_class == BlockClass::middle || block_class == BlockClass::closer)
        return;
    add_finding(outcome, statement, finding_code::before_first_case,
                "a statement was encountered between DO CASE and its first CASE",
                "statement inside the DO CASE opened on line " + std::to_string(top.line) +
                    " before its first CASE",
                &top);
    outcome.statement_error = true;
    top.seen |= seen_case;
}

// Ends the routine before a routine's first statement.

// Ends the routine (a method: down to its class) before `what`, unless an
// ENDPROC or ENDFUNC has ended it and nothing was left open since.
void end_current_routine(Checker& checker, std::string_view what, const Statement& statement,
                         StatementOutcome& outcome, std::size_t keep) {
    bool ended = checker.routine_closed && checker.blocks.block_stack.size() <= keep;
    if (!ended)
        end_routine(checker.blocks,
                    std::string(what) + " on line " + std::to_string(statement.first_line), outcome,
                    keep);
    checker.routine_closed = false;
    checker.variables_ended = checker.variables_ended || !ended;
    outcome.depth = keep;
    forget_branch_states(checker);
}

// Ends the routine before a routine's first statement; in a Visual FoxPro
// class a method starts, inside its class.
void start_routine(Checker& checker, const Statement& statement, StatementOutcome& outcome) {
    std::size_t keep = class_blocks(checker);
    end_current_routine(checker, "the procedure", statement, outcome, keep);
    outcome.starts_routine = true;
    checker.in_method = keep > 0;
}

// Visual FoxPro's ENDPROC and ENDFUNC end the routine or method.
void close_routine(Checker& checker, const Statement& statement, StatementOutcome& outcome) {
    std::size_t keep = class_blocks(checker);
    end_current_routine(checker, "the " + keyword_text_of(statement.keyword), statement, outcome,
                        keep);
    checker.routine_closed = true;
    checker.in_method = false;
}

// Dispatches a statement of the code kind.
void check_code(Checker& checker, const Statement& statement, StatementOutcome& outcome) {
    if (statement.do_without_action) {
        add_finding(outcome, statement, finding_code::do_without_action,
                    "a DO was encountered with no proper action after", "DO");
        outcome.statement_error = true;
        return;
    }
    if (!statement.has_word)
        return;
    Keyword keyword = statement.keyword;
    BlockState& blocks = checker.blocks;
    bool clipper = clipper_family(checker.dialect);
    if (clipper)
        check_first_case(blocks, keyword, statement, outcome);
    if (!blocks.block_stack.empty() && keyword != kw_case && keyword != kw_otherwise)
        blocks.block_stack.back().case_line = 0;
    if (statement.foreign_opener != kw_none)
        add_finding(outcome, statement, finding_code::other_dialect,
                    std::string(opener_construct(statement.foreign_opener)) + " is not " +
                        std::string(dialect_full_name(checker.dialect)) +
                        "; checked as a plain statement",
                    keyword_text_of(statement.foreign_opener) + " of another dialect");
    if (keyword == kw_define_class) {
        end_current_routine(checker, "the DEFINE CLASS", statement, outcome, 0);
        outcome.starts_routine = true;
        checker.in_method = false;
    } else if (keyword == kw_enddefine) {
        std::size_t keep = class_blocks(checker);
        if (keep > 0 && blocks.block_stack.size() > keep)
            end_current_routine(checker, "the ENDDEFINE", statement, outcome, keep);
        outcome.depth = blocks.block_stack.size();
        checker.in_method = false;
    }
    if (keyword != kw_none) {
        switch (keyword_entry(keyword).block_class) {
        case BlockClass::opener:
            open_block(blocks, keyword, statement, outcome);
            if (keyword == kw_for && checker.dialect == Dialect::harbour &&
                checker.trace_variables) {
                WordScan scan = statement.scan;
                record_loop_variable(checker.variables, scan, statement.statement_number);
            }
            return;
        case BlockClass::middle:
            middle_block(blocks, keyword, statement, outcome, clipper);
            return;
        case BlockClass::closer:
            close_block(blocks, keyword, statement, outcome);
            return;
        case BlockClass::statement:
            break;
        }
    }
    switch (keyword) {
    case kw_quit:
    case kw_cancel:
    case kw_return:
        outcome.mark = LineMark::exit;
        if (!blocks.block_stack.empty())
            blocks.block_stack.back().seen |= seen_return;
        return;
    case kw_endproc:
    case kw_endfunc:
        close_routine(checker, statement, outcome);
        return;
    case kw_method:
        if (!class_declaration_open(blocks))
            start_routine(checker, statement, outcome);
        return;
    case kw_procedure:
    case kw_function:
        start_routine(checker, statement, outcome);
        return;
    default:
        // A class's own lines declare, they do not assign.
        if (blocks.block_stack.empty() || blocks.block_stack.back().keyword != kw_class)
            if (checker.in_method || class_blocks(checker) != blocks.block_stack.size() ||
                class_blocks(checker) == 0)
                trace_statement(checker, statement);
        return;
    }
}

// The block state at an #if is kept for each of its branches; after the
// #endif the first branch's state goes on (the first compiled one after an
// #if 0). Nesting deeper than this is followed as plain lines.
constexpr std::size_t most_branch_levels = 64;

// Follows a preprocessor line's branches.
void check_directive(Checker& checker, const Statement& statement, StatementOutcome& outcome) {
    std::vector<BranchFrame>& branches = checker.branches;
    switch (statement.directive) {
    case Directive::branch_if:
    case Directive::branch_if_0:
        if (branches.size() >= most_branch_levels) {
            ++checker.deep_branches;
            return;
        }
        branches.push_back({checker.blocks,
                            {},
                            false,
                            statement.directive == Directive::branch_if_0,
                            statement.first_line,
                            statement.first_column});
        return;
    case Directive::branch_else:
    case Directive::branch_end:
        break;
    case Directive::none:
        return;
    }
    if (checker.deep_branches > 0) {
        checker.deep_branches -= statement.directive == Directive::branch_end ? 1 : 0;
        return;
    }
    if (branches.empty()) {
        add_finding(outcome, statement, finding_code::directive_mismatch,
                    "an #else or #endif was encountered without its #if",
                    statement.directive == Directive::branch_end ? "#endif without #if"
                                                                 : "#else without #if");
        return;
    }
    BranchFrame& frame = branches.back();
    if (statement.directive == Directive::branch_else) {
        if (!frame.first_dead && !frame.has_result) {
            frame.first_result = checker.blocks;
            frame.has_result = true;
        }
        frame.first_dead = false;
        checker.blocks = frame.at_if;
        return;
    }
    if (frame.has_result)
        checker.blocks = std::move(frame.first_result);
    branches.pop_back();
}

} // namespace

// Counts down the stack to the innermost DEFINE CLASS.
std::size_t class_blocks(const Checker& checker) {
    if (checker.dialect != Dialect::vfp)
        return 0;
    const std::vector<OpenBlock>& stack = checker.blocks.block_stack;
    for (std::size_t at = stack.size(); at-- > 0;)
        if (stack[at].keyword == kw_define_class)
            return at + 1;
    return 0;
}

bool class_open(const BlockState& blocks) {
    return std::any_of(blocks.block_stack.begin(), blocks.block_stack.end(),
                       [](const OpenBlock& block) { return opens_class(block.keyword); });
}

bool class_declaration_open(const BlockState& blocks) {
    return std::any_of(blocks.block_stack.begin(), blocks.block_stack.end(),
                       [](const OpenBlock& block) { return block.keyword == kw_class; });
}

bool among_class_declarations(const Checker& checker) {
    return class_declaration_open(checker.blocks) ||
           (class_blocks(checker) > 0 && !checker.in_method);
}

// Starts with no block open.
void start_checking(Checker& checker, Dialect dialect, bool trace_variables) {
    checker.dialect = dialect;
    checker.trace_variables = trace_variables;
    checker.blocks = {};
    checker.routine_closed = false;
    checker.in_method = false;
    checker.branches.clear();
    checker.deep_branches = 0;
    clear_variables(checker.variables);
    checker.variables_ended = false;
    checker.error_count = 0;
    checker.warning_count = 0;
}

// Checks one statement.
void check_statement(Checker& checker, const Statement& statement, StatementOutcome& outcome) {
    forget_ended_variables(checker);
    reset_outcome(outcome, checker.blocks.block_stack.size());
    if (statement.cut_line != 0)
        add_finding(outcome, statement, finding_code::line_cut,
                    "line " + std::to_string(statement.cut_line) +
                        " is longer than 1 MiB; its end was not read",
                    "line " + std::to_string(statement.cut_line));
    if (statement.kind == StatementKind::code)
        check_code(checker, statement, outcome);
    else if (statement.kind == StatementKind::preprocessor)
        check_directive(checker, statement, outcome);
    count_findings(checker, outcome);
}

// Ends the last routine.
void finish_checking(Checker& checker, StatementOutcome& outcome) {
    forget_ended_variables(checker);
    reset_outcome(outcome, 0);
    end_routine(checker.blocks, "the end of the file", outcome);
    checker.variables_ended = true;
    for (const BranchFrame& frame : checker.branches)
        add_finding_at(outcome, finding_code::directive_mismatch, "an #if was not closed by #endif",
                       "#if not closed before the end of the file", frame.line, frame.column);
    checker.branches.clear();
    count_findings(checker, outcome);
}
