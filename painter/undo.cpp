// Undo and redo in the painting editor: two stacks of whole painted screens,
// which at 23 rows of 80 characters are small enough to keep hundreds of.
#include "painter/undo.h"

#include <utility>

namespace {

// Moves the newest step of one stack into the state, and the state as it
// stands onto the other stack.
bool step(PanelixState& state, auto& from, auto& to) {
    if (from.empty())
        return false;
    to.push_back(painted_snapshot(state));
    state.screen_lines = from.back().rows;
    state.target_row = from.back().row;
    state.target_col = from.back().col;
    from.pop_back();
    return true;
}

} // namespace

// The rows and the target cell.
PaintedSnapshot painted_snapshot(const PanelixState& state) {
    return {state.screen_lines, state.target_row, state.target_col};
}

// Both stacks emptied.
void start_new_history(PanelixState& state) {
    state.history.undo.clear();
    state.history.redo.clear();
}

// A step only where the rows differ.
void record_change(PanelixState& state, PaintedSnapshot before) {
    if (before.rows == state.screen_lines)
        return;
    EditHistory& history = state.history;
    history.undo.push_back(std::move(before));
    if (history.undo.size() > undo_steps)
        history.undo.pop_front();
    history.redo.clear();
}

bool undo_change(PanelixState& state) {
    return step(state, state.history.undo, state.history.redo);
}

bool redo_change(PanelixState& state) {
    return step(state, state.history.redo, state.history.undo);
}
