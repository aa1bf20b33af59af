// Statements from physical lines.
#include "blocker/reader.h"

#include "blocker/code_lines.h"

#include <algorithm>
#include <utility>

namespace {

// Whether a trimmed line of a TEXT body is its ENDTEXT statement. Its first
// eight characters tell: a first word of more than seven cannot abbreviate
// ENDTEXT, and so short a copy needs no allocation.
bool ends_text_statement(std::string_view line) {
    std::string upper(line.substr(0, 8));
    to_upper_case(upper);
    WordScan scan;
    start_scan(scan, upper);
    return next_word(scan, name_chars()) && abbreviates(scan.current_word, "ENDTEXT");
}

// The words of a "#" line: its directive (upper case) and what follows it.
struct DirectiveWords {
    std::string name;
    std::string_view rest;
};

// The name at the start of `text`: letters, digits and "_", in upper case.
std::string leading_name(std::string_view text) {
    std::string name;
    for (char c : text) {
        char upper = upper_case(c);
        if (!name_chars()[static_cast<unsigned char>(upper)])
            break;
        name.push_back(upper);
    }
    return name;
}

// Splits a "#" line into its directive and the rest, trimmed.
DirectiveWords directive_words(std::string_view line) {
    std::string_view text = trimmed(line.substr(1));
    std::string name = leading_name(text);
    return {name, trimmed(text.substr(name.size()))};
}

// Whether a condition of #if or #elif is false as written: 0 or .F.
bool never_true(std::string_view condition) {
    std::size_t comment = std::min(condition.find("//"), condition.find("/*"));
    std::string_view value = trimmed(condition.substr(0, comment));
    return value == "0" || value == ".F." || value == ".f.";
}

// Whether the words after "#pragma" begin with the name `name`.
bool pragma_names(std::string_view rest, std::string_view name) {
    return leading_name(rest) == name;
}

// Whether a trimmed line closes the text body being read.
bool ends_text_body(TextBody body, std::string_view line) {
    if (body == TextBody::text)
        return ends_text_statement(line);
    if (!line.starts_with('#'))
        return false;
    DirectiveWords words = directive_words(line);
    return words.name == "PRAGMA" &&
           pragma_names(words.rest, body == TextBody::dump ? "ENDDUMP" : "__ENDTEXT");
}

// The directive of a "#" line of the Clipper family or Visual FoxPro; a
// #pragma that opens
// a text body and an #if 0 that starts a skipped branch change the reader's
// mode.
Directive read_directive(StatementReader& reader, std::string_view line) {
    DirectiveWords words = directive_words(line);
    if (words.name == "IF" || words.name == "IFDEF" || words.name == "IFNDEF") {
        if (words.name == "IF" && never_true(words.rest)) {
            reader.skip_depth = 1;
            return Directive::branch_if_0;
        }
        return Directive::branch_if;
    }
    if (words.name == "ELSE" || words.name == "ELIF") {
        if (words.name == "ELIF" && never_true(words.rest))
            reader.skip_depth = 1;
        return Directive::branch_else;
    }
    if (words.name == "ENDIF")
        return Directive::branch_end;
    if (words.name == "PRAGMA") {
        if (pragma_names(words.rest, "BEGINDUMP"))
            reader.text_body = TextBody::dump;
        else if (pragma_names(words.rest, "__TEXT") || pragma_names(words.rest, "__STREAM") ||
                 pragma_names(words.rest, "__CSTREAM"))
            reader.text_body = TextBody::pragma_text;
    }
    return Directive::none;
}

// Inside an #if 0 branch: whether the trimmed line ends it (an #else, #elif
// or the #endif of the branch's own #if), counting the #if groups nested
// in it.
bool ends_skipped_branch(StatementReader& reader, std::string_view line) {
    if (!line.starts_with('#'))
        return false;
    DirectiveWords words = directive_words(line);
    if (words.name == "IF" || words.name == "IFDEF" || words.name == "IFNDEF") {
        ++reader.skip_depth;
    } else if (words.name == "ENDIF") {
        --reader.skip_depth;
    } else if ((words.name == "ELSE" || words.name == "ELIF") && reader.skip_depth == 1) {
        reader.skip_depth = 0;
    }
    return reader.skip_depth == 0;
}

// Where the words of a FoxPro statement end: at a comment after "&&"
// outside quotes, or at once on a preprocessor line.
std::size_t foxpro_code_end(std::string_view line) {
    if (line.starts_with('#'))
        return 0;
    for (std::size_t at = 0; at < line.size();) {
        if (opens_string(line[at])) {
            at = past_string(line, at);
        } else if (line[at] == '&' && at + 1 < line.size() && line[at + 1] == '&') {
            return at;
        } else {
            ++at;
        }
    }
    return line.size();
}

// Starts a new statement: nothing of the one before is kept but its
// strings' memory.
void start_statement(StatementReader& reader) {
    Statement& statement = reader.statement;
    statement.kind = StatementKind::code;
    statement.directive = Directive::none;
    statement.as_read = false;
    statement.continued = false;
    statement.shares_line = false;
    statement.cut_line = 0;
    statement.statement_number = ++reader.statements_read;
}

// A line delivered as it was read: a text body's, a comment block's or a
// skipped branch's.
void deliver_line_as_read(StatementReader& reader, StatementKind kind, std::string_view line) {
    Statement& statement = reader.statement;
    statement.kind = kind;
    statement.as_read = true;
    statement.statement_text = trimmed(line).substr(0, max_text_length);
    statement.copy_lines = line;
    statement.scan_text.clear();
    statement.has_word = false;
    statement.keyword = kw_none;
    statement.do_without_action = false;
}

// The place of a statement's first character among the lines it was read
// from: the physical line and its column.
void locate(StatementReader& reader, std::size_t offset, long long& line, long long& column) {
    const std::vector<JoinedLine>& lines = reader.joined_lines;
    auto after = std::upper_bound(
        lines.begin(), lines.end(), offset,
        [](std::size_t at, const JoinedLine& joined) { return at < joined.offset; });
    const JoinedLine& start = after == lines.begin() ? lines.front() : *(after - 1);
    line = start.line;
    column = start.column + static_cast<long long>(offset - start.offset);
}

// Classifies a statement whose code is in its scan text, which starts at
// `code_offset` of the text the lines were joined into, and enters a TEXT
// body after a TEXT statement. The statement's column is its first word's.
void finish_statement(StatementReader& reader, std::size_t code_offset) {
    Statement& statement = reader.statement;
    if (statement.kind != StatementKind::code) {
        start_scan(statement.scan, statement.scan_text);
        statement.has_word = false;
        statement.keyword = kw_none;
        statement.do_without_action = false;
        return;
    }
    classify_statement(statement, reader.dialect);
    if (statement.has_word) {
        long long line = 0;
        long long column = 0;
        locate(reader, code_offset + statement.word_offset, line, column);
        if (line == statement.first_line)
            statement.first_column = column;
    }
    if (statement.keyword == kw_text)
        reader.text_body = TextBody::text;
}

// Delivers the next of the statements that ";" separates in the pending
// text; the last one keeps the comment after the code in its text.
void deliver_piece(StatementReader& reader) {
    Statement& statement = reader.statement;
    std::string_view whole = reader.pending_text;
    std::string_view code = whole.substr(0, reader.pending_code_end);
    std::size_t from = reader.pending_from;
    std::size_t end = next_separator(code, from);
    bool last = end >= code.size();
    std::string_view text = whole.substr(from, (last ? whole.size() : end) - from);
    std::string_view shown = trimmed(text);
    statement.statement_text = shown.substr(0, max_text_length);
    std::size_t start = from + static_cast<std::size_t>(shown.data() - text.data());
    locate(reader, std::min(start, whole.size()), statement.first_line, statement.first_column);
    std::string_view words = code.substr(from, std::min(end, code.size()) - from);
    upper_code(statement.scan_text, words.substr(0, max_text_length), reader.pending_comment);
    reader.pending_from = end + 1;
    reader.pending = !last;
    finish_statement(reader, from);
}

// Delivers a whole statement's code: at once, or as the first of those
// that ";" separates in it.
void deliver_code(StatementReader& reader, std::string_view whole, const CodeLine& code,
                  bool separators) {
    Statement& statement = reader.statement;
    bool clipper = clipper_family(reader.dialect);
    if (statement.kind == StatementKind::code && clipper && separators) {
        reader.pending_text = whole;
        reader.pending_code_end = code.code_end;
        reader.pending_from = code.code_begin;
        reader.pending_comment = code.inline_comment;
        deliver_piece(reader);
        return;
    }
    std::string_view words;
    if (statement.kind == StatementKind::preprocessor)
        words = {};
    else if (clipper)
        words = whole.substr(code.code_begin, code.code_end - code.code_begin);
    else if (reader.dialect == Dialect::foxpro || reader.dialect == Dialect::vfp)
        words = whole.substr(0, foxpro_code_end(whole));
    else
        words = whole;
    words = words.substr(0, max_text_length);
    if (clipper)
        upper_code(statement.scan_text, words, code.inline_comment);
    else
        assign_upper_case(statement.scan_text, words);
    finish_statement(reader, clipper ? code.code_begin : 0);
}

} // namespace

