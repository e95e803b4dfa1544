// The ship: rectangle overlap, movement, resets, laser volleys, the missile,
// the shots' flight and hits, and the shield's timing.
#include <cstdlib>

#include <SDL/SDL_mixer.h>

#include "assets/draw.h"
#include "sound/sound.h"
#include "tests/game/player_fixture.h"
#include "tests/support/harness.h"

namespace {

// ---- IntersectRect ----

struct OverlapCase {
    // returned is IntersectRect's return value; result is the rectangle it must write.
    const char* name;
    SDL_Rect a;
    SDL_Rect b;
    int returned;
    SDL_Rect result;
};

// Worked rows: "sharing one column" meets only in column 9 and rows 3 and 4, giving {9, 3, 1, 2};
// "negative corners" meets where x runs from −5 to −3 and y from 0 to 3, giving {−5, 0, 3, 4}.
const OverlapCase OVERLAP_CASES[] = {
    {"identical", {10, 20, 30, 40}, {10, 20, 30, 40}, 1, {10, 20, 30, 40}},
    {"touching side by side", {0, 0, 10, 10}, {10, 0, 10, 10}, 0, {0, 0, 0, 0}},
    {"touching one above the other", {0, 0, 10, 10}, {0, 10, 5, 5}, 0, {0, 0, 0, 0}},
    {"sharing one column", {0, 0, 10, 10}, {9, 3, 10, 2}, 1, {9, 3, 1, 2}},
    {"b inside a", {0, 0, 100, 100}, {10, 20, 5, 6}, 1, {10, 20, 5, 6}},
    {"a inside b", {10, 20, 5, 6}, {0, 0, 100, 100}, 1, {10, 20, 5, 6}},
    {"negative corners", {-5, -3, 10, 10}, {-20, 0, 18, 4}, 1, {-5, 0, 3, 4}},
    {"apart", {0, 0, 4, 4}, {50, 50, 4, 4}, 0, {0, 0, 0, 0}},
    // A rectangle without width still yields a height, which callers count.
    {"zero width inside", {5, 5, 0, 10}, {0, 0, 20, 20}, 1, {5, 5, 0, 10}},
};

TEST(IntersectRectTest, OverlapTable)
{
    for (const OverlapCase& c : OVERLAP_CASES) {
        SCOPED_TRACE(c.name);
        // Filled with junk, so the checks show IntersectRect writes the result even when the
        // rectangles do not meet; then it must write all zeros.
        SDL_Rect result = {111, 222, 333, 444};  // always overwritten
        EXPECT_EQ(IntersectRect(&result, &c.a, &c.b), c.returned);
        EXPECT_EQ(result.x, c.result.x);
        EXPECT_EQ(result.y, c.result.y);
        EXPECT_EQ(result.w, c.result.w);
        EXPECT_EQ(result.h, c.result.h);
        // Overlaps must agree with a result of any extent, so the zero-width case counts while
        // edge-touching rectangles, with an all-zero result, do not.
        EXPECT_EQ(Overlaps(c.a, c.b), c.result.w != 0 || c.result.h != 0);
    }
}

TEST(IntersectRectTest, MakeRectTruncatesToSixteenBits)
{
    // SDL_Rect's fields are 16 bits, so 65536 + 7 keeps only 7 and −2 survives in the signed y.
    SDL_Rect rect = MakeRect(65536 + 7, -2, 65536 + 3, 5);
    EXPECT_EQ(rect.x, 7);
    EXPECT_EQ(rect.y, -2);
    EXPECT_EQ(rect.w, 3);
    EXPECT_EQ(rect.h, 5);
}

// ---- Movement and resets ----

struct MoveCase {
    int speed;
    int startX;
    bool right;
    int stopX;  // where the ship ends up when the button is held for long
};

// The edge test comes before the step, so the ship stops past the limits.
const MoveCase MOVE_CASES[] = {
    {3, 135, true, 297}, {3, 135, false, 0}, {4, 135, false, -1}, {6, 1, false, -5},
    {6, 294, true, 300}, {6, 295, true, 295}, {3, 0, false, 0},
};

// The ship moves right only while x is below 295 and left only while x is above 0, stepping after
// the test: from 135 at speed 3 it stops at 135 + 3 × 54 = 297, and leftwards at speed 4 at 135 −
// 4 × 34 = −1.
TEST(ShipMovementTest, StopsWhereTheEdgeTestAllows)
{
    for (const MoveCase& c : MOVE_CASES) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " from " << c.startX << (c.right ? " right" : " left"));
        Player.Init();
        Player.iSpeed = c.speed;
        Player.iX = c.startX;
        // 200 frames covers the slowest case, 54 steps at speed 3.
        for (int frame = 0; frame < 200; frame++) {
            if (c.right)
                Player.IncX();
            else
                Player.DecX();
        }
        EXPECT_EQ(Player.iX, c.stopX);
    }
}

