// Outlining a document: its text read statement by statement and checked
// as the check mode checks a file, the block stack watched before and
// after each statement for the blocks' keywords.
#include "blocker/lsp_outline.h"

#include "blocker/blocker_run.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The source as a file of its own in memory, which bw's reader reads.
struct MemoryFile {
    int fd = -1;
    explicit MemoryFile(std::string_view text) {
        fd = memfd_create("bw-lsp", MFD_CLOEXEC);
        std::size_t done = 0;
        while (fd >= 0 && done < text.size()) {
            ssize_t written = write(fd, text.data() + done, text.size() - done);
            if (written <= 0)
                break;
            done += static_cast<std::size_t>(written);
        }
        if (fd >= 0)
            lseek(fd, 0, SEEK_SET);
    }
    ~MemoryFile() {
        if (fd >= 0)
            close(fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
};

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
    WordScan name = statement.scan;
    std::size_t indent = leading_blanks(first_line).size();
    if (next_word(name, name_chars())) {
        routine.name =
            std::string(statement.statement_text.substr(name.front, name.current_word.size()));
        routine.name_at = {statement.first_line, static_cast<long long>(indent + name.front) + 1,
                           name.current_word.size()};
    } else {
        routine.name = std::string(statement.statement_text);
        routine.name_at = keyword_place(statement, first_line);
    }
    if (!outline.routines.empty() && outline.routines.back().last_line == 0)
        outline.routines.back().last_line = statement.first_line - 1;
    outline.routines.push_back(std::move(routine));
}

} // namespace

// Reads and checks statement by statement; each statement's effect on the
// block stack tells which block keyword it is.
Outline outline_text(std::string_view text, Dialect dialect) {
    Outline outline;
    std::vector<std::string_view> lines = physical_lines(text);
    outline.lines.resize(lines.size());
    MemoryFile file(text);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    BlockerRun run;
    run.settings.dialect = dialect;
    run.blocks.keep_findings = true;
    attach_stream(run.streams.console, StreamKind::console, nowhere, "NUL");
    attach_source(run.SOURCE, file.fd);
    std::vector<std::size_t> stack_spans; // the span of each open block
    long long comment_start = 0;
    long long last_line = 0;
    bool in_routine = false; // after the first routine's header
    while (read_next_statement(run)) {
        Statement& statement = run.statement;
        std::size_t before = run.blocks.block_stack.size();
        bool comment_before = run.in_block_comment;
        check_statement(run);
        long long line = statement.first_line;
        std::string_view first_line =
            line >= 1 && static_cast<std::size_t>(line) <= lines.size() ? lines[line - 1] : "";
        std::size_t extra_lines = 0;
        for (char c : statement.copy_lines)
            extra_lines += c == '\n' ? 1 : 0;
        last_line = line + static_cast<long long>(extra_lines);
        int keyword = statement.has_word && !statement.text_line
                          ? find_keyword(statement.scan.current_word, dialect).index
                          : kw_none;
        bool header = keyword == kw_procedure || keyword == kw_function;
        in_routine = in_routine || header;
        bool at_margin = header || statement.statement_text.starts_with("#");
        std::size_t level = at_margin ? 0 : run.blocks.depth + (in_routine ? 1 : 0);
        std::size_t index = static_cast<std::size_t>(line - 1);
        if (index < outline.lines.size())
            outline.lines[index] = {statement.text_line ? LineRole::verbatim : LineRole::statement,
                                    level, index};
        for (std::size_t more = 1; more <= extra_lines; ++more)
            if (index + more < outline.lines.size())
                outline.lines[index + more] = {LineRole::continuation, level, index};
        if (!comment_before && run.in_block_comment)
            comment_start = line;
        if (comment_before && !run.in_block_comment)
            outline.comments.push_back({comment_start, last_line});
        std::size_t after = run.blocks.block_stack.size();
        if (after > before) {
            BlockSpan span;
            span.opener = keyword_place(statement, first_line);
            span.text_body = run.blocks.block_stack.back().keyword == kw_text;
            stack_spans.push_back(outline.blocks.size());
            outline.blocks.push_back(span);
        } else if (after < before && !stack_spans.empty() && !statement.statement_error &&
                   !header) {
            outline.blocks[stack_spans.back()].closer = keyword_place(statement, first_line);
            stack_spans.pop_back();
        } else if (run.blocks.line_mark == LineMark::middle && !stack_spans.empty()) {
            outline.blocks[stack_spans.back()].middles.push_back(
                keyword_place(statement, first_line));
        } else if (run.blocks.line_mark == LineMark::loop) {
            int loop = innermost_loop(run.blocks.block_stack, stack_spans);
            if (loop >= 0)
                outline.blocks[loop].middles.push_back(keyword_place(statement, first_line));
        }
        if (header) {
            stack_spans.clear();
            start_routine(outline, statement, keyword, first_line);
        }
        after_listing_line(run.blocks);
    }
    procedure_summary(run.blocks, run.variables, run.streams.console, "the end of the file");
    if (!outline.routines.empty() && outline.routines.back().last_line == 0)
        outline.routines.back().last_line = last_line;
    outline.findings = std::move(run.blocks.findings);
    close(nowhere);
    return outline;
}
