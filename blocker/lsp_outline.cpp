// Outlining a document: its text read statement by statement and checked
// as the check mode checks a file, each statement's block event telling
// the blocks' keywords.
#include "blocker/lsp_outline.h"

#include "blocker/check_pass.h"

#include <algorithm>

namespace {

// The physical lines of a text as bw's reader splits them.
std::vector<std::string_view> physical_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == 26)
            break;
        if (text[at] != '\n' && text[at] != '\r')
            continue;
        lines.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    lines.push_back(text.substr(start, text.find('\x1A', start) - start));
    return lines;
}

// Where the statement's keyword stands: from its first letter on its first
// line to the end of its last word ("DO WHILE" whole).
KeywordPlace keyword_place(const Statement& statement, std::string_view first_line) {
    long long column = static_cast<long long>(leading_blanks(first_line).size()) + 1;
    std::size_t length = statement.scan.front + statement.scan.previous_word_length;
    return {statement.first_line, column, length};
}

// The innermost open loop, which EXIT and LOOP belong to.
int innermost_loop(const std::vector<OpenBlock>& stack,
                   const std::vector<std::size_t>& stack_spans) {
    for (std::size_t at = stack.size(); at-- > 0;)
        if (is_partner(kw_exit, stack[at].keyword))
            return static_cast<int>(stack_spans[at]);
    return -1;
}

// A routine's start: its kind by keyword and its name, the word after it.
void start_routine(Outline& outline, const Statement& statement, int keyword,
                   std::string_view first_line) {
    Routine routine;
    routine.kind = keyword == kw_function ? RoutineKind::function : RoutineKind::procedure;
    routine.first_line = statement.first_line;
    // The name: the characters after the keyword up to a blank, a bracket
    // or a ";", whatever they are.
    std::string_view text = statement.statement_text;
    std::size_t keyword_end = statement.scan.front + statement.scan.previous_word_length;
    std::size_t start = text.find_first_not_of(" \t", keyword_end);
    std::size_t indent = leading_blanks(first_line).size();
    if (start != std::string_view::npos) {
        std::size_t end = std::min(text.find_first_of(" \t(;", start), text.size());
        routine.name = std::string(text.substr(start, end - start));
        routine.name_at = {statement.first_line, static_cast<long long>(indent + start) + 1,
                           end - start};
    } else {
        routine.name = std::string(text);
        routine.name_at = keyword_place(statement, first_line);
    }
    if (!outline.routines.empty() && outline.routines.back().last_line == 0)
        outline.routines.back().last_line = statement.first_line - 1;
    outline.routines.push_back(std::move(routine));
}

} // namespace

// Reads and checks statement by statement; each statement's block event
// tells which block keyword it is.
Outline outline_text(std::string_view text, Dialect dialect) {
    Outline outline;
    std::vector<std::string_view> lines = physical_lines(text);
    outline.lines.resize(lines.size());
    CheckPass pass;
    start_pass_text(pass, text, dialect, false);
    const Statement& statement = pass.reader.statement;
    const StatementOutcome& outcome = pass.outcome;
    std::vector<std::size_t> stack_spans; // the span of each open block
    long long comment_start = 0;
    long long last_line = 0;
    IndentState indent_state;
    bool comment_before = false; // a comment block was open before the statement
    while (check_next(pass)) {
        outline.findings.insert(outline.findings.end(), outcome.findings.begin(),
                                outcome.findings.end());
        if (pass.at_end)
            break;
        long long line = statement.first_line;
        std::string_view first_line =
            line >= 1 && static_cast<std::size_t>(line) <= lines.size() ? lines[line - 1] : "";
        last_line = statement.last_line;
        auto extra_lines = static_cast<std::size_t>(statement.last_line - line);
        int keyword = statement.keyword;
        bool header = outcome.starts_routine;
        bool comment_after = pass.reader.in_block_comment;
        LineIndent indent =
            indent_statement(indent_state, statement, outcome, comment_after, pass.checker);
        std::size_t index = static_cast<std::size_t>(line - 1);
        indent.first_line = index;
        if (index < outline.lines.size() && !statement.shares_line)
            outline.lines[index] = indent;
        LineRole further =
            indent.role == LineRole::verbatim ? LineRole::verbatim : LineRole::continuation;
        for (std::size_t more = 1; more <= extra_lines; ++more)
            if (index + more < outline.lines.size() && !statement.shares_line)
                outline.lines[index + more] = {further, indent.level, index};
        if (!comment_before && comment_after)
            comment_start = line;
        if (comment_before && !comment_after)
            outline.comments.push_back({comment_start, last_line});
        comment_before = comment_after;
        const BlockEvent& event = outcome.event;
        if (event.kind == BlockEventKind::open) {
            BlockSpan span;
            span.opener = keyword_place(statement, first_line);
            span.text_body = keyword == kw_text;
            stack_spans.push_back(outline.blocks.size());
            outline.blocks.push_back(span);
        } else if (event.kind == BlockEventKind::close && !stack_spans.empty()) {
            outline.blocks[stack_spans.back()].closer = keyword_place(statement, first_line);
            stack_spans.pop_back();
        } else if (event.kind == BlockEventKind::middle && !stack_spans.empty()) {
            outline.blocks[stack_spans.back()].middles.push_back(
                keyword_place(statement, first_line));
        } else if (outcome.mark == LineMark::loop) {
            int loop = innermost_loop(pass.checker.blocks.block_stack, stack_spans);
            if (loop >= 0)
                outline.blocks[loop].middles.push_back(keyword_place(statement, first_line));
        }
        if (header) {
            stack_spans.clear();
            start_routine(outline, statement, keyword, first_line);
        }
    }
    if (!outline.routines.empty() && outline.routines.back().last_line == 0)
        outline.routines.back().last_line = last_line;
    return outline;
}
