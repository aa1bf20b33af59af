// The listing line and the formatted-copy line of a statement.
#include "blocker/blocker_run.h"

#include <algorithm>

namespace {

constexpr std::size_t screen_cut = 72;
constexpr long long copy_limit = static_cast<long long>(max_text_length);

} // namespace

// Number, margin and text to OUT_PUT; indentation and text to DISK_OUT.
void write_listing_line(BlockerRun& run) {
    Statement& statement = run.statement;
    BlockState& blocks = run.blocks;
    std::string_view text = statement.statement_text;
    if (text.empty())
        text = " ";

    std::string& listing = run.listing_text;
    listing.clear();
    append_margin(blocks, statement.statement_error, listing, max_text_length);
    listing.append(text.substr(0, max_text_length - listing.size()));
    if (!run.settings.printer_option && listing.size() > screen_cut)
        listing.resize(screen_cut);

    OutputStream& out = out_put(run.streams);
    start_new_line(out);
    put_number(out, statement.statement_number, 6);
    put_text(out, " ");
    put_text(out, listing);

    if (run.settings.format_option) {
        long long length = static_cast<long long>(text.size());
        long long indent = blocks.depth < static_cast<std::size_t>(copy_limit)
                               ? 1 + 3 * static_cast<long long>(blocks.depth)
                               : copy_limit;
        if (indent + length > copy_limit)
            indent = std::max(0LL, copy_limit - 1 - length);
        OutputStream& copy = run.streams.formatted_copy;
        start_new_line(copy);
        put_blanks(copy, static_cast<int>(indent));
        put_text(copy, text);
    }
    after_listing_line(blocks);
}
