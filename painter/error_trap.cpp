// The error trap of panelix: a failure anywhere is shown on row 25 and,
// after Enter, painting goes on with the painted screen intact.
#include "painter/error_trap.h"

#include "console/scan_codes.h"
#include "screens/dialogs.h"

namespace {

// The cause in the message's colours: after the message on row 25 where the
// row has room, else on row 24 right above it, which painting never uses,
// cut to the row. Cells are written directly, so that nothing scrolls.
void show_cause(Console& console, const std::string& cause) {
    if (cause.empty())
        return;
    const std::uint8_t attr = read_cell(console, 25, 1).attr;
    int row = 25;
    int col = cursor_col(console);
    std::string text = " " + cause;
    if (col + static_cast<int>(text.size()) - 1 > screen_cols) {
        row = 24;
        col = 6; // under the message's first word
        text = cause;
    }
    for (std::size_t i = 0; i < text.size() && col <= screen_cols; ++i, ++col)
        write_cell(console, row, col, static_cast<std::uint8_t>(text[i]), attr);
}

} // namespace

// Reports the error on row 25 and waits for Enter; other keys are ignored.
void error_trap(Console& console, const PanelixState& state, int error_number, int error_location,
                const std::string& cause) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, text_colours(state));
    alert_tones(console);
    print_text(console, "     BASIC ERROR CONDITION");
    print_text(console, number_field(console, error_number));
    print_text(console, "AT LINE");
    print_text(console, number_field(console, error_location));
    print_text(console, ". PRESS RETURN TO CONTINUE.");
    show_cause(console, cause);
    while (!is_key(read_key(console), enter_key)) {
    }
    clear_screen(console);
    set_color(console, state.text_fg, state.text_bg);
}
