// tmux's escape-time: how long the tmux a program runs in holds a lone Esc
// before it passes it on. Longer than a moment, an Esc and the key typed
// after it arrive as one Alt key.
#pragma once

#include <optional>
#include <string_view>

struct Console;

// The longest escape-time at which Esc and the next key typed still arrive
// as two keys.
inline constexpr int longest_fine_escape_time_ms = 50;

// The escape-time that `tmux show-options -sv escape-time` printed, if it
// is a number.
std::optional<int> escape_time_of_output(std::string_view output);

// Whether an escape-time (none: not in tmux, or tmux did not say) joins Esc
// and the next key.
bool escape_time_too_long(std::optional<int> escape_time_ms);

// The escape-time of the tmux the program runs in: the script's, or asked
// of tmux when TMUX is set; none outside tmux or when tmux does not answer.
std::optional<int> tmux_escape_time_ms(Console& console);