using PlayerTest = PlayfieldTest;

TEST_F(PlayerTest, PlayerInitUndoesEveryUpgradeButLeavesTheShieldFlags)
{
    Player.iX = 40;
    Player.iSpeed = 6;
    Player.bActive = false;
    Player.bMissiles = true;
    Player.iMissiles = 9;
    Player.bSpreadLaser = true;
    Player.iSpeedLevel = 3;
    Player.iShieldLevel = 4;
    Player.iFireRateLevel = 3;
    Player.bLeftGun = true;
    // Every value is moved off its start so each reset below can be seen.
    iPlayerFireDelay = 150;
    iShieldLength = 5000;
    iShieldRechargeDelay = 8800;
    lFire = 5;
    lFrame = 99;
    bShield = true;
    bShieldReady = false;
    for (ShotRecord& laser : PlayerLaser)
        laser = {1, 2, 1, 3, true};
    for (ShotRecord& shot : EnemyFire)
        shot.bActive = true;
    PlayerMissile.bActive = true;
    // PlayerInit stamps lShield from this clock: 50000 − 10000 = 40000.
    DriveClock(50000);

    PlayerInit();

    EXPECT_EQ(Player.iX, 135);
    EXPECT_EQ(Player.iY, 216);
    EXPECT_EQ(Player.iSpeed, 3);
    EXPECT_TRUE(Player.bActive);
    EXPECT_FALSE(Player.bMissiles);
    EXPECT_EQ(Player.iMissiles, 0);
    EXPECT_FALSE(Player.bSpreadLaser);
    EXPECT_FALSE(Player.bDoubleLaser);
    EXPECT_EQ(Player.iSpeedLevel + Player.iShieldLevel + Player.iFireRateLevel, 0);
    EXPECT_FALSE(Player.bLeftGun);
    EXPECT_EQ(iPlayerFireDelay, 300);
    EXPECT_EQ(iShieldLength, 3000);
    EXPECT_EQ(iShieldRechargeDelay, 10000);
    EXPECT_EQ(lFire, 0u);
    EXPECT_EQ(lFrame, 0u);
    EXPECT_EQ(lShield, 40000u);
    // PlayerInit leaves both shield flags as they were; ShieldStep settles them later.
    EXPECT_TRUE(bShield);
    EXPECT_FALSE(bShieldReady);
    for (const ShotRecord& laser : PlayerLaser) {
        EXPECT_FALSE(laser.bActive);
        // Parked lasers sit at 135 + 12 = 147, the ship's centre, with a straight step of −4.
        EXPECT_EQ(laser.iX, 147);
        EXPECT_EQ(laser.iY, 210);
        EXPECT_EQ(laser.iDX, 0);
        EXPECT_EQ(laser.iDY, -4);
    }
    for (const ShotRecord& shot : EnemyFire)
        EXPECT_FALSE(shot.bActive);
    EXPECT_FALSE(PlayerMissile.bActive);
}

TEST_F(PlayerTest, DestroyShipTakesALifeAndOpensTheDeathPause)
{
    DestroyShip();
    EXPECT_FALSE(Player.bActive);
    // ResetGame gives three lives, so one loss leaves 2.
    EXPECT_EQ(iLives, 2);
    EXPECT_TRUE(bDied);
    // The death is stamped with the driven clock's tick.
    EXPECT_EQ(lLastDied, TEST_START_TICK);
    EXPECT_EQ(ActiveExplosions(), 1);
}

// ---- Laser volleys ----

int ActiveLasers()
{
    int count = 0;
    for (const ShotRecord& laser : PlayerLaser)
        count += laser.bActive ? 1 : 0;
    return count;
}

// Every player shot leaves from y 210; only the slot, x and step differ.
void ExpectShot(int slot, int x, int dx, int dy)
{
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    EXPECT_TRUE(PlayerLaser[slot].bActive);
    EXPECT_EQ(PlayerLaser[slot].iX, x);
    EXPECT_EQ(PlayerLaser[slot].iY, 210);
    EXPECT_EQ(PlayerLaser[slot].iDX, dx);
    EXPECT_EQ(PlayerLaser[slot].iDY, dy);
}

