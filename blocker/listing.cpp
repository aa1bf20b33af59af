// The listing line and the formatted-copy lines of a statement.
#include "blocker/blocker_run.h"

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
// three per level, each further line of a continued statement three blanks
// more, or fewer where indentation and line together would pass 254
// characters; a text line exactly as read.
void write_copy_lines(Streams& streams, const Statement& statement, std::size_t depth) {
    OutputStream& copy = streams.DISK_OUT;
    std::string_view lines = statement.copy_lines;
    streams.copy_ends_in_empty_line = statement.text_line && lines.empty();
    if (statement.text_line) {
        put_copy_line(copy, 0, lines);
        return;
    }
    long long indent = 1 + 3 * static_cast<long long>(depth);
    for (;;) {
        // The profile shows the search for a line feed in every statement
        // costing over one per cent of bw's instructions; only a continued
        // statement has one.
        std::size_t end = statement.continued ? lines.find('\n') : std::string_view::npos;
        std::string_view text = lines.substr(0, end);
        if (text.empty())
            text = " ";
        auto length = static_cast<long long>(text.size());
        long long shown_indent = indent + length > copy_line_limit
                                     ? std::max(0LL, copy_line_limit - 1 - length)
                                     : indent;
        put_copy_line(copy, static_cast<std::size_t>(shown_indent), text);
        if (end == std::string_view::npos)
            return;
        lines.remove_prefix(end + 1);
        indent += 3;
    }
}

} // namespace

// Number, margin and text to OUT_PUT, the text cut to 254 characters on
// the printer and to 72 elsewhere; the lines of the statement to DISK_OUT.
void write_listing_line(BlockerRun& run) {
    const Statement& statement = run.statement;
    BlockState& blocks = run.blocks;
    std::string_view text = statement.statement_text;
    lay_out_listing_line(run.streams.line, statement.statement_number,
                         level_fill(blocks, statement.statement_error), blocks.depth,
                         line_mark_text(blocks), text.empty() ? " " : text,
                         run.settings.printer_option ? max_text_length : screen_cut);
    OutputStream& out = OUT_PUT(run.streams);
    start_new_line(out);
    put_text(out, run.streams.line);
    if (run.settings.format_option)
        write_copy_lines(run.streams, statement, blocks.depth);
    after_listing_line(blocks);
}
