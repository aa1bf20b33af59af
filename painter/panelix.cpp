// The whole run of panelix on a console: start-up, the menu loop and the
// exit message, with the one place that traps every run-time error.
#include "painter/panelix.h"

#include <cstdio>

#include "painter/error_trap.h"
#include "painter/menu_loop.h"
#include "painter/rescue.h"

// Runs the menu loop to its end. A run-time error anywhere is reported by
// the error trap and painting goes on afresh. When the terminal end asks to
// end (a signal), the painted screen is rescued, the terminal given back
// and the request passed on to main.
int run_panelix(Console& console, int start_pause_seconds, const std::string& rebuild_from) {
    PanelixState state;
    state.start_pause_seconds = start_pause_seconds;
    state.rebuild_from = rebuild_from;
    MenuStep step = MenuStep::start;
    use_mouse(console);
    try {
        while (step != MenuStep::ended) {
            try {
                step = run_menu_step(console, state, step);
            } catch (const RunError& error) {
                error_trap(console, state, error.number, error.location, error.cause());
                step = MenuStep::paint;
            }
        }
    } catch (const EndRequested&) {
        const std::optional<std::string> rescued = rescue_painted_screen(console, state);
        release_console(console);
        if (rescued)
            std::fprintf(stderr, "panelix: the painted screen was stored as %s.TXT (menu %s)\n",
                         rescued->c_str(), rescued->c_str());
        else if (has_painted_work(state))
            std::fprintf(stderr, "panelix: the painted screen could not be stored\n");
        throw;
    }
    return 0;
}