TEST_F(PlayerTest, SingleShotsAlternateGunsAndWaitForTheDelay)
{
    const Uint32 t = TEST_START_TICK;
    FirePlayerLaser();
    // The first shot comes from the right gun at ship x + 19, and lFire records when it went.
    ExpectShot(0, 135 + 19, 0, -4);
    EXPECT_EQ(lFire, t);

    // Firing needs more than 300 ms since lFire, so exactly 300 is refused and 301 allowed.
    AdvanceClock(300);  // not yet: the delay must be exceeded
    FirePlayerLaser();
    EXPECT_EQ(ActiveLasers(), 1);

    AdvanceClock(1);
    FirePlayerLaser();
    // The guns alternate: the left at x + 5, then the right again.
    ExpectShot(1, 135 + 5, 0, -4);
    AdvanceClock(301);
    FirePlayerLaser();
    ExpectShot(2, 135 + 19, 0, -4);
    EXPECT_EQ(lFire, t + 602);

    // All three single slots busy: nothing fires, but the delay starts over.
    AdvanceClock(301);
    FirePlayerLaser();
    EXPECT_EQ(ActiveLasers(), 3);
    // lFire still moves to t + 903 though no slot was free, so the freed slot waits a further 301
    // ms.
    EXPECT_EQ(lFire, t + 903);
    PlayerLaser[0].bActive = false;
    AdvanceClock(300);
    FirePlayerLaser();
    EXPECT_FALSE(PlayerLaser[0].bActive);
    AdvanceClock(1);
    FirePlayerLaser();
    ExpectShot(0, 135 + 5, 0, -4);  // the left gun's turn
}

TEST_F(PlayerTest, SingleShotsUseOnlyTheFirstThreeSlots)
{
    // Slots 3 and up are not used by a single shot, so filling 0 to 2 blocks it.
    for (int i = 0; i < 3; i++)
        PlayerLaser[i].bActive = true;
    FirePlayerLaser();
    EXPECT_EQ(ActiveLasers(), 3);
    EXPECT_FALSE(Player.bLeftGun);  // no shot, so no change of gun
}

TEST_F(PlayerTest, DoubleVolleyFillsTheFirstTwoFreeSlots)
{
    Player.bDoubleLaser = true;
    PlayerLaser[0].bActive = true;
    PlayerLaser[2].bActive = true;
    FirePlayerLaser();
    // A double volley fires both guns at step −3, the left into the lowest free slot and the right
    // into the next, here 1 and 3.
    ExpectShot(1, 135 + 5, 0, -3);
    ExpectShot(3, 135 + 19, 0, -3);
    EXPECT_EQ(ActiveLasers(), 4);
}

TEST_F(PlayerTest, DoubleVolleyWithOneFreeSlotFiresTheLeftShotOnly)
{
    Player.bDoubleLaser = true;
    for (int i = 0; i < 8; i++)
        PlayerLaser[i].bActive = i != 5;
    FirePlayerLaser();
    // The left shot takes the one free slot among 0 to 7; the right shot is dropped.
    ExpectShot(5, 135 + 5, 0, -3);
    EXPECT_FALSE(PlayerLaser[8].bActive);  // slot 8 belongs to the spread only
    // The volley still counts as fired: lFire moves from 0 to the current tick.
    EXPECT_EQ(lFire, TEST_START_TICK);
}

TEST_F(PlayerTest, SpreadVolleyPlacesThreeFanningShots)
{
    Player.bSpreadLaser = true;
    for (int i = 0; i < PLAYER_LASERS; i++)
        PlayerLaser[i].bActive = i != 2 && i != 5 && i != 8;
    FirePlayerLaser();
    // The spread fans out: x + 5 with dx −1, x + 12 straight, x + 19 with dx +1.
    ExpectShot(2, 135 + 5, -1, -3);
    ExpectShot(5, 135 + 12, 0, -3);
    ExpectShot(8, 135 + 19, 1, -3);
}

TEST_F(PlayerTest, SpreadVolleyWaitsForThreeFreeSlotsWithoutRestartingTheDelay)
{
    Player.bSpreadLaser = true;
    // 1234 is long past the delay, so only the busy slots hold this volley back.
    lFire = 1234;
    for (int i = 0; i < PLAYER_LASERS; i++)
        PlayerLaser[i].bActive = i != 0 && i != 7;
    FirePlayerLaser();
    EXPECT_EQ(ActiveLasers(), 7);
    EXPECT_EQ(lFire, 1234u);

    PlayerLaser[4].bActive = false;  // a third slot frees: the volley goes at once
    FirePlayerLaser();
    EXPECT_EQ(ActiveLasers(), 9);
    // With three slots free the volley fires and the delay restarts from now.
    EXPECT_EQ(lFire, TEST_START_TICK);
    ExpectShot(0, 135 + 5, -1, -3);
    ExpectShot(4, 135 + 12, 0, -3);
    ExpectShot(7, 135 + 19, 1, -3);
}

// ---- Missile launch and steering ----

