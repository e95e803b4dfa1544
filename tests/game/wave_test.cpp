// Setting up a wave's ships from its record, with ship pictures of known
// sizes standing in for the loaded ones.
#include "game/level.h"

#include "assets/images.h"
#include "assets/lcb.h"
#include "game/formation.h"
#include "tests/support/harness.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Ship picture t is (10 + t) x (20 + t) pixels.
class WaveSetUp : public ::testing::Test {
protected:
    // Swaps each ship picture for a blank 16-bit 5-6-5 surface whose size encodes its index, and
    // keeps the loaded one in saved so TearDown can put it back; every wave record is blanked, so
    // only what a test writes exists.
    void SetUp() override
    {
        for (int t = 0; t < SHIP_IMAGES; t++) {
            saved[t] = ShipsSurface[t];
            // Picture t is (10 + t) x (20 + t), so a ship's width and height reveal which picture
            // InitWave gave it; type 3, for example, would be 13 x 23.
            ShipsSurface[t] = SDL_CreateRGBSurface(SDL_SWSURFACE, 10 + t, 20 + t, 16, 0xF800, 0x07E0, 0x001F, 0);
        }
        for (WaveRecord& wave : Waves)
            wave = WaveRecord{};
        iCurrentWave = 0;
        iCurrentTrack = 0;
    }
    void TearDown() override
    {
        for (int t = 0; t < SHIP_IMAGES; t++) {
            SDL_FreeSurface(ShipsSurface[t]);
            ShipsSurface[t] = saved[t];
        }
        for (WaveRecord& wave : Waves)
            wave = WaveRecord{};
        iCurrentTrack = 0;
    }

    // Fire type 1 and health 12 are the same in every entry, so the tests can check that InitWave
    // copies them onto the ship unchanged.
    static WaveEntry Entry(int type, int x, int y, int path)
    {
        WaveEntry e{};
        e.iType = type;
        e.iX = x;
        e.iY = y;
        e.iPath = path;
        e.iFireType = 1;
        e.iHealth = 12;
        return e;
    }

    SDL_Surface* saved[SHIP_IMAGES] = {};
};

// Counts the enemy slots whose bActive is set; each bool adds 0 or 1.
int ActiveSlots()
{
    int n = 0;
    for (const CEnemySprite& e : Enemy)
        n += e.bActive;
    return n;
}

}  // namespace

// Entry type t must become ship type t + 1, so entry type 0 gives ship type 1 and a picture 11 x
// 21; the delay, burst and pause columns are the fire rhythm each type is expected to get.
TEST_F(WaveSetUp, ShipTypeRhythmAndSizeByEntryType)
{
    struct Case {
        int entryType;
        int delay, burst, pause;
    } cases[] = {
        {0, 1000, 1, 1000}, {1, 1000, 1, 1000}, {2, 500, 4, 1000}, {3, 1000, 1, 1000},
        {4, 175, 14, 2000}, {5, 1000, 1, 1000}, {6, 1000, 1, 5000},
    };
    Waves[0].iEnemyCount = 7;
    for (int j = 0; j < 7; j++)
        Waves[0].entries[j] = Entry(cases[j].entryType, 200, 30, 0);
    InitWave();
    for (int j = 0; j < 7; j++) {
        const CEnemySprite& e = Enemy[j];
        SCOPED_TRACE(cases[j].entryType);
        EXPECT_TRUE(e.bActive);
        EXPECT_EQ(e.iType, cases[j].entryType + 1);
        EXPECT_EQ(e.iFireDelay, cases[j].delay);
        EXPECT_EQ(e.iBurstSize, cases[j].burst);
        EXPECT_EQ(e.iBurstPause, cases[j].pause);
        EXPECT_EQ(e.iBurstCount, 0);
        EXPECT_EQ(e.iWidth, 10 + e.iType);
        EXPECT_EQ(e.iHeight, 20 + e.iType);
        EXPECT_EQ(e.iX, 200);
        EXPECT_EQ(e.iHealth, 12);
        EXPECT_EQ(e.iFireType, 1);
    }
    EXPECT_EQ(ActiveSlots(), 7);
}

// The first target depends only on the path: from a start at (40, 50), paths 0 to 2 expect (160,
// 50) and path 3 expects (-80, 50).
TEST_F(WaveSetUp, FirstLegTargetByPath)
{
    struct Case {
        int path, targetX, targetY;
    } cases[] = {{0, 160, 50}, {1, 160, 50}, {2, 160, 50}, {3, -80, 50}};
    Waves[0].iEnemyCount = 4;
    for (int j = 0; j < 4; j++)
        Waves[0].entries[j] = Entry(0, 40, 50, cases[j].path);
    InitWave();
    for (int j = 0; j < 4; j++) {
        EXPECT_EQ(Enemy[j].iPath, cases[j].path);
        EXPECT_EQ(Enemy[j].iTargetX, cases[j].targetX) << "path " << cases[j].path;
        EXPECT_EQ(Enemy[j].iTargetY, cases[j].targetY) << "path " << cases[j].path;
    }
}

