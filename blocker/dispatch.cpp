// The keyword dispatch: block keywords to the block matcher, assigning
// statements to the variable trace.
#include "blocker/blocker_run.h"
#include "blocker/keywords.h"

// Dispatches a statement unless it is a comment, empty or a block error.
void dispatch_statement(BlockerRun& run) {
    Statement& statement = run.statement;
    std::string_view word = statement.scan.current_word;
    if (!statement.has_word || statement.statement_error || word == "*" || word == "NOTE")
        return;
    int keyword = find_keyword(word).index;
    if (keyword == kw_none) {
        record_assignment(run.variables, statement);
        return;
    }
    OutputStream& out = OUT_PUT(run.streams);
    switch (keyword_entry(keyword).block_class) {
    case BlockClass::opener:
        open_block(run.blocks, keyword);
        return;
    case BlockClass::middle:
        middle_block(run.blocks, statement, out, keyword);
        return;
    case BlockClass::closer:
        close_block(run.blocks, statement, out, keyword);
        return;
    case BlockClass::statement:
        break;
    }
    switch (keyword) {
    case kw_store:
    case kw_accept:
    case kw_input:
    case kw_wait:
    case kw_count:
    case kw_sum:
    case kw_average:
        record_keyword_variables(run.variables, statement, keyword);
        return;
    case kw_quit:
    case kw_cancel:
    case kw_return:
        set_exit_mark(run.blocks);
        return;
    case kw_procedure:
        start_new_procedure(run.blocks, run.variables, out);
        return;
    default: // PARAMETERS, RESTORE, PRIVATE, PUBLIC, CLEAR, RELEASE
        return;
    }
}
