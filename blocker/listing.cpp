// The classic renderer: the listing line and the formatted-copy lines of
// each statement, the block error messages and the end of each procedure.
#include "blocker/blocker_run.h"

#include "blocker/finding_codes.h"
#include "blocker/keywords.h"
#include "code_page/box_glyphs.h"

#include <algorithm>
#include <cstring>

namespace {

// A listing line on the console or in a file shows this much of its text.
constexpr std::size_t screen_cut = 72;
// Indentation is given up where it would make a copy line longer than this.
constexpr long long copy_line_limit = static_cast<long long>(max_text_length);

// Lays out the listing line in `line`: the number in six columns (more
// when it needs them), a blank, the fill of each level, the mark and the
// text, all after the blank cut to `room` characters. The line is sized
// once and filled in place, fill and mark being of one width, since most
// of bw's work is writing these lines.
void lay_out_listing_line(std::string& line, long long number, std::string_view fill,
                          std::size_t depth, std::string_view mark, std::string_view text,
                          std::size_t room) {
    NumberText field;
    std::string_view digits = format_number(field, number, 6);
    std::size_t levels = std::min(depth, room / mark_width + 1);
    line.resize(digits.size() + 1 + (levels + 1) * mark_width + text.size());
    char* at = std::copy(digits.begin(), digits.end(), line.data());
    *at++ = ' ';
    for (std::size_t level = 0; level < levels; ++level, at += mark_width)
        std::memcpy(at, fill.data(), mark_width);
    std::memcpy(at, mark.data(), mark_width);
    std::memcpy(at + mark_width, text.data(), text.size());
    line.resize(std::min(line.size(), digits.size() + 1 + room));
}

// Writes one line of the copy, on a line of its own unless it is the
// copy's first: `indent` blanks, then the text. It is laid out in the
// copy's buffer in place, since nearly every statement writes one.
void put_copy_line(OutputStream& copy, std::size_t indent, std::string_view text) {
    std::size_t line_end = stream_is_empty(copy) ? 0 : 2;
    char* at = claim_bytes(copy, line_end + indent + text.size());
    std::memcpy(at, "\r\n", line_end);
    std::memset(at + line_end, ' ', indent);
    std::memcpy(at + line_end + indent, text.data(), text.size());
}

// The statement's lines in the copy: the first indented by one blank and
// three per level, the further lines of a continued statement all three
// blanks more, or fewer where indentation and line together would pass 254
// characters; a text line exactly as read. A
// statement after a ";" on the line of the one before was copied with that
// one.
void write_copy_lines(Streams& streams, const Statement& statement, std::size_t depth) {
    OutputStream& copy = streams.copy;
    std::string_view lines = statement.copy_lines;
    if (statement.shares_line)
        return;
    streams.copy_ends_in_empty_line = statement.as_read && lines.empty();
    if (statement.as_read) {
        put_copy_line(copy, 0, lines);
        return;
    }
    const long long first_indent = 1 + 3 * static_cast<long long>(depth);
    long long indent = first_indent;
    for (;;) {
        // Only a continued statement holds a line feed.
        std::size_t end = statement.continued ? lines.find('\n') : std::string_view::npos;
        std::string_view text = lines.substr(0, end);
        // An empty statement is one blank at its indentation, as on the
        // PC; an empty further line of a continued statement stays empty.
        if (text.empty() && indent == first_indent)
            text = " ";
        auto length = static_cast<long long>(text.size());
        long long shown_indent = indent + length > copy_line_limit
                                     ? std::max(0LL, copy_line_limit - 1 - length)
                                     : indent;
        put_copy_line(copy, text.empty() ? 0 : static_cast<std::size_t>(shown_indent), text);
        if (end == std::string_view::npos) {
            streams.copy_ends_in_empty_line = text.empty();
            return;
        }
        lines.remove_prefix(end + 1);
        indent = first_indent + 3;
    }
}

constexpr std::string_view error_fill = "???";

// The fill of every level of the statement's line: "???" on a line with a
// block error, "<==" on a line marked "===" or "<==", else the continue mark.
std::string_view level_fill(const BlockMarks& marks, const StatementOutcome& outcome) {
    if (outcome.statement_error)
        return error_fill;
    if (outcome.mark == LineMark::loop || outcome.mark == LineMark::exit)
        return "<==";
    return marks.continue_mark;
}

// The three characters of the line mark.
std::string_view line_mark_text(const BlockMarks& marks, LineMark mark) {
    switch (mark) {
    case LineMark::open:
        return marks.open_mark;
    case LineMark::middle:
        return marks.middle_mark;
    case LineMark::close:
        return marks.close_mark;
    case LineMark::loop:
        return "===";
    case LineMark::exit:
        return "<==";
    case LineMark::blank:
        break;
    }
    return "   ";
}

// The message of each error, before the statement's line: two bells behind
// the previous line, then the message on a line of its own. The blocks a
// procedure left open are told by its end; the listing shows no warnings.
void write_messages(OutputStream& listing, const StatementOutcome& outcome) {
    for (const Finding& finding : outcome.findings) {
        if (finding.code == finding_code::block_left_open || finding.severity != Severity::error)
            continue;
        put_control(listing, 7);
        put_control(listing, 7);
        line_ends(listing, 1);
        put_text(listing, finding.message);
    }
}

// The end of a procedure: whether all its blocks were closed, those that
// were not (innermost first), and its variable trace.
void procedure_summary(BlockerRun& run, const StatementOutcome& outcome) {
    OutputStream& listing = listing_stream(run.streams);
    if (outcome.left_open.empty()) {
        line_ends(listing, 1);
        put_text(listing, "Procedure blocked correctly");
    } else {
        put_control(listing, 7);
        put_control(listing, 7);
        line_ends(listing, 2);
        put_text(listing, "NOT ALL BLOCKS CLOSED OFF PROPERLY");
        line_ends(listing, 1);
        put_text(listing, "FOLLOWING KEYWORDS HAVE NOT BEEN MATCHED");
        for (const OpenBlock& block : outcome.left_open) {
            line_ends(listing, 2);
            put_text(listing, "====> ");
            put_text(listing, keyword_entry(block.keyword).text);
        }
    }
    print_variable_trace(run.pass.checker.variables, listing, run.streams.trace_lines);
}

// The banner of a new procedure.
void new_procedure_banner(OutputStream& listing) {
    line_ends(listing, 2);
    put_text(listing, "*****************");
    line_ends(listing, 1);
    put_text(listing, "* NEW PROCEDURE *");
    line_ends(listing, 1);
    put_text(listing, "*****************");
}

} // namespace

