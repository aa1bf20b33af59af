// The terminal session: the terminal taken over and given back, and what
// the signal handlers saw. terminal_console and release_console (console.h)
// begin and end it.
#pragma once

#include "console/terminal.h"

// Throws EndRequested when a signal has asked the program to end.
void throw_if_end_requested();

// Whether a signal has asked the program to end.
bool end_requested();

// Asks the program to end as the signal would (SIGHUP for a terminal that
// went away).
void request_end(int signal_number);

// Acts on what the signal handlers saw: throws EndRequested for an end
// request, takes the terminal over again after a stop, and reads the new
// size after a change, so that the next drawing sends everything.
void act_on_signals(TerminalEnd& terminal);
