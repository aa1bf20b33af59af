// Undo and redo in the painting editor: every key that changes the painted
// rows is one step, kept with the rows and the cursor's cell before it.
#pragma once

#include <cstddef>

#include "generators/panelix_state.h"

inline constexpr std::size_t undo_steps = 500;

// The painted rows and the target cell now.
PaintedSnapshot painted_snapshot(const PanelixState& state);

// Forgets every step: a stored screen was loaded or a new one begun.
void start_new_history(PanelixState& state);

// Keeps the rows as they were before a key as one step when the key changed
// them; a change drops the steps that could be redone. The oldest step goes
// when there are more than undo_steps.
void record_change(PanelixState& state, PaintedSnapshot before);

// Puts the rows and the cursor back as they were before the last step, or
// forward again after an undo; false when there is no such step.
bool undo_change(PanelixState& state);
bool redo_change(PanelixState& state);