namespace {

// A mark of a line-drawing character and two more of another.
struct GraphicMark {
    char bytes[mark_width];
    constexpr GraphicMark(unsigned char first, unsigned char rest)
        : bytes{static_cast<char>(first), static_cast<char>(rest), static_cast<char>(rest)} {}
    constexpr std::string_view text() const { return {bytes, mark_width}; }
};

constexpr GraphicMark open_mark{box::single_top_left, box::single_horizontal};
constexpr GraphicMark middle_mark{box::single_left_tee, box::single_horizontal};
constexpr GraphicMark close_mark{box::single_bottom_left, box::single_horizontal};
constexpr GraphicMark continue_mark{box::single_vertical, ' '};

} // namespace

// The line-drawing forms: corner, tee, bottom corner and vertical line.
void use_graphic_marks(BlockMarks& marks) {
    marks.open_mark = open_mark.text();
    marks.middle_mark = middle_mark.text();
    marks.close_mark = close_mark.text();
    marks.continue_mark = continue_mark.text();
}

// Number, margin and text to the listing, the text cut to 254 characters on
// the printer and to 72 elsewhere; the lines of the statement to the copy.
void write_listing_line(BlockerRun& run, const Statement& statement,
                        const StatementOutcome& outcome) {
    std::string_view text = statement.statement_text;
    lay_out_listing_line(run.streams.line, statement.statement_number,
                         level_fill(run.marks, outcome), outcome.depth,
                         line_mark_text(run.marks, outcome.mark), text.empty() ? " " : text,
                         run.settings.printer_option ? max_text_length : screen_cut);
    OutputStream& out = listing_stream(run.streams);
    start_new_line(out);
    put_text(out, run.streams.line);
    if (run.settings.format_option)
        write_copy_lines(run.streams, statement, outcome.depth);
}

// A procedure's end and banner, the messages, then the statement's line.
void render_listing(BlockerRun& run) {
    const StatementOutcome& outcome = run.pass.outcome;
    OutputStream& listing = listing_stream(run.streams);
    if (outcome.routine_ended)
        procedure_summary(run, outcome);
    if (run.pass.at_end)
        return;
    if (outcome.starts_routine)
        new_procedure_banner(listing);
    write_messages(listing, outcome);
    write_listing_line(run, run.pass.reader.statement, outcome);
}
