// Explosions: where one or three are placed, the pool running out, the
// animation's frames and timing, and the loss of a life.
#include <vector>

#include "tests/game/player_fixture.h"

namespace {

// One explosion the case expects: the slot it must occupy and the x it must be placed at.
struct Placed {
    int slot;
    int x;
};

// Input to NewExplosion (x and the object's width, with y always 40), the slots already playing,
// and the explosions that must appear, listed centre, left, right.
struct BurstCase {
    const char* name;
    int x;
    int width;
    std::vector<int> busy;  // slots already playing
    std::vector<Placed> placed;
};

// The centre x is x + width / 2 - 16, so width 24 gives 100 + 12 - 16 = 96 and width 48 gives 108.
// A width above 32 adds a left and a right explosion 20 either side (88 and 128). The cases take
// the pool to be slots 0 to 16, filled lowest free slot first, with whatever does not fit dropped.
const BurstCase BURST_CASES[] = {
    {"small enemy", 100, 24, {}, {{0, 96}}},
    {"width 32 is still small", 100, 32, {}, {{0, 100}}},
    {"width 33 is large", 100, 33, {}, {{0, 100}, {1, 80}, {2, 120}}},
    {"large object: centre, left, right", 100, 48, {}, {{0, 108}, {1, 88}, {2, 128}}},
    {"odd width halves down", 100, 25, {}, {{0, 96}}},
    {"gaps are filled in order", 100, 48, {0, 2, 4}, {{1, 108}, {3, 88}, {5, 128}}},
    {"only the centre fits", 100, 48, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {{16, 108}}},
    {"centre and left fit", 100, 48, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {{0, 108}, {16, 88}}},
    {"pool full", 100, 24, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
};

TEST(NewExplosionTest, PlacesOneOrThreeInTheFirstFreeSlots)
{
    for (const BurstCase& c : BURST_CASES) {
        SCOPED_TRACE(c.name);
        // Every slot gets sentinel values so any field NewExplosion writes shows up; frame 7
        // differs from the 0 a new explosion gets.
        for (int i = 0; i < EXPLOSIONS; i++)
            Explode[i] = {-1, -1, 7, 1234, false};
        // Busy slots differ only in bActive, so a sentinel x left in them shows they were skipped.
        for (int slot : c.busy)
            Explode[slot].bActive = true;

        NewExplosion(c.x, 40, c.width);

        std::vector<bool> expectedChange(EXPLOSIONS, false);
        for (const Placed& p : c.placed) {
            SCOPED_TRACE(testing::Message() << "slot " << p.slot);
            expectedChange[p.slot] = true;
            EXPECT_TRUE(Explode[p.slot].bActive);
            EXPECT_EQ(Explode[p.slot].iX, p.x);
            EXPECT_EQ(Explode[p.slot].iY, 40);
            EXPECT_EQ(Explode[p.slot].iFrame, 0);
        }
        for (int i = 0; i < EXPLOSIONS; i++) {
            EXPECT_EQ(Explode[i].lLastFrame, 1234u) << "slot " << i;  // never touched
            // Slots not expected to change, busy or free, must keep the sentinel x of -1.
            if (!expectedChange[i]) {
                EXPECT_EQ(Explode[i].iX, -1) << "slot " << i;
            }
        }
    }
}

TEST(NewExplosionTest, InitExplosionsStopsThemAll)
{
    for (ExplosionRecord& explosion : Explode)
        explosion.bActive = true;
    InitExplosions();
    for (const ExplosionRecord& explosion : Explode)
        EXPECT_FALSE(explosion.bActive);
}

using ExplosionTest = PlayfieldTest;

// The frame drawn at (x, y), or -1 when no explosion frame is there.
int FrameAt(int x, int y)
{
    // The drawing is read back as a colour; its offset from the first explosion image's colour is
    // the frame number, and anything outside the explosion images' range counts as no frame.
    int frame = PlayfieldTest::Pixel(x, y) - EffectColour(EXPLOSION_FIRST_IMAGE);
    return frame >= 0 && frame <= EFFECT_IMAGES - EXPLOSION_FIRST_IMAGE ? frame : -1;
}

TEST_F(ExplosionTest, PlaysAllFortyFramesAtFiftyMillisecondsEach)
{
    NewExplosion(100, 40, 24);
    // With the last advance set to now, the first draw does not advance, so frame 0 is shown for a
    // full interval.
    Explode[0].lLastFrame = TEST_START_TICK;  // as if it had just advanced
    std::vector<int> shown;
    Uint32 lastDrawn = 0;
    // At 51 ms per frame and 17 ms per pass the animation needs 120 passes; the cap of 400 only
    // stops a runaway loop.
    for (int pass = 0; pass < 400 && Explode[0].bActive; pass++) {
        ClearScreen();
        DrawExplosions();
        shown.push_back(FrameAt(96, 40));
        // (127, 63) is the far corner of a frame placed at (96, 40), so the whole image must carry
        // the same frame.
        EXPECT_EQ(FrameAt(127, 63), shown.back());  // 32x24
        lastDrawn = GetTicks();
        AdvanceClock(17);
    }
    ASSERT_FALSE(Explode[0].bActive);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), EXPLOSION_FRAMES - 1);  // slot 12 + 40 is never drawn
    for (size_t i = 1; i < shown.size(); i++) {
        int step = shown[i] - shown[i - 1];
        // Each pass shows the same frame as the last or the next one, so no frame is skipped.
        EXPECT_TRUE(step == 0 || step == 1) << "pass " << i;
    }
    // Each advance needs more than 50 ms: 51 at 17 ms a pass, so 40 x 51 ms in all.
    EXPECT_EQ(lastDrawn - TEST_START_TICK, 40u * 51u);
}

