// The keyword dispatch: block keywords to the block matcher, assigning
// statements to the variable trace, routine starts to the routine's end.
#include "blocker/checker.h"

#include "blocker/blocks.h"
#include "blocker/finding_codes.h"

#include <string>

namespace {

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
        if (checker.dialect == Dialect::clipper)
            record_declarations(checker.variables, scan, number);
        return;
    default:
        return;
    }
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
    int keyword = statement.keyword;
    BlockState& blocks = checker.blocks;
    if (keyword != kw_none) {
        switch (keyword_entry(keyword).block_class) {
        case BlockClass::opener:
            open_block(blocks, keyword, statement, outcome);
            return;
        case BlockClass::middle:
            middle_block(blocks, keyword, statement, outcome);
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
        return;
    case kw_procedure:
    case kw_function:
        end_routine(blocks, "the procedure on line " + std::to_string(statement.first_line),
                    outcome);
        outcome.starts_routine = true;
        outcome.depth = 0;
        checker.variables_ended = true;
        return;
    default:
        trace_statement(checker, statement);
        return;
    }
}

} // namespace

// Starts with no block open.
void start_checking(Checker& checker, Dialect dialect, bool trace_variables) {
    checker.dialect = dialect;
    checker.trace_variables = trace_variables;
    checker.blocks = {};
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
    count_findings(checker, outcome);
}

// Ends the last routine.
void finish_checking(Checker& checker, StatementOutcome& outcome) {
    forget_ended_variables(checker);
    reset_outcome(outcome, 0);
    end_routine(checker.blocks, "the end of the file", outcome);
    checker.variables_ended = true;
    count_findings(checker, outcome);
}
