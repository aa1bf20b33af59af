// Outlining a document: its text read statement by statement and checked
// as the check mode checks a file, each statement's block event telling
// the blocks' keywords.
#include "blocker/lsp_outline.h"

#include "blocker/check_pass.h"

#include <algorithm>

namespace {

// How many physical lines the reader finds in a text: a line ends at a
// line feed, a carriage return or both, and the text at its first byte 26.
std::size_t physical_line_count(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::size_t count = 1;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        if (text[at] == '\n' || text[at] == '\r')
            ++count;
    }
    return count;
}

// Where the statement's keyword stands: from its first letter on its first
// line to the end of its last word ("DO WHILE" whole).
KeywordPlace keyword_place(const Statement& statement) {
    std::size_t length = statement.scan.front + statement.scan.previous_word_length;
    return {statement.first_line, statement.first_column, length};
}

// The innermost open loop, which EXIT and LOOP belong to.
int innermost_loop(const std::vector<OpenBlock>& stack,
                   const std::vector<std::size_t>& stack_spans) {
    for (std::size_t at = stack.size(); at-- > 0;)
        if (is_partner(kw_exit, stack[at].keyword))
            return static_cast<int>(stack_spans[at]);
    return -1;
}

// A symbol named by the word after the statement's keyword: the
// characters up to a blank, a bracket or a ";", whatever they are.
Routine named_symbol(const Statement& statement, RoutineKind kind) {
    Routine routine;
    routine.kind = kind;
    routine.first_line = statement.first_line;
    std::string_view text = statement.statement_text;
    std::size_t keyword_end = statement.scan.front + statement.scan.previous_word_length;
    std::size_t start = text.find_first_not_of(" \t", keyword_end);
    auto indent = static_cast<std::size_t>(std::max(statement.first_column, 1LL) - 1);
    if (start != std::string_view::npos) {
        std::size_t end = std::min(text.find_first_of(" \t(;", start), text.size());
        routine.name = std::string(text.substr(start, end - start));
        routine.name_at = {statement.first_line, static_cast<long long>(indent + start) + 1,
                           end - start};
    } else {
        routine.name = std::string(text);
        routine.name_at = keyword_place(statement);
    }
    return routine;
}

// The routine and the class whose symbols are still open, indices of
// outline.routines or -1.
struct SymbolTrack {
    int routine = -1;
    int class_ = -1;
};

// Ends an open symbol on `last_line`.
void end_symbol(Outline& outline, int& open, long long last_line) {
    if (open >= 0)
        outline.routines[static_cast<std::size_t>(open)].last_line = last_line;
    open = -1;
}

// Whether keyword k ends a routine of its own: ENDPROC, ENDFUNC.
bool ends_routine(Keyword k) {
    if (k == kw_none)
        return false;
    std::string_view text = keyword_entry(k).text;
    return text == "ENDPROC" || text == "ENDFUNC";
}

// Follows the symbols. A class starts at its opener and ends at its
// closer. A routine's header (PROCEDURE, FUNCTION, a METHOD outside a
// class) starts a routine and ends the one before, at ENDPROC or ENDFUNC
// too; inside a class whose methods are routines (DEFINE CLASS) it starts
// one of the class's methods. The METHOD lines of a class's declaration
// (and PROCEDURE or FUNCTION lines that start no routine) are its methods.
void follow_symbols(SymbolTrack& track, Outline& outline, const Statement& statement,
                    const StatementOutcome& outcome, const Checker& checker) {
    const BlockEvent& event = outcome.event;
    long long before = statement.first_line - 1;
    if (event.kind == BlockEventKind::open && opens_class(event.keyword)) {
        end_symbol(outline, track.routine, before);
        end_symbol(outline, track.class_, before);
        track.class_ = static_cast<int>(outline.routines.size());
        outline.routines.push_back(named_symbol(statement, RoutineKind::class_));
    } else if (event.kind == BlockEventKind::close && opens_class(event.opener)) {
        end_symbol(outline, track.routine, before);
        end_symbol(outline, track.class_, statement.last_line);
    } else if (outcome.starts_routine) {
        bool method_of_class = track.class_ >= 0 && class_open(checker.blocks);
        end_symbol(outline, track.routine, before);
        if (!method_of_class)
            end_symbol(outline, track.class_, before);
        RoutineKind kind = method_of_class || statement.keyword == kw_method ? RoutineKind::method
                           : statement.keyword == kw_function                ? RoutineKind::function
                                                              : RoutineKind::procedure;
        Routine routine = named_symbol(statement, kind);
        routine.parent = method_of_class ? track.class_ : -1;
        track.routine = static_cast<int>(outline.routines.size());
        outline.routines.push_back(std::move(routine));
    } else if (ends_routine(statement.keyword)) {
        end_symbol(outline, track.routine, statement.last_line);
    } else if (track.class_ >= 0 &&
               (statement.keyword == kw_method || statement.keyword == kw_procedure ||
                statement.keyword == kw_function)) {
        Routine method = named_symbol(statement, RoutineKind::method);
        method.last_line = statement.last_line;
        method.parent = track.class_;
        outline.routines.push_back(std::move(method));
    }
}

} // namespace

// Reads and checks statement by statement; each statement's block event
// tells which block keyword it is.
Outline outline_text(std::string_view text, Dialect dialect) {
    Outline outline;
    outline.lines.resize(physical_line_count(text));
    CheckPass pass;
    start_pass_text(pass, text, dialect, false);
    const Statement& statement = pass.reader.statement;
    const StatementOutcome& outcome = pass.outcome;
    std::vector<std::size_t> stack_spans; // the span of each open block
    SymbolTrack symbols;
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
        last_line = statement.last_line;
        auto extra_lines = static_cast<std::size_t>(statement.last_line - line);
        Keyword keyword = statement.keyword;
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
            span.opener = keyword_place(statement);
            span.text_body = keyword == kw_text;
            stack_spans.push_back(outline.blocks.size());
            outline.blocks.push_back(span);
        } else if (event.kind == BlockEventKind::close && !stack_spans.empty()) {
            outline.blocks[stack_spans.back()].closer = keyword_place(statement);
            stack_spans.pop_back();
        } else if (event.kind == BlockEventKind::middle && !stack_spans.empty()) {
            outline.blocks[stack_spans.back()].middles.push_back(keyword_place(statement));
        } else if (outcome.mark == LineMark::loop) {
            int loop = innermost_loop(pass.checker.blocks.block_stack, stack_spans);
            if (loop >= 0)
                outline.blocks[loop].middles.push_back(keyword_place(statement));
        }
        if (header)
            stack_spans.clear();
        follow_symbols(symbols, outline, statement, outcome, pass.checker);
    }
    end_symbol(outline, symbols.routine, last_line);
    end_symbol(outline, symbols.class_, last_line);
    return outline;
}
