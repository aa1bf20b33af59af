// The listing line and the formatted-copy line of a statement.
#include "blocker/blocker_run.h"
#include "blocker/byte_words.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t screen_cut = 72;
// The number, a blank and the listing text.
constexpr std::size_t line_room = std::tuple_size_v<NumberField> + 1 + max_text_length;
constexpr long long copy_limit = static_cast<long long>(max_text_length);

} // namespace

// Number, margin and text to OUT_PUT; indentation and text to DISK_OUT.
// The number and the margin are all of code 32 or more, so the text's
// characters that move the column are counted once for both lines.
void write_listing_line(BlockerRun& run) {
    Statement& statement = run.statement;
    BlockState& blocks = run.blocks;
    std::string_view text = statement.statement_text;
    if (text.empty())
        text = " ";
    std::size_t text_printable = count_printable(text);

    // The whole line is built first: the number, a blank, the listing text.
    char line[line_room];
    NumberField number;
    std::string_view number_text = format_number(number, statement.statement_number, 6);
    std::memcpy(line, number_text.data(), number_text.size());
    std::size_t start = number_text.size() + 1;
    line[start - 1] = ' ';
    std::size_t end = start + max_text_length;
    std::size_t head =
        start + write_margin(blocks, statement.statement_error, line + start, end - start);
    std::size_t listed = std::min(text.size(), end - head);
    std::memcpy(line + head, text.data(), listed);
    std::size_t length = head + listed;
    if (!run.settings.printer_option && length > start + screen_cut)
        length = start + screen_cut;
    std::string_view listing(line, length);
    std::size_t line_printable =
        length == head + text.size() ? head + text_printable : count_printable(listing);
    OutputStream& out = OUT_PUT(run.streams);
    put_line(out, 0, listing, line_printable);

    // The copy's line always fits in the width of a disk file.
    if (run.settings.format_option) {
        long long length = static_cast<long long>(text.size());
        long long indent = blocks.depth < static_cast<std::size_t>(copy_limit)
                               ? 1 + 3 * static_cast<long long>(blocks.depth)
                               : copy_limit;
        if (indent + length > copy_limit)
            indent = std::max(0LL, copy_limit - 1 - length);
        put_line(run.streams.DISK_OUT, static_cast<std::size_t>(indent), text, text_printable);
    }
    after_listing_line(blocks);
}