TEST_F(ExplosionTest, IdleSlotShowsItsFirstFrameOnlyOnce)
{
    NewExplosion(100, 40, 24);  // lLastFrame still 0: long ago
    DrawExplosions();
    EXPECT_EQ(FrameAt(96, 40), 0);
    // With the last advance long past, the first draw shows frame 0, advances to 1 and stamps the
    // current tick; 17 ms later frame 1 is drawn without a further advance.
    EXPECT_EQ(Explode[0].iFrame, 1);
    EXPECT_EQ(Explode[0].lLastFrame, TEST_START_TICK);
    AdvanceClock(17);
    ClearScreen();
    DrawExplosions();
    EXPECT_EQ(FrameAt(96, 40), 1);
}

TEST_F(ExplosionTest, LaterExplosionsAreDrawnOverEarlierOnes)
{
    // The two explosions overlap from x 110 to 131, so x 115 shows slot 1, drawn later, while x
    // 105 belongs to slot 0 alone.
    Explode[0] = {100, 40, 5, TEST_START_TICK, true};
    Explode[1] = {110, 40, 9, TEST_START_TICK, true};
    DrawExplosions();
    EXPECT_EQ(FrameAt(105, 50), 5);
    EXPECT_EQ(FrameAt(115, 50), 9);
}

struct LifeCase {
    int before;
    int after;
};

const LifeCase LIFE_CASES[] = {{3, 2}, {1, 0}, {0, 0}};

TEST_F(ExplosionTest, LoseLifeNeverGoesBelowZero)
{
    for (const LifeCase& c : LIFE_CASES) {
        SCOPED_TRACE(testing::Message() << c.before << " lives");
        // Clearing the pool each time makes the ship's explosion land in slot 0.
        InitExplosions();
        iLives = c.before;
        bDied = false;
        AdvanceClock(100);
        LoseLife();
        EXPECT_EQ(iLives, c.after);
        EXPECT_TRUE(bDied);
        EXPECT_EQ(lLastDied, GetTicks());
        ASSERT_EQ(ActiveExplosions(), 1);  // the test ship is narrower than 32
        // The explosion is centred on the ship at x 135 as 135 + width / 2 - 16, on the ship's row
        // 216.
        EXPECT_EQ(Explode[0].iX, 135 + TEST_SHIP_WIDTH / 2 - 16);
        EXPECT_EQ(Explode[0].iY, 216);
    }
}

}  // namespace
