// Positional panning of the game's effects.
#include "sound/sound.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

// The expected volumes match left = (320 - x) * 255 / 320 and right = x * 255 / 320 with the
// fraction dropped: x 12 gives 308 * 255 / 320 = 245.4, so 245, and 12 * 255 / 320 = 9.56, so 9.
TEST(Panning, VolumesFollowTheScreenPosition)
{
    struct Case {
        int x;
        int left, right;
    };
    const Case cases[] = {
        {12, 245, 9}, {0, 255, 0}, {160, 127, 127}, {320, 0, 255},
        // Off the screen: the nearest edge's volumes, never wrapped round.
        {-40, 255, 0}, {400, 0, 255}, {330, 0, 255},
    };
    for (const Case& c : cases) {
        Uint8 left = 0, right = 0;
        PanVolumes(c.x, &left, &right);
        EXPECT_EQ(left, c.left) << "x " << c.x;
        EXPECT_EQ(right, c.right) << "x " << c.x;
    }
}

// Ids 7 and -1 must start no channel; halting every channel first makes the count after the
// explosion exactly one.
TEST(Panning, UnknownSoundsPlayNothing)
{
    StartGame();
    Mix_HaltChannel(-1);
    PlaySound(7, 100);
    PlaySound(-1, 100);
    EXPECT_EQ(Mix_Playing(-1), 0);
    PlaySound(SOUND_EXPLOSION, 100);
    EXPECT_EQ(Mix_Playing(-1), 1);
    StopGame();
}

TEST(Panning, EightChannelsAtMost)
{
    StartGame();
    Mix_HaltChannel(-1);
    for (int i = 0; i < 9; i++)
        PlaySound(SOUND_EXPLOSION, 10 * i);
    EXPECT_EQ(Mix_Playing(-1), 8);
    StopGame();
}
