// The error trap of panelix: a failure anywhere is shown on row 25 and,
// after Enter, painting goes on with the painted screen intact.
#include "painter/error_trap.h"

#include "console/scan_codes.h"
#include "screens/dialogs.h"

// Reports the error on row 25 and waits for Enter; other keys are ignored.
void error_trap(Console& console, const PanelixState& state, int error_number, int error_location) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, text_colours(state));
    alert_tones(console);
    print_text(console, "     BASIC ERROR CONDITION");
    print_text(console, number_field(console, error_number));
    print_text(console, "AT LINE");
    print_text(console, number_field(console, error_location));
    print_text(console, ". PRESS RETURN TO CONTINUE.");
    while (!is_key(read_key(console), enter_key)) {
    }
    clear_screen(console);
    set_color(console, state.text_fg, state.text_bg);
}
