// Merging tones that follow each other closely.
#include "console/tones.h"

// A tone sounds unless it starts within tone_merge_ms of the end of the
// last tone that sounded.
bool tone_sounds(ToneTimes& tones, std::int64_t now_ms, std::int64_t duration_ms) {
    if (tones.last_end_ms && now_ms < *tones.last_end_ms + tone_merge_ms) {
        return false;
    }
    tones.last_end_ms = now_ms + duration_ms;
    return true;
}