TEST_F(PlayerTest, MissileLaunchUsesTheStockAndDisarmsOnTheLastOne)
{
    Player.bMissiles = true;
    Player.iMissiles = 2;
    PlayerMissile.lLastFrame = 777;
    PlayerMissile.iFrame = 3;
    // The missile leaves from ship x + 4, 32 above the ship's top; its frame restarts at 0 while
    // its frame timer is kept.
    FirePlayerMissile();
    EXPECT_TRUE(PlayerMissile.bActive);
    EXPECT_EQ(PlayerMissile.iX, 139);
    EXPECT_EQ(PlayerMissile.iY, 216 - 32);
    EXPECT_EQ(PlayerMissile.iFrame, 0);
    EXPECT_EQ(PlayerMissile.lLastFrame, 777u);
    EXPECT_EQ(Player.iMissiles, 1);
    EXPECT_TRUE(Player.bMissiles);

    PlayerMissile.iY = 50;
    FirePlayerMissile();  // one in flight: nothing
    EXPECT_EQ(PlayerMissile.iY, 50);
    EXPECT_EQ(Player.iMissiles, 1);

    PlayerMissile.bActive = false;
    FirePlayerMissile();  // the next frame: the last one goes
    EXPECT_TRUE(PlayerMissile.bActive);
    EXPECT_EQ(Player.iMissiles, 0);
    // Spending the last missile clears bMissiles, so the next launch does nothing even with no
    // missile in flight.
    EXPECT_FALSE(Player.bMissiles);

    PlayerMissile.bActive = false;
    FirePlayerMissile();
    EXPECT_FALSE(PlayerMissile.bActive);
    EXPECT_EQ(Player.iMissiles, 0);
}

struct SteerCase {
    int startX;
    bool left;
    bool right;
    int endX;
};

// Steering moves one pixel, left only above 0 and right only below 304, so with both buttons at 0
// only the right step happens and the missile ends at 1; the table also expects −1 steered left to
// end at 0.
const SteerCase STEER_CASES[] = {
    {10, true, false, 9}, {0, true, false, 0},    {10, false, true, 11},  {303, false, true, 304},
    {304, false, true, 304}, {10, true, true, 10}, {0, true, true, 1}, {-1, true, false, 0},
};

TEST(SteerMissileTest, OneStepEachWayWithinTheScreen)
{
    for (const SteerCase& c : STEER_CASES) {
        SCOPED_TRACE(testing::Message() << c.startX << " left " << c.left << " right " << c.right);
        PlayerMissile.iX = c.startX;
        SteerMissile(c.left, c.right);
        EXPECT_EQ(PlayerMissile.iX, c.endX);
    }
}

// ---- Lasers in flight ----

TEST_F(PlayerTest, LaserMovesBeforeItIsFirstDrawn)
{
    FirePlayerLaser();
    DrawPlayerWeapons();
    // Shots move before they are drawn: one frame takes the shot from 210 to 206, drawn as a
    // 5-pixel column from 206 to 210 at x 154.
    EXPECT_EQ(PlayerLaser[0].iY, 206);
    EXPECT_EQ(CountPixels(RED_565), 5);
    EXPECT_EQ(Pixel(154, 205), 0);
    EXPECT_EQ(Pixel(154, 206), RED_565);
    EXPECT_EQ(Pixel(154, 210), RED_565);
    EXPECT_EQ(Pixel(154, 211), 0);
}

struct BoundsCase {
    int x, y, dx, dy;
    bool kept;
};

// Bounds are tested after the move: y 0 and x 0 are already out, y 229 and x 318 still in.
const BoundsCase BOUNDS_CASES[] = {
    {50, 4, 0, -4, false}, {50, 5, 0, -4, true},   {1, 100, -1, -3, false}, {2, 100, -1, -3, true},
    {318, 100, 1, -3, false}, {317, 100, 1, -3, true}, {50, 227, 0, 3, false}, {50, 226, 0, 3, true},
};

TEST_F(PlayerTest, LaserLeavesThePlayfieldWithoutBeingDrawnAtItsEdge)
{
    for (const BoundsCase& c : BOUNDS_CASES) {
        SCOPED_TRACE(testing::Message() << "from (" << c.x << ", " << c.y << ")");
        ClearScreen();
        PlayerLaser[0] = {c.x, c.y, c.dx, c.dy, true};
        DrawPlayerWeapons();
        EXPECT_EQ(PlayerLaser[0].bActive, c.kept);
        // A kept laser is drawn as 5 red pixels; one out of bounds is not drawn at all.
        EXPECT_EQ(CountPixels(RED_565), c.kept ? 5 : 0);
    }
}

