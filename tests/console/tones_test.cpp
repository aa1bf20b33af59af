// Tones on the terminal with the times they are told: one that would start
// within 250 ms of the end of the last one sounded merges into it.
#include "console/tones.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Tones, TonesCloserThanAQuarterSecondMerge) {
    struct Case {
        std::int64_t start_ms;
        bool sounds;
    };
    // Beeps of 220 ms: the first sounds and ends at 1220.
    const std::vector<Case> cases = {
        {1000, true},  {1220, false}, // right after the first
        {1300, false}, {1469, false}, // 249 ms after its end
        {1470, true},                 // 250 ms after: a tone of its own, ends at 1690
        {1700, false}, {2000, true},
    };
    ToneTimes tones;
    for (const Case& tone : cases)
        EXPECT_EQ(tone_sounds(tones, tone.start_ms, 220), tone.sounds) << tone.start_ms;
}

// 300 refused keys read at once ring once, and only the first tone's
// duration passes; a tone a moment later rings.
TEST(Tones, ThreeHundredRefusedKeysRingOnce) {
    ToneTimes tones;
    int sounded = 0;
    std::int64_t now = 5000;
    for (int key = 0; key < 300; ++key) {
        if (tone_sounds(tones, now, 220)) {
            ++sounded;
            now += 220; // the tone's duration passes
        }
    }
    EXPECT_EQ(sounded, 1);
    EXPECT_TRUE(tone_sounds(tones, now + 250, 220));
}

} // namespace
