/*
 * Tests the transmission screen through single passes. The fixture puts the game in the
 * transmission mode with the static and frame timers at zero and the clock at 50000. Shows
 * compares an image's pixels with the screen above the text. The static tests seed the random
 * generator so that bursts and their pictures can be foreseen.
 */
#include "screens/transmission.h"

#include <cstdlib>

#include "assets/images.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

class TransmissionTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayMode = MODE_TRANSMISSION;
        bDoStatic = false;
        iLastCommsStatic = 0;
        iLastCommsFrame = 0;
        iCommsFrame = 0;
        // The zeroed timers then lie far in the past, so the first pass treats them as long
        // expired.
        DriveClock(50000);
    }
};

// True when the image's pixels show on the screen at (x, y), above the text
// that is drawn from y 120 on; with `keyed`, its black pixels are not looked at.
bool Shows(SDL_Surface* image, int x, int y, bool keyed)
{
    int wrong = 0;
    int looked = 0;
    // At most 96 by 96 pixels are compared, and only rows above 120: the mouth at y 79 is checked
    // on rows 79 to 119.
    for (int iy = 0; iy < image->h && iy < 96 && y + iy < 120; iy++) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(image->pixels) + iy * image->pitch);
        for (int ix = 0; ix < image->w && ix < 96; ix++) {
            // A keyed blit leaves black source pixels undrawn, so those pixels say nothing about
            // the screen.
            if (keyed && row[ix] == 0)
                continue;
            looked++;
            wrong += PixelAt(x + ix, y + iy) != row[ix] ? 1 : 0;
        }
    }
    // Needing looked > 0 stops an image with no compared pixels from counting as shown.
    return looked > 0 && wrong == 0;
}

bool MouthShows(int frame)
{
    return Shows(CommsSurface[frame], 152, 79, true);
}

TEST_F(TransmissionTest, FirstVisitStartsTalkingAtFrameOneAndCyclesEveryTwoHundredMilliseconds)
{
    srandom(3);
    Pass();
    ASSERT_FALSE(bDoStatic);  // seed 3 starts no burst in these passes
    EXPECT_EQ(iCommsFrame, 1);
    EXPECT_TRUE(MouthShows(1));
    const int expected[] = {1, 2, 2, 3, 3, 1, 1, 2};
    for (int frame : expected) {
        // A frame holds through exactly 200 ms, and one more millisecond moves it on: at +200 it
        // is still 1, and at +201 it is 2. After 3 it wraps to 1.
        AdvanceClock(frame == iCommsFrame ? 200 : 1);
        Pass();
        EXPECT_EQ(iCommsFrame, frame);
    }
}

TEST_F(TransmissionTest, StaticReplacesThePortraitAndHidesTheMouth)
{
    iCommsFrame = 2;
    iLastCommsFrame = static_cast<int>(GetTicks());
    bDoStatic = true;
    iLastCommsStatic = static_cast<int>(GetTicks()) - 500;  // the last burst ended half a second ago
    srandom(11);
    // The slot is worked out from seed 11, and the generator is seeded again so the pass starts
    // from the same point.
    int slot = 4 + rand() % 3;
    srandom(11);
    Pass();
    ASSERT_TRUE(bDoStatic);
    EXPECT_TRUE(Shows(CommsSurface[slot], 112, 10, false));
    EXPECT_FALSE(MouthShows(2));
    EXPECT_EQ(iCommsFrame, 2);

    // The burst lasts until one second after the last one ended.
    DriveClock(static_cast<Uint32>(iLastCommsStatic) + 1000);
    // At exactly one second the burst is still on; the next millisecond ends it.
    Pass();
    EXPECT_TRUE(bDoStatic);
    AdvanceClock(1);
    Pass();
    EXPECT_FALSE(bDoStatic);
    EXPECT_EQ(iLastCommsStatic, static_cast<int>(GetTicks()));
    EXPECT_TRUE(MouthShows(iCommsFrame));
}

TEST_F(TransmissionTest, ABurstLongAfterTheLastLastsOneCall)
{
    // Run until the one-in-a-hundred chance starts a burst.
    srandom(5);
    iLastCommsStatic = static_cast<int>(GetTicks());
    // At most 5000 passes, 3 ms apart, which is 15 seconds of clock.
    for (int i = 0; i < 5000 && !bDoStatic; i++) {
        AdvanceClock(3);
        Pass();
    }
    ASSERT_TRUE(bDoStatic);
    bool staticShown = false;
    for (int slot = 4; slot <= 6; slot++)
        staticShown = staticShown || Shows(CommsSurface[slot], 112, 10, false);
    EXPECT_TRUE(staticShown);
    EXPECT_FALSE(MouthShows(iCommsFrame));
    DriveClock(static_cast<Uint32>(iLastCommsStatic) + 5000);
    Pass();
    EXPECT_FALSE(bDoStatic);
    EXPECT_TRUE(MouthShows(iCommsFrame));
}

TEST_F(TransmissionTest, ShowsTheTwoLinesInWhite)
{
    Pass();
    // The two lines start at y 120 and y 135, and each region is 15 rows tall.
    EXPECT_TRUE(RegionHasColour(10, 120, 300, 15, 255, 255, 255));
    EXPECT_TRUE(RegionHasColour(10, 135, 200, 15, 255, 255, 255));
}

TEST_F(TransmissionTest, OnlyANewPressOfXLeaves)
{
    struct Case {
        const char* name;
        void (*input)();
        bool leaves;
    };
    // Only a fresh press of key x or button X should move to the game; releases and other keys
    // leave the screen as it is.
    const Case cases[] = {
        {"key x", [] { PressKey(SDLK_x); }, true},
        {"button X", [] { PressButton(BUTTON_X); }, true},
        {"X held from before: only its release", [] { ReleaseButton(BUTTON_X); }, false},
        {"x key released", [] { ReleaseKey(SDLK_x); }, false},
        {"Start", [] { TapButton(BUTTON_START); }, false},
        {"Escape", [] { TapKey(SDLK_ESCAPE); }, false},
        {"Return", [] { TapKey(SDLK_RETURN); }, false},
        {"A and z", [] { TapButton(BUTTON_A); TapKey(SDLK_z); }, false},
        {"pause", [] { TapButton(BUTTON_SELECT); TapKey(SDLK_p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left the game mode, so each case starts back on the
        // transmission screen with bX cleared.
        PlayMode = MODE_TRANSMISSION;
        bX = false;
        c.input();
        Pass();
        EXPECT_EQ(PlayMode, c.leaves ? MODE_GAME : MODE_TRANSMISSION);
        EXPECT_FALSE(bX);  // the game's flags are not touched here
    }
}

}  // namespace