TEST_F(PlayerTest, LaserHitsWearAnEnemyDownThenKillIt)
{
    // Health n takes n + 1 hits: five points for each but the last, which gives 100.
    CEnemySprite& enemy = PlaceEnemy(0, 40, 100, 24, 16, 2);
    // Health 2 takes three hits worth 5, 5 and 100, so the running score is 5, 10, 110.
    const Sint32 expected[] = {5, 10, 110};
    for (int hit = 0; hit < 3; hit++) {
        SCOPED_TRACE(testing::Message() << "hit " << hit);
        PlayerLaser[0] = {50, 118, 0, -4, true};  // reaches y 114, inside the enemy
        // Reseeds before each frame so any draw on the hit path repeats.
        srandom(1);
        DrawPlayerWeapons();
        EXPECT_FALSE(PlayerLaser[0].bActive);
        EXPECT_EQ(lScore, expected[hit]);
        EXPECT_EQ(enemy.bActive, hit < 2);
    }
    EXPECT_EQ(ActiveExplosions(), 1);
    // The kill explosion's x is the enemy's centre, 40 + 12, less 16; its y is the enemy's top.
    EXPECT_EQ(Explode[0].iX, 40 + 12 - 16);
    EXPECT_EQ(Explode[0].iY, 100);
    // A laser that hits is removed before it is drawn, so no red is left.
    EXPECT_EQ(CountPixels(RED_565), 0);
}

TEST_F(PlayerTest, LaserHitsTheDivingPositionOfADivingEnemy)
{
    CEnemySprite& enemy = PlaceEnemy(0, 200, 20, 24, 16, 0);
    // Mode 2 is the dive; hits are tested at iDiveX and iDiveY, not at the formation place.
    enemy.iMode = 2;
    enemy.iDiveX = 40;
    enemy.iDiveY = 100;
    PlayerLaser[0] = {210, 34, 0, -4, true};  // across the formation place: no hit
    PlayerLaser[1] = {50, 118, 0, -4, true};  // across the dive position
    DrawPlayerWeapons();
    EXPECT_TRUE(PlayerLaser[0].bActive);
    EXPECT_FALSE(PlayerLaser[1].bActive);
    EXPECT_FALSE(enemy.bActive);
    EXPECT_EQ(Explode[0].iX, 40 + 12 - 16);
    EXPECT_EQ(Explode[0].iY, 100);
}

TEST_F(PlayerTest, LaserStrikesOnlyTheFirstLivingEnemyOfTheWave)
{
    CEnemySprite& dead = PlaceEnemy(0, 40, 100, 24, 16, 3);
    dead.bActive = false;
    CEnemySprite& first = PlaceEnemy(1, 40, 100, 24, 16, 3);
    CEnemySprite& second = PlaceEnemy(2, 40, 100, 24, 16, 3);
    CEnemySprite& beyondWave = PlaceEnemy(3, 200, 100, 24, 16, 3);
    // Slot 3 was placed but the count is cut back to 3, so it lies outside the wave.
    Waves[0].iEnemyCount = 3;
    PlayerLaser[0] = {50, 118, 0, -4, true};
    PlayerLaser[1] = {210, 118, 0, -4, true};
    DrawPlayerWeapons();
    EXPECT_EQ(dead.iHealth, 3);
    // Both live enemies lie across the laser, yet only the first in index order loses health; the
    // dead one before it is passed over.
    EXPECT_EQ(first.iHealth, 2);
    EXPECT_EQ(second.iHealth, 3);
    EXPECT_EQ(beyondWave.iHealth, 3);
    EXPECT_TRUE(PlayerLaser[1].bActive);  // enemies past the wave's count are not there
    EXPECT_EQ(lScore, 5);
}

// The first seed from `from` whose first draw of rand has the given parity.
unsigned SeedWithFirstDraw(bool odd, unsigned from = 1)
{
    // No upper bound: the loop runs until some seed gives the wanted parity.
    for (unsigned seed = from;; seed++) {
        srandom(seed);
        if ((rand() % 2 == 1) == odd)
            return seed;
    }
}

