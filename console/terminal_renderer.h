// The terminal end's drawing: what changed in the grid, as bytes to send.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminal.h"

struct Console;

// Clears the screen as rows 2 to 25 and then row 1, leaving the cursor at
// home: never as a whole screen, which tmux (scroll-on-clear) and others
// would keep in the history of a terminal without an alternate screen.
inline constexpr std::string_view clear_keeping_no_history = "\x1b[2;1H" // row 2
                                                             "\x1b[J"    // clear to the end
                                                             "\x1b[H"    // cursor home
                                                             "\x1b[2K";  // clear row 1

// The bytes that bring the terminal from what it shows (kept in `terminal`,
// and brought up to date) to the console's grid and cursor: the cells that
// changed, with no colours that are in effect and no move to where the
// cursor stands; a change of more than two cells is one synchronized
// update with the cursor hidden. Everything is sent afresh after
// forget_shown, a new drawing style or a terminal grown large enough; a
// terminal smaller than 80 x 25 gets the enlarge request, once.
std::string drawing_bytes(const Console& console, TerminalEnd& terminal);

// The drawing styles of attributes: a monochrome adapter, colours, and the
// greys of the colour display with its colour burst off.
inline constexpr int mono_style = 0;
inline constexpr int colour_style = 1;
inline constexpr int grey_style = 2;

// The shortest SGR sequence that turns the attribute in effect (-1 when
// unknown) into another one, drawn in one of the styles; "" when the two
// look the same. Drawings kept outside the terminal (pictures of a screen
// as text) use it too.
std::string sgr_attribute_change(int from_attr, std::uint8_t attr, int style);

// Forgets what the terminal shows, so that the next drawing sends every
// cell and the cursor's place and the colours again.
void forget_shown(TerminalEnd& terminal);

// The one-line request to enlarge a terminal of this size.
std::string enlarge_request_bytes(int width, int height);
