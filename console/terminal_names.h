// What a terminal can do, known from its TERM name alone, without a
// terminal database: the names of the families of terminals and what each
// family can do are kept in one table.
#pragma once

// Whether a terminal of this TERM can place the cursor: not an unset or
// empty TERM, dumb, or a printing terminal's name; every other name is
// taken to speak ECMA-48.
bool terminal_places_cursor(const char* term);

// Whether a terminal of this TERM and COLORTERM can show colours: never a
// dumb or monochrome one (a name holding "mono" or ending in "-m"); any
// with COLORTERM set; else one whose name holds a colour family's name.
bool terminal_has_colour(const char* term, const char* colorterm);

// Whether a terminal of this TERM reports mouse clicks in the SGR form: one
// whose name starts with a mouse family's name (the xterm family and the
// terminals that follow it; not the Linux console, vt100 or vt220).
bool terminal_reports_mouse(const char* term);
