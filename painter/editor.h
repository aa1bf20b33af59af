// The painting editor: the key loop over the 23 painted rows, the frame-line
// and repeat keys, the row operations and the instructions box.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "generators/panelix_state.h"

enum class EditorEntry {
    fresh,  // cursor to row 1, column 1, every open file closed
    resume, // cursor back where the last key left it
};

// Runs the key loop until F10 (or Alt-0) is pressed.
void run_editor(Console& console, PanelixState& state, EditorEntry entry);

// Writes status_line on row 25 from column 19 in the reversed colours, then
// sets the normal colours again.
void draw_status_line(Console& console, const PanelixState& state);

// Draws painted row `row` at column 1 in the colours now current; the
// cursor is shown or hidden as cursor_on says (left as it is by default).
void draw_row(Console& console, const PanelixState& state, int row,
              std::optional<int> cursor_on = std::nullopt);

// Draws the status line on row 25 and the 23 painted rows, then shows the
// cursor in the target cell.
void draw_work_area(Console& console, const PanelixState& state);