TEST_F(PlayerTest, ArmouredEnemyTurnsBackALaserOnAnOddDraw)
{
    // The last argument makes this enemy type 7.
    CEnemySprite& enemy = PlaceEnemy(0, 40, 100, 24, 16, 3, 7);
    // From 108 with step −3 the laser reaches 105, inside the enemy's rows 100 to 115.
    PlayerLaser[0] = {50, 108, 0, -3, true};
    srandom(SeedWithFirstDraw(true));
    DrawPlayerWeapons();
    EXPECT_TRUE(PlayerLaser[0].bActive);
    EXPECT_EQ(PlayerLaser[0].iY, 105);
    // An odd draw turns the shot round: step +3, no damage, and it stays in flight.
    EXPECT_EQ(PlayerLaser[0].iDY, 3);
    EXPECT_EQ(enemy.iHealth, 3);
    EXPECT_EQ(lScore, 0);
    EXPECT_EQ(CountPixels(RED_565), 5);  // drawn where it was turned

    // Still inside the enemy on its way down, it may be hit again: an even draw damages.
    srandom(SeedWithFirstDraw(false));
    // This frame takes the laser back to 108, still inside the enemy.
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerLaser[0].bActive);
    EXPECT_EQ(enemy.iHealth, 2);
    EXPECT_EQ(lScore, 5);
}

TEST_F(PlayerTest, OnlyTheArmouredTypeDrawsForAReflection)
{
    PlaceEnemy(0, 40, 100, 24, 16, 3, 6);
    unsigned seed = SeedWithFirstDraw(true);
    srandom(seed);
    // The seed's first draw; had the hit on type 6 taken a draw, the next rand below would differ.
    int firstDraw = rand();
    srandom(seed);
    PlayerLaser[0] = {50, 118, 0, -3, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerLaser[0].bActive);
    EXPECT_EQ(rand(), firstDraw);  // the damage took no draw
}

TEST_F(PlayerTest, ReflectedLaserDestroysTheUnshieldedShip)
{
    PlayerLaser[0] = {140, 213, 0, 3, true};  // y 213..217 touches the ship's top row 216
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerLaser[0].bActive);
    // With no shield, a laser coming down destroys the ship as an enemy shot would.
    EXPECT_FALSE(Player.bActive);
    EXPECT_EQ(iLives, 2);
    EXPECT_TRUE(bDied);
    EXPECT_EQ(CountPixels(RED_565), 0);
}

TEST_F(PlayerTest, ReflectedLaserVanishesOnTheShield)
{
    bShield = true;
    PlayerLaser[0] = {140, 213, 0, 3, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerLaser[0].bActive);
    EXPECT_TRUE(Player.bActive);
    EXPECT_EQ(iLives, 3);
}

TEST_F(PlayerTest, ReflectedLaserPassesTheWreck)
{
    Player.bActive = false;
    PlayerLaser[0] = {140, 213, 0, 3, true};
    DrawPlayerWeapons();
    // A destroyed ship is not hit: the shot moves on to 216 and stays active.
    EXPECT_EQ(PlayerLaser[0].iY, 216);
    EXPECT_TRUE(PlayerLaser[0].bActive);
    EXPECT_EQ(iLives, 3);
}

// ---- The missile in flight ----

TEST_F(PlayerTest, MissileIsDrawnBeforeItMovesAndAnimatesEvery20ms)
{
    PlayerMissile = {0, 50, 100, 0, TEST_START_TICK, true};
    DrawPlayerWeapons();
    // The image is drawn at the old y 100, before the 3-pixel climb, covering column 50 from 100
    // to 131.
    EXPECT_EQ(Pixel(50, 100), EffectColour(0));
    EXPECT_EQ(Pixel(50, 131), EffectColour(0));
    EXPECT_EQ(PlayerMissile.iY, 97);
    EXPECT_EQ(PlayerMissile.iFrame, 0);  // no 20 ms have passed

    const int frames[] = {1, 2, 3, 0};
    for (int frame : frames) {
        // 21 ms is over the 20 ms step, so each draw advances the frame, which wraps from 3 to 0.
        AdvanceClock(21);
        DrawPlayerWeapons();
        EXPECT_EQ(PlayerMissile.iFrame, frame);
        EXPECT_EQ(PlayerMissile.lLastFrame, GetTicks());
    }
    ClearScreen();
    AdvanceClock(20);  // exactly 20 ms: no advance
    DrawPlayerWeapons();
    EXPECT_EQ(PlayerMissile.iFrame, 0);
    // Drawn at the position before this frame's climb, 3 below the new y.
    EXPECT_EQ(Pixel(50, PlayerMissile.iY + 3), EffectColour(0));
    // Six draws so far, each climbing 3: 100 − 18 = 82.
    EXPECT_EQ(PlayerMissile.iY, 100 - 6 * 3);
}

TEST_F(PlayerTest, MissileLeavingTheTopStillStrikesThatFrame)
{
    CEnemySprite& enemy = PlaceEnemy(0, 40, 0, 24, 16, 9);
    PlayerMissile = {0, 50, 2, 0, 0, true};
    // From y 2 the missile climbs to −1 and is removed, yet it strikes the enemy at the top that
    // frame, taking 7 of its 9 health.
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerMissile.bActive);
    EXPECT_EQ(enemy.iHealth, 2);

    enemy.iHealth = 9;
    PlayerMissile = {0, 100, 2, 0, 0, true};  // clear of the enemy
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerMissile.bActive);
    EXPECT_EQ(enemy.iHealth, 9);
}

