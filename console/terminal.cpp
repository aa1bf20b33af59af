// The terminal end of the console.
#include "console/terminal.h"

#include "console/console.h"

// Takes over the terminal.
Console terminal_console() {
    throw RunError(68, 0);
}

// Gives the terminal back and closes every file.
void release_console(Console& console) {
    close_all_files(console);
}

std::string terminal_read_key(Console& console) {
    throw RunError(68, console.error_location);
}

void terminal_tone(Console& console, int ticks) {
    (void)ticks;
    throw RunError(68, console.error_location);
}

void draw_changes(Console&) {}

bool terminal_has_colour(const char*, const char*) {
    return false;
}
