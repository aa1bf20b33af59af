// Tones on the terminal: a tone that would follow the last one sounded
// closer than a moment merges into it, so that a run of refused keys rings
// once and never holds up the keys after it. Told the time, reads no clock.
#pragma once

#include <cstdint>
#include <optional>

// How close two tones may follow each other before they merge.
inline constexpr std::int64_t tone_merge_ms = 250;

struct ToneTimes {
    std::optional<std::int64_t> last_end_ms; // when the last tone sounded ends
};

// Whether a tone of a duration starting at a time sounds (and its duration
// passes), or merges into the last one and passes no time.
bool tone_sounds(ToneTimes& tones, std::int64_t now_ms, std::int64_t duration_ms);