TEST_F(PlayerTest, MissileLeavesHealthSevenAtZeroAndTheNextLaserKills)
{
    CEnemySprite& enemy = PlaceEnemy(0, 100, 40, 24, 16, 7);
    PlayerMissile = {0, 104, 50, 0, 0, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerMissile.bActive);
    EXPECT_TRUE(enemy.bActive);
    // A missile takes 7, so health 7 ends at 0 with the enemy still alive, and one more hit kills
    // it.
    EXPECT_EQ(enemy.iHealth, 0);
    // The strike scores 5, as a laser hit that does not kill.
    EXPECT_EQ(lScore, 5);
    ASSERT_EQ(ActiveExplosions(), 1);  // the strike: a small one, width 16
    EXPECT_EQ(Explode[0].iX, 92);

    PlayerLaser[0] = {110, 58, 0, -4, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(enemy.bActive);
    // The laser kill adds 100: 5 + 100 = 105.
    EXPECT_EQ(lScore, 105);
}

TEST_F(PlayerTest, MissileKillsHealthSixWithTwoExplosionsAndAHundredPoints)
{
    CEnemySprite& enemy = PlaceEnemy(0, 100, 40, 24, 16, 6);
    PlaceEnemy(1, 100, 40, 24, 16, 6);
    PlayerMissile = {0, 104, 50, 0, 0, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(PlayerMissile.bActive);
    // Taking 7 from health 6 kills: one explosion for the strike at 92, another centred on the
    // enemy at 100 + 12 − 16 = 96.
    EXPECT_FALSE(enemy.bActive);
    EXPECT_TRUE(Enemy[1].bActive);  // one enemy per missile
    EXPECT_EQ(Enemy[1].iHealth, 6);
    // The kill gives 100 with no 5 for the strike, unlike the health-7 case.
    EXPECT_EQ(lScore, 100);
    ASSERT_EQ(ActiveExplosions(), 2);
    EXPECT_EQ(Explode[0].iX, 92);
    EXPECT_EQ(Explode[1].iX, 96);
    EXPECT_EQ(Explode[1].iY, 40);
}

// ---- Shield ----

TEST_F(PlayerTest, ShieldWaitsForTheFullRechargeAfterAReset)
{
    // The reset dates the last raise 10 s back: not yet over at the same tick.
    bPad = true;
    // Raising needs more than 10000 ms since lShield, which the reset set 10000 back, so the same
    // tick is refused and one tick later allowed.
    ShieldStep(TEST_START_TICK);
    EXPECT_FALSE(bShield);
    ShieldStep(TEST_START_TICK + 1);
    EXPECT_TRUE(bShield);
}

TEST_F(PlayerTest, ShieldCycleRechargesFromTheMomentItWasRaised)
{
    const Uint32 t = TEST_START_TICK + 17;
    bPad = true;
    ShieldStep(t);
    EXPECT_TRUE(bShield);
    EXPECT_FALSE(bShieldReady);
    // Raising records its own time; recharge is counted from the raise, not from the drop.
    EXPECT_EQ(lShield, t);

    bPad = false;
    // The shield lasts 3000 ms and drops only once more than that has passed.
    ShieldStep(t + 3000);
    EXPECT_TRUE(bShield);
    ShieldStep(t + 3001);
    EXPECT_FALSE(bShield);

    bPad = true;  // long after the drop, but not yet 10 s after the raise
    ShieldStep(t + 10000);
    EXPECT_FALSE(bShield);
    EXPECT_FALSE(bShieldReady);

    // Recharge and raise in the same step: the held button wins at once.
    ShieldStep(t + 10001);
    EXPECT_TRUE(bShield);
    EXPECT_FALSE(bShieldReady);
    EXPECT_EQ(lShield, t + 10001);
}

TEST_F(PlayerTest, ShieldTurnsReadyWithoutTheButton)
{
    const Uint32 t = TEST_START_TICK + 17;
    bPad = true;
    ShieldStep(t);
    bPad = false;
    ShieldStep(t + 5000);
    EXPECT_FALSE(bShieldReady);
    ShieldStep(t + 10001);
    EXPECT_TRUE(bShieldReady);
    EXPECT_FALSE(bShield);
    // Turning ready leaves lShield alone; only a raise moves it.
    EXPECT_EQ(lShield, t);
}

TEST_F(PlayerTest, NewShipClearsAShieldLeftFromAnAbandonedGame)
{
    bShield = true;
    bShieldReady = false;
    PlayerInit();  // lShield is now 10 s back
    // 17 ms in, the stale shield is already older than its 3000 ms, so it drops, and the 10 s
    // recharge being over, it turns ready.
    ShieldStep(TEST_START_TICK + 17);
    EXPECT_FALSE(bShield);
    EXPECT_TRUE(bShieldReady);
}

}  // namespace

// ---- Sounds, with the real start-up, images and sounds on the dummy drivers ----

namespace {

class WeaponSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With overwrite 0, an audio driver already chosen in the environment is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // the sounds need a device, even a silent one
        StartGame(1);
        // Mix_QuerySpec returns 0 when no audio device is open.
        ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the dummy audio device is open";
        bShield = false;
        iLives = 3;
        bDied = false;
        PlayerInit();
        InitExplosions();
        InitPowerUps();
        for (CEnemySprite& enemy : Enemy)
            enemy = CEnemySprite();
        iCurrentWave = 0;
        Waves[0].iEnemyCount = 0;
        AdvanceClock(1000);
        // Stops every channel so the counts below see only the sounds the test makes.
        Mix_HaltChannel(-1);
    }
    void TearDown() override { StopGame(); }

    // Counts channels playing the given chunk; Mix_AllocateChannels(-1) reports the channel count
    // without changing it.
    static int Playing(Mix_Chunk* chunk)
    {
        int count = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); channel++)
            count += Mix_Playing(channel) && Mix_GetChunk(channel) == chunk ? 1 : 0;
        return count;
    }

    static void PlaceEnemy(int health, int type)
    {
        Enemy[0] = CEnemySprite();
        Enemy[0].iType = type;
        Enemy[0].iX = 40;
        Enemy[0].iY = 100;
        Enemy[0].iWidth = 24;
        Enemy[0].iHeight = 16;
        Enemy[0].iHealth = health;
        Enemy[0].iMode = 1;
        Enemy[0].bActive = true;
        Waves[0].iEnemyCount = 1;
    }
};