// Prepares the reader for a file.
void start_reading(StatementReader& reader, int fd, Dialect dialect) {
    attach_source(reader.source, fd);
    reader.dialect = dialect;
}

// Prepares the reader for a file read in part before.
void start_reading_after(StatementReader& reader, int fd, std::string prefix, Dialect dialect) {
    attach_source_after(reader.source, fd, std::move(prefix));
    reader.dialect = dialect;
}

// Prepares the reader for a text.
void start_reading_text(StatementReader& reader, std::string_view text, Dialect dialect) {
    attach_source_text(reader.source, text);
    reader.dialect = dialect;
}

// Clipper 5 and Harbour.
bool clipper_family(Dialect dialect) {
    return dialect == Dialect::clipper || dialect == Dialect::harbour;
}

// Reads lines until a statement is whole; a line of a text body, a comment
// block or a skipped branch is one of its own.
bool read_statement(StatementReader& reader) {
    Statement& statement = reader.statement;
    SourceReader& source = reader.source;
    if (reader.pending) {
        bool continued = statement.continued;
        start_statement(reader);
        statement.continued = continued;
        statement.shares_line = true;
        statement.copy_lines = {};
        deliver_piece(reader);
        return true;
    }
    if (!read_line(source))
        return false;
    start_statement(reader);
    statement.first_line = statement.last_line = source.line_number;
    if (source.line_cut)
        statement.cut_line = source.line_number;
    std::string_view raw = source.line;
    std::string_view line = trimmed(raw);
    long long column = static_cast<long long>(line.data() - raw.data()) + 1;
    statement.first_column = column;
    reader.joined_lines.assign(1, {0, source.line_number, column});

    if (reader.text_body != TextBody::none) {
        if (!ends_text_body(reader.text_body, line)) {
            deliver_line_as_read(reader, StatementKind::text_line, raw);
            return true;
        }
        reader.text_body = TextBody::none;
    }
    bool clipper = clipper_family(reader.dialect);
    if (reader.skip_depth > 0 && !ends_skipped_branch(reader, line)) {
        deliver_line_as_read(reader, StatementKind::skipped, raw);
        return true;
    }
    CodeLine code;
    if (clipper) {
        bool was_in_comment = reader.in_block_comment;
        code = scan_code_line(line, was_in_comment);
        reader.in_block_comment = code.comment_open_after;
        if (code.comment_line) {
            if (was_in_comment) {
                deliver_line_as_read(reader, StatementKind::comment, raw);
            } else {
                deliver_line_as_read(reader, StatementKind::comment, line);
                statement.as_read = false;
            }
            return true;
        }
    } else {
        code.code_end = line.size();
        code.continued = !line.empty() && line.back() == ';';
        code.continue_at = line.size() - 1;
    }
    if (line.starts_with('#') && reader.dialect != Dialect::dbase3) {
        statement.kind = StatementKind::preprocessor;
        if (clipper || reader.dialect == Dialect::vfp)
            statement.directive = read_directive(reader, line);
    }

    if (!code.continued) {
        statement.statement_text = line.substr(0, max_text_length);
        statement.copy_lines = line;
        deliver_code(reader, line, code, code.has_separator);
        return true;
    }

    // A continued statement: its lines joined without their ";" (and in the
    // Clipper family without the comment after it).
    statement.continued = true;
    std::string& joined = statement.joined_text;
    std::string& lines = statement.joined_lines;
    joined.clear();
    lines.clear();
    std::size_t code_begin = code.code_begin;
    std::size_t code_end = 0;
    bool separators = code.has_separator;
    bool inline_comment = code.inline_comment;
    for (;;) {
        if (lines.size() + line.size() > max_line_length) {
            statement.cut_line = statement.cut_line != 0 ? statement.cut_line : source.line_number;
        } else {
            lines.append(line);
            reader.joined_lines.back().offset = joined.size();
            if (code.continued) {
                joined.append(line.substr(0, code.continue_at));
            } else {
                code_end = joined.size() + code.code_end;
                joined.append(line);
            }
        }
        if (!code.continued || !read_line(source))
            break;
        if (source.line_cut && statement.cut_line == 0)
            statement.cut_line = source.line_number;
        statement.last_line = source.line_number;
        lines.push_back('\n');
        raw = source.line;
        line = trimmed(raw);
        reader.joined_lines.push_back({joined.size(), source.line_number,
                                       static_cast<long long>(line.data() - raw.data()) + 1});
        if (clipper) {
            code = scan_code_line(line, false);
            reader.in_block_comment = code.comment_open_after;
            if (code.comment_line)
                code = CodeLine{};
            separators = separators || code.has_separator;
            inline_comment = inline_comment || code.inline_comment;
        } else {
            code.code_end = line.size();
            code.continued = !line.empty() && line.back() == ';';
            code.continue_at = line.size() - 1;
        }
    }
    if (code.continued)
        code_end = joined.size();
    statement.statement_text = std::string_view(joined).substr(0, max_text_length);
    statement.copy_lines = lines;
    CodeLine whole_code;
    whole_code.code_begin = code_begin;
    whole_code.code_end = code_end;
    whole_code.inline_comment = inline_comment;
    deliver_code(reader, joined, whole_code, separators);
    return true;
}
