// The keyword dispatch: block keywords to the block matcher, assigning
// statements to the variable trace.
#include "blocker/blocker_run.h"
#include "blocker/keywords.h"

namespace {

// Whether a Clipper comment block is still open after `line`, given
// whether it was open before: "/*" opens one outside quotes and line
// comments, "*/" closes it.
bool comment_open_after(std::string_view line, bool open) {
    char quote = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        std::string_view pair = line.substr(at, 2);
        if (open) {
            if (pair == "*/") {
                open = false;
                ++at;
            }
        } else if (quote != 0) {
            quote = line[at] == quote ? 0 : quote;
        } else if (line[at] == '"' || line[at] == '\'') {
            quote = line[at];
        } else if (pair == "//" || pair == "&&") {
            return false;
        } else if (pair == "/*") {
            open = true;
            ++at;
        }
    }
    return open;
}

} // namespace

// Reads in the mode the open blocks and comments call for.
bool read_next_statement(BlockerRun& run) {
    LineMode mode = run.in_block_comment       ? LineMode::comment
                    : in_text_body(run.blocks) ? LineMode::text_body
                                               : LineMode::statements;
    return read_statement(run.SOURCE, run.statement, mode);
}

// Classifies and dispatches; follows Clipper's comment blocks line by line.
void check_statement(BlockerRun& run) {
    classify_statement(run.statement, run.settings.dialect);
    dispatch_statement(run);
    bool text_body_line = run.statement.text_line && !run.in_block_comment;
    if (run.settings.dialect != Dialect::clipper || text_body_line)
        return;
    std::string_view lines = run.statement.copy_lines;
    for (;;) {
        std::size_t end = lines.find('\n');
        run.in_block_comment = comment_open_after(lines.substr(0, end), run.in_block_comment);
        if (end == std::string_view::npos)
            return;
        lines.remove_prefix(end + 1);
    }
}

// Dispatches a statement unless it is a comment, empty or a block error.
void dispatch_statement(BlockerRun& run) {
    Statement& statement = run.statement;
    OutputStream& out = OUT_PUT(run.streams);
    if (statement.do_without_action) {
        report_block_error(run.blocks, out, statement.first_line,
                           "a DO was encountered with no proper action after", "DO");
        return;
    }
    std::string_view word = statement.scan.current_word;
    if (!statement.has_word || statement.statement_error || word == "*" || word == "NOTE")
        return;
    Dialect dialect = run.settings.dialect;
    int keyword = find_keyword(word, dialect).index;
    if (keyword == kw_none) {
        record_assignment(run.variables, statement, dialect);
        return;
    }
    switch (keyword_entry(keyword).block_class) {
    case BlockClass::opener:
        open_block(run.blocks, keyword, statement);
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
        record_keyword_variables(run.variables, statement, keyword, dialect);
        return;
    case kw_local:
    case kw_static:
    case kw_private:
    case kw_public:
        if (dialect == Dialect::clipper)
            record_declarations(run.variables, statement);
        return;
    case kw_quit:
    case kw_cancel:
    case kw_return:
        set_exit_mark(run.blocks);
        return;
    case kw_procedure:
    case kw_function:
        start_new_procedure(run.blocks, run.variables, out, statement);
        return;
    default: // PARAMETERS, RESTORE, CLEAR, RELEASE
        return;
    }
}