TEST_F(WeaponSoundsTest, VolleysSoundOnceAndALoneDoubleShotIsSilent)
{
    FirePlayerLaser();
    EXPECT_EQ(Playing(lasersound), 1);

    Mix_HaltChannel(-1);
    Player.bDoubleLaser = true;
    // Only slot 6 is free, so only the double volley's left shot goes, and it plays no sound.
    for (int i = 0; i < 8; i++)
        PlayerLaser[i].bActive = i != 6;
    AdvanceClock(301);
    FirePlayerLaser();
    ASSERT_TRUE(PlayerLaser[6].bActive);
    EXPECT_EQ(Playing(lasersound), 0);

    PlayerLaser[0].bActive = false;
    PlayerLaser[6].bActive = false;
    AdvanceClock(301);
    FirePlayerLaser();
    // A full double volley plays the laser sound once, not once per shot.
    EXPECT_EQ(Playing(lasersound), 1);
}

TEST_F(WeaponSoundsTest, MissileKillSoundsForTheStrikeAndTheKill)
{
    PlaceEnemy(0, 1);
    PlayerMissile = {0, 44, 90, 0, 0, true};
    DrawPlayerWeapons();
    ASSERT_FALSE(Enemy[0].bActive);
    // Health 0 ship of type 1: the missile both strikes and kills it, and each plays d1.
    EXPECT_EQ(Playing(d1), 2);
}

TEST_F(WeaponSoundsTest, HitIsSilentAndReflectionHasItsOwnSound)
{
    PlaceEnemy(3, 1);
    PlayerLaser[0] = {50, 108, 0, -3, true};
    DrawPlayerWeapons();
    ASSERT_EQ(Enemy[0].iHealth, 2);
    // A laser hit that does not kill plays neither the explosion nor the reflection sound.
    EXPECT_EQ(Playing(d1) + Playing(lasersound3), 0);

    PlaceEnemy(3, 7);
    srandom(SeedWithFirstDraw(true));
    PlayerLaser[0] = {50, 108, 0, -3, true};
    DrawPlayerWeapons();
    ASSERT_EQ(PlayerLaser[0].iDY, 3);
    EXPECT_EQ(Playing(lasersound3), 1);
}

TEST_F(WeaponSoundsTest, EnemyShotThatDestroysTheShipSoundsTheExplosion)
{
    // The shot starts 4 in from the ship's left and 5 above it, so its first move reaches the
    // ship, unshielded since SetUp cleared bShield.
    EnemyFire[0] = {Player.iX + 4, Player.iY - 5, 0, 3, true};
    DrawEnemyWeapons();
    ASSERT_FALSE(Player.bActive);
    EXPECT_EQ(Playing(d1), 1);
}

}  // namespace