TEST_F(WaveSetUp, ANewWaveStartsEveryShipAfreshAndClearsTheSlotsBeyondItsCount)
{
    Waves[0].iEnemyCount = 5;
    for (int j = 0; j < 5; j++)
        Waves[0].entries[j] = Entry(2, 10 * j, 40, 1);
    Waves[1].iEnemyCount = 2;
    Waves[1].entries[0] = Entry(4, 100, 60, 0);
    Waves[1].entries[1] = Entry(0, 120, 60, 0);
    // Wave 0 fills five slots; the ship in slot 0 is then given leftover dive, path and fire
    // state, so the second InitWave must clear all of it.
    InitWave();
    // Wave 0's first ship halfway through a dive, marked, mid-burst.
    CEnemySprite& e = Enemy[0];
    e.iMode = 2;
    e.bReturning = true;
    e.iPathStep = 5;
    e.iDiveX = e.iDiveY = e.iDiveTargetX = e.iDiveTargetY = 77;
    e.iBurstCount = 3;
    e.lLastFire = 12345;

    // Wave 1 has only two entries, so slots 2 to 4, still active from wave 0, must be switched
    // off.
    iCurrentWave = 1;
    InitWave();
    EXPECT_EQ(ActiveSlots(), 2);
    EXPECT_EQ(e.iMode, 1);
    EXPECT_FALSE(e.bReturning);
    EXPECT_EQ(e.iPathStep, 0);
    EXPECT_EQ(e.iDiveX, 0);
    EXPECT_EQ(e.iDiveY, 0);
    EXPECT_EQ(e.iDiveTargetX, 0);
    EXPECT_EQ(e.iDiveTargetY, 0);
    EXPECT_EQ(e.iBurstCount, 0);
    EXPECT_EQ(e.lLastFire, 0u);
    // Slot 0 now holds wave 1's first entry, type 4, so it becomes ship type 5 at x 100.
    EXPECT_EQ(e.iType, 5);
    EXPECT_EQ(e.iX, 100);
    EXPECT_EQ(WaveEnemyCount(), 2);
}

TEST_F(WaveSetUp, AnEmptyWaveHasNoShips)
{
    Waves[0].iEnemyCount = 3;
    InitWave();
    ASSERT_EQ(ActiveSlots(), 3);
    // SetUp blanked every record, so this one has an enemy count of zero.
    iCurrentWave = 5;  // a record the level never filled
    InitWave();
    EXPECT_EQ(ActiveSlots(), 0);
}

TEST_F(WaveSetUp, TrackFollowsTheMusicFlags)
{
    // flag of each wave in turn -> iCurrentTrack afterwards
    const struct Case {
        int flag, track;
    } cases[] = {{0, 0}, {2, 2}, {1, 1}, {0, 0}, {0, 0}, {3, 3}};
    // Each InitWave leaves iCurrentTrack equal to the wave's music flag, whatever track was set
    // before.
    for (const Case& c : cases) {
        Waves[0].iMusic = c.flag;
        InitWave();
        EXPECT_EQ(iCurrentTrack, c.track) << "flag " << c.flag;
    }
}

namespace {

// With the real start-up: the mixer open on the dummy device, the archives
// loaded.
class WaveSetUpInGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts the game for real, then blanks the wave records the start-up loaded, so InitWave
        // sees only what each test writes.
        StartGame(1);
        for (WaveRecord& wave : Waves)
            wave = WaveRecord{};
        iCurrentTrack = 0;
    }
    void TearDown() override
    {
        StopGame();
        iCurrentTrack = 0;
    }
};

// A 32-bit FNV-1a hash over every byte of the backdrop, row padding included, so any change to the
// picture changes the value.
Uint32 BackgroundHash()
{
    Uint32 hash = 2166136261u;
    const Uint8* bytes = static_cast<const Uint8*>(background->pixels);
    for (int i = 0; i < background->pitch * background->h; i++)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

}  // namespace

// Music is halted before each InitWave, so Mix_PlayingMusic afterwards shows whether InitWave
// started it: flag 0 after flag 0 leaves it stopped, while flag 1 restarts it even when the last
// flag was also 1.
TEST_F(WaveSetUpInGame, MusicIsRestartedOrLeftAloneByTheFlags)
{
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the dummy audio device is open";
    const struct Case {
        int flag;
        bool restarted;
        int track;
    } cases[] = {
        {0, false, 0},  // main after main: untouched
        {1, true, 1},   // comms
        {1, true, 1},   // comms again: restarted all the same
        {0, true, 0},   // back to main
        {0, false, 0},
    };
    for (const Case& c : cases) {
        Mix_HaltMusic();
        Waves[0].iMusic = c.flag;
        InitWave();
        EXPECT_EQ(Mix_PlayingMusic() != 0, c.restarted) << "flag " << c.flag;
        EXPECT_EQ(iCurrentTrack, c.track);
    }
}

// Backdrop 0 must leave the splash picture as it was; backdrop 1 must load a different picture,
// byte for byte equal to image 6 of that archive.
TEST_F(WaveSetUpInGame, ABackdropNumberLoadsItsPictureAndZeroKeepsTheOldOne)
{
    Uint32 splash = BackgroundHash();
    InitWave();
    EXPECT_EQ(BackgroundHash(), splash);
    Waves[0].iBackground = 1;
    InitWave();
    Uint32 first = BackgroundHash();
    EXPECT_NE(first, splash);
    SDL_Surface* picture6 = LoadImage("data/zentarix4.lcb", 6);
    EXPECT_EQ(memcmp(picture6->pixels, background->pixels, background->pitch * background->h), 0);
    FreeImage(picture6);
}
