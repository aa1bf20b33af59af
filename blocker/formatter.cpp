// The formatter: each statement's lines, as read, given their indentation.
#include "blocker/formatter.h"

namespace {

// Where a line that starts at `at` ends: its text's end, and its line
// end's (a carriage return, a line feed or both, as the reader splits
// lines; none at the end of the bytes).
struct LineBounds {
    std::size_t text_end;
    std::size_t end;
};

LineBounds line_at(std::string_view bytes, std::size_t at) {
    std::size_t stop = at;
    while (stop < bytes.size() && bytes[stop] != '\n' && bytes[stop] != '\r')
        ++stop;
    if (stop == bytes.size())
        return {stop, stop};
    std::size_t end = stop + 1;
    if (bytes[stop] == '\r' && end < bytes.size() && bytes[end] == '\n')
        ++end;
    return {stop, end};
}

// The text without its trailing blanks and tabs.
std::string_view without_trailing_blanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// Appends one physical line formatted: a verbatim line as it is, a blank
// line as it is (empty with --trim), a statement's first line at its
// level, a further line moved with the first.
void put_line(Formatter& formatter, std::string_view text, LineRole role, std::size_t level) {
    std::string& out = formatter.new_bytes;
    if (role == LineRole::verbatim) {
        out.append(text);
        return;
    }
    if (is_blank_line(text)) {
        if (!formatter.trim)
            out.append(text);
        return;
    }
    std::string_view blanks = leading_blanks(text);
    std::string_view rest = text.substr(blanks.size());
    if (formatter.trim)
        rest = without_trailing_blanks(rest);
    if (role == LineRole::statement) {
        formatter.first_blanks.assign(blanks);
        formatter.first_indent = statement_indentation(level, formatter.indent_options);
        out.append(formatter.first_indent);
    } else {
        out.append(continuation_indentation(formatter.first_blanks, formatter.first_indent, blanks,
                                            formatter.indent_options));
    }
    out.append(rest);
}

// Formats the lines of the piece read last. A line feed at its start ends
// the carriage return that the piece before ended with.
void format_lines(Formatter& formatter, const LineIndent& indent) {
    std::string_view bytes = formatter.old_bytes;
    std::size_t at = 0;
    if (formatter.ended_in_return && !bytes.empty() && bytes.front() == '\n') {
        formatter.new_bytes.push_back('\n');
        at = 1;
    }
    LineRole role = indent.role;
    while (at < bytes.size()) {
        LineBounds bounds = line_at(bytes, at);
        put_line(formatter, bytes.substr(at, bounds.text_end - at), role, indent.level);
        formatter.new_bytes.append(bytes.substr(bounds.text_end, bounds.end - bounds.text_end));
        at = bounds.end;
        if (role == LineRole::statement)
            role = LineRole::continuation;
    }
    if (!bytes.empty())
        formatter.ended_in_return = bytes.back() == '\r';
}

// Settings shared by both starts; the reader keeps every byte it reads.
void prepare(Formatter& formatter, FormatOptions options) {
    formatter.pass.reader.source.keep_bytes = true;
    formatter.pass.reader.source.kept.clear();
    formatter.indent_state = {};
    formatter.indent_options = {options.indent, true, 8};
    formatter.trim = options.trim;
    formatter.ended_in_return = false;
    formatter.nesting_errors = false;
    formatter.finished = false;
}

} // namespace

// Prepares the pass over a file.
void start_formatting(Formatter& formatter, int fd, Dialect dialect, FormatOptions options) {
    start_pass(formatter.pass, fd, dialect, false);
    prepare(formatter, options);
}

// Prepares the pass over a text.
void start_formatting_text(Formatter& formatter, std::string_view text, Dialect dialect,
                           FormatOptions options) {
    start_pass_text(formatter.pass, text, dialect, false);
    prepare(formatter, options);
}

// One statement's lines, or the end of the input.
bool format_next(Formatter& formatter) {
    if (formatter.finished)
        return false;
    CheckPass& pass = formatter.pass;
    SourceReader& source = pass.reader.source;
    if (!check_next(pass) || source.error != 0) {
        formatter.finished = true;
        return false;
    }
    if (pass.at_end) {
        formatter.finished = true;
        if (!keep_rest(source))
            return false;
    }
    formatter.old_bytes.swap(source.kept);
    source.kept.clear();
    formatter.new_bytes.clear();
    formatter.nesting_errors = formatter.nesting_errors || pass.checker.error_count > 0;
    if (pass.at_end) {
        formatter.new_bytes = formatter.old_bytes;
        return true;
    }
    LineIndent indent = indent_statement(formatter.indent_state, pass.reader.statement,
                                         pass.outcome, pass.reader.in_block_comment, pass.checker);
    format_lines(formatter, indent);
    return true;
}

// Formats the text piece by piece, keeping both forms.
std::string format_text(std::string_view text, Dialect dialect, FormatOptions options,
                        bool& nesting_errors) {
    Formatter formatter;
    start_formatting_text(formatter, text, dialect, options);
    std::string formatted;
    formatted.reserve(text.size());
    while (format_next(formatter))
        formatted += formatter.new_bytes;
    nesting_errors = formatter.nesting_errors;
    return nesting_errors ? std::string(text) : formatted;
}
