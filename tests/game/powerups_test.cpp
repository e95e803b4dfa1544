// Power-ups: what each kind does up to its limit, the drop rule with its two
// draws, the fall, the pick-up and the drawing.
#include <cstdlib>

#include "tests/game/player_fixture.h"

namespace {

// Everything a power-up may change.
struct Upgrades {
    int fireDelay, fireLevel;
    int shieldLength, recharge, shieldLevel;
    int speed, speedLevel;
    int missiles;
    bool armed, doubleLaser, spread;
};

// Brace order must follow the field order of Upgrades, since the aggregate is filled by position.
Upgrades ReadUpgrades()
{
    return {iPlayerFireDelay, Player.iFireRateLevel, iShieldLength, iShieldRechargeDelay, Player.iShieldLevel,
            Player.iSpeed,    Player.iSpeedLevel,    Player.iMissiles, Player.bMissiles,  Player.bDoubleLaser,
            Player.bSpreadLaser};
}

// Writes the snapshot back field by field, the inverse of ReadUpgrades, so a case can set its
// whole starting state in one call.
void WriteUpgrades(const Upgrades& u)
{
    iPlayerFireDelay = u.fireDelay;
    Player.iFireRateLevel = u.fireLevel;
    iShieldLength = u.shieldLength;
    iShieldRechargeDelay = u.recharge;
    Player.iShieldLevel = u.shieldLevel;
    Player.iSpeed = u.speed;
    Player.iSpeedLevel = u.speedLevel;
    Player.iMissiles = u.missiles;
    Player.bMissiles = u.armed;
    Player.bDoubleLaser = u.doubleLaser;
    Player.bSpreadLaser = u.spread;
}

// One pick-up of kind applied to the before state must leave exactly the after state, with every
// field compared.
struct EffectCase {
    const char* name;
    int kind;
    Upgrades before;
    Upgrades after;
};

// The upgrade state after PlayerInit, as FullRunOfEachKindReachesItsTopLevel checks: fire delay
// 300, shield 3000 long with 10000 recharge, speed 3, every level 0, no missiles or extra lasers.
const Upgrades START = {300, 0, 3000, 10000, 0, 3, 0, 0, false, false, false};

// Each With helper takes its argument by value and returns the changed copy, so START and earlier
// case values stay untouched.
Upgrades With(Upgrades u, int fireDelay, int fireLevel)
{
    u.fireDelay = fireDelay;
    u.fireLevel = fireLevel;
    return u;
}

Upgrades WithShield(Upgrades u, int length, int recharge, int level)
{
    u.shieldLength = length;
    u.recharge = recharge;
    u.shieldLevel = level;
    return u;
}

Upgrades WithSpeed(Upgrades u, int speed, int level)
{
    u.speed = speed;
    u.speedLevel = level;
    return u;
}

Upgrades WithLasers(Upgrades u, bool doubleLaser, bool spread)
{
    u.doubleLaser = doubleLaser;
    u.spread = spread;
    return u;
}

Upgrades WithMissiles(Upgrades u, int missiles, bool armed)
{
    u.missiles = missiles;
    u.armed = armed;
    return u;
}

// Each step reads from these cases: fire delay 300, 250, 200, 150 up to level 3; shield length 500
// longer and recharge 300 shorter per level, up to level 4 at 5000/8800; speed one higher per
// level, up to 6 at level 3; each missile pick-up adds 5 and arms. Spread and double clear each
// other.
const EffectCase EFFECT_CASES[] = {
    {"fire rate first", POWERUP_FIRE_RATE, START, With(START, 250, 1)},
    {"fire rate to the limit", POWERUP_FIRE_RATE, With(START, 200, 2), With(START, 150, 3)},
    {"fire rate at the limit", POWERUP_FIRE_RATE, With(START, 150, 3), With(START, 150, 3)},
    {"shield first", POWERUP_SHIELD, START, WithShield(START, 3500, 9700, 1)},
    {"shield to the limit", POWERUP_SHIELD, WithShield(START, 4500, 9100, 3), WithShield(START, 5000, 8800, 4)},
    {"shield at the limit", POWERUP_SHIELD, WithShield(START, 5000, 8800, 4), WithShield(START, 5000, 8800, 4)},
    {"spread over double", POWERUP_SPREAD, WithLasers(START, true, false), WithLasers(START, false, true)},
    {"double over spread", POWERUP_DOUBLE, WithLasers(START, false, true), WithLasers(START, true, false)},
    {"first missiles", POWERUP_MISSILES, START, WithMissiles(START, 5, true)},
    {"more missiles", POWERUP_MISSILES, WithMissiles(START, 42, true), WithMissiles(START, 47, true)},
    {"speed first", POWERUP_SPEED, START, WithSpeed(START, 4, 1)},
    {"speed to the limit", POWERUP_SPEED, WithSpeed(START, 5, 2), WithSpeed(START, 6, 3)},
    {"speed at the limit", POWERUP_SPEED, WithSpeed(START, 6, 3), WithSpeed(START, 6, 3)},
};

// Comparing field by field makes a failure name the value that differs.
void ExpectUpgrades(const Upgrades& expected)
{
    Upgrades actual = ReadUpgrades();
    EXPECT_EQ(actual.fireDelay, expected.fireDelay);
    EXPECT_EQ(actual.fireLevel, expected.fireLevel);
    EXPECT_EQ(actual.shieldLength, expected.shieldLength);
    EXPECT_EQ(actual.recharge, expected.recharge);
    EXPECT_EQ(actual.shieldLevel, expected.shieldLevel);
    EXPECT_EQ(actual.speed, expected.speed);
    EXPECT_EQ(actual.speedLevel, expected.speedLevel);
    EXPECT_EQ(actual.missiles, expected.missiles);
    EXPECT_EQ(actual.armed, expected.armed);
    EXPECT_EQ(actual.doubleLaser, expected.doubleLaser);
    EXPECT_EQ(actual.spread, expected.spread);
}

using PowerUpTest = PlayfieldTest;

TEST_F(PowerUpTest, EffectsStopAtTheirLimits)
{
    for (const EffectCase& c : EFFECT_CASES) {
        // Cases run in one fixture, so the trace names the failing case.
        SCOPED_TRACE(c.name);
        // The full before state is written first, so no case depends on what the previous one
        // left.
        WriteUpgrades(c.before);
        ApplyPowerUp(c.kind);
        ExpectUpgrades(c.after);
    }
}

TEST_F(PowerUpTest, FullRunOfEachKindReachesItsTopLevel)
{
    // Six rounds is more than any kind needs to reach its top level (3 for fire rate and speed, 4
    // for shield), so the extra pick-ups also test the caps.
    for (int i = 0; i < 6; i++) {
        ApplyPowerUp(POWERUP_FIRE_RATE);
        ApplyPowerUp(POWERUP_SHIELD);
        ApplyPowerUp(POWERUP_SPEED);
    }
    ExpectUpgrades({150, 3, 5000, 8800, 4, 6, 3, 0, false, false, false});
    PlayerInit();
    ExpectUpgrades(START);
}

TEST_F(PowerUpTest, ShieldPickUpLengthensTheRunningShield)
{
    const Uint32 t = TEST_START_TICK + 17;
    // The pad is held for a single step to raise the shield, then released so later steps cannot
    // raise it again.
    bPad = true;
    ShieldStep(t);
    bPad = false;
    ASSERT_TRUE(bShield);
    ApplyPowerUp(POWERUP_SHIELD);
    // The shield was raised with length 3000; the pick-up makes it 3500, so it is still up at 3001
    // ticks and down by 3501.
    ShieldStep(t + 3001);
    EXPECT_TRUE(bShield);
    ShieldStep(t + 3501);
    EXPECT_FALSE(bShield);
}

// ---- Dropping ----

// The first seed from 1 whose first draw decides for (or against) a drop.
unsigned SeedThatDrops(bool drops)
{
    // The first rand() after reseeding is the drop roll, and a roll of 1 modulo 5 means a drop;
    // the tests reseed with the returned seed to replay the same draws.
    for (unsigned seed = 1;; seed++) {
        srandom(seed);
        if ((rand() % 5 == 1) == drops)
            return seed;
    }
}

int ActivePowerUps()
{
    int count = 0;
    for (const PowerUpRecord& powerUp : PowerUp)
        count += powerUp.bActive ? 1 : 0;
    return count;
}

TEST_F(PowerUpTest, DropTakesTwoDrawsAndLandsAtTheDivingEnemy)
{
    // Enemy 4 is switched to mode 2, where its position comes from the dive fields, so the drop
    // must land at 70,120 plus 4 on each axis.
    CEnemySprite& enemy = PlaceEnemy(4, 200, 30, 24, 16, 0);
    enemy.iMode = 2;
    enemy.iDiveX = 70;
    enemy.iDiveY = 120;
    unsigned seed = SeedThatDrops(true);
    srandom(seed);
    static_cast<void>(rand());  // the drop roll
    // Replays the draws DropPowerUp should make: the roll, then the kind; the third value shows
    // whether any further draw was taken.
    int kind = rand() % POWERUP_KINDS;
    int third = rand();

    srandom(seed);
    DropPowerUp(4);
    // Equal only if DropPowerUp made exactly two draws.
    EXPECT_EQ(rand(), third);
    EXPECT_EQ(ActivePowerUps(), 1);
    // Records are indexed by kind, so the drawn kind picks the record.
    const PowerUpRecord& dropped = PowerUp[kind];
    EXPECT_TRUE(dropped.bActive);
    EXPECT_EQ(dropped.iX, 74);
    EXPECT_EQ(dropped.iY, 124);
    EXPECT_EQ(dropped.iDX, 0);
    EXPECT_EQ(dropped.iDY, 1);
}

TEST_F(PowerUpTest, DropOfAKindAlreadyFallingGivesNothing)
{
    PlaceEnemy(0, 70, 120, 24, 16, 0);
    unsigned seed = SeedThatDrops(true);
    srandom(seed);
    static_cast<void>(rand());  // the drop roll
    int kind = rand() % POWERUP_KINDS;
    int third = rand();
    // Fields are kind, x, y, dx, dy, active; the kind that will be drawn is already falling at
    // 5,6.
    PowerUp[kind] = {kind, 5, 6, 0, 1, true};

    srandom(seed);
    DropPowerUp(0);
    EXPECT_EQ(rand(), third);  // no second try at another kind
    EXPECT_EQ(ActivePowerUps(), 1);
    // The falling record keeps its place, so the drop neither restarts it nor picks another kind.
    EXPECT_EQ(PowerUp[kind].iX, 5);
    EXPECT_EQ(PowerUp[kind].iY, 6);
}

TEST_F(PowerUpTest, MostKillsDropNothingAfterOneDraw)
{
    PlaceEnemy(0, 70, 120, 24, 16, 0);
    unsigned seed = SeedThatDrops(false);
    srandom(seed);
    static_cast<void>(rand());  // the drop roll
    // A failed roll must stop after one draw, so the next value is the second one.
    int second = rand();

    srandom(seed);
    DropPowerUp(0);
    EXPECT_EQ(rand(), second);
    EXPECT_EQ(ActivePowerUps(), 0);
}

TEST_F(PowerUpTest, LaserKillDropsAtTheEnemyWhileItStillStands)
{
    PlaceEnemy(0, 40, 100, 24, 16, 0);
    unsigned seed = SeedThatDrops(true);
    srandom(seed);
    static_cast<void>(rand());  // the drop roll
    int kind = rand() % POWERUP_KINDS;

    srandom(seed);
    // The laser sits just below the enemy's box and heads up; the kill drops at the enemy's own
    // position plus 4, 44,104, taken before the enemy is cleared.
    PlayerLaser[0] = {50, 118, 0, -4, true};
    DrawPlayerWeapons();
    EXPECT_FALSE(Enemy[0].bActive);
    EXPECT_TRUE(PowerUp[kind].bActive);
    EXPECT_EQ(PowerUp[kind].iX, 44);
    EXPECT_EQ(PowerUp[kind].iY, 104);
}

// ---- Falling and collecting ----

TEST_F(PowerUpTest, PowerUpFallsUntilRow224)
{
    PowerUp[POWERUP_SPEED] = {POWERUP_SPEED, 10, 200, 0, 1, true};
    // Falling one row per update from 200, the record reaches 224 after 24 updates and is still
    // active.
    for (int frame = 1; frame <= 24; frame++)
        UpdatePowerUps();
    EXPECT_TRUE(PowerUp[POWERUP_SPEED].bActive);
    EXPECT_EQ(PowerUp[POWERUP_SPEED].iY, 224);
    // The 25th update moves it to 225, which takes it out.
    UpdatePowerUps();
    EXPECT_FALSE(PowerUp[POWERUP_SPEED].bActive);
    EXPECT_EQ(PowerUp[POWERUP_SPEED].iY, 225);
}

TEST_F(PowerUpTest, ShipCollectsWhatTouchesIt)
{
    // The record's index is its kind: missiles here.
    PowerUp[POWERUP_MISSILES] = {POWERUP_MISSILES, 120, 201, 0, 1, true};  // rows 201..216 touch row 216
    PowerUp[POWERUP_SPEED] = {POWERUP_SPEED, 119, 201, 0, 1, true};        // columns 119..134: beside it
    // Only the missiles record overlaps the ship; it is collected without moving, so its row stays
    // 201, while the speed record one column to the left misses and speed stays 3.
    UpdatePowerUps();
    EXPECT_FALSE(PowerUp[POWERUP_MISSILES].bActive);
    EXPECT_EQ(PowerUp[POWERUP_MISSILES].iY, 201);
    EXPECT_TRUE(Player.bMissiles);
    EXPECT_EQ(Player.iMissiles, 5);
    EXPECT_TRUE(PowerUp[POWERUP_SPEED].bActive);
    EXPECT_EQ(Player.iSpeed, 3);
}

TEST_F(PowerUpTest, WreckCollectsNothing)
{
    // With the ship inactive, the power-up still falls one row but nothing is collected.
    Player.bActive = false;
    PowerUp[POWERUP_DOUBLE] = {POWERUP_DOUBLE, 140, 210, 0, 1, true};
    UpdatePowerUps();
    EXPECT_TRUE(PowerUp[POWERUP_DOUBLE].bActive);
    EXPECT_EQ(PowerUp[POWERUP_DOUBLE].iY, 211);
    EXPECT_FALSE(Player.bDoubleLaser);
}

TEST_F(PowerUpTest, EachKindIsDrawnWithItsOwnImage)
{
    // The records come with their images set: only place them.
    PowerUp[POWERUP_SHIELD].iX = 30;
    PowerUp[POWERUP_SHIELD].iY = 40;
    PowerUp[POWERUP_SHIELD].bActive = true;
    PowerUp[POWERUP_DOUBLE].iX = 200;
    PowerUp[POWERUP_DOUBLE].iY = 90;
    PowerUp[POWERUP_DOUBLE].bActive = true;
    DrawPowerUps();
    // Both corners of the 16 by 16 image are in the shield colour, and 256 such pixels means
    // exactly one full image was drawn for each kind.
    EXPECT_EQ(Pixel(30, 40), PowerUpColour(POWERUP_SHIELD));
    EXPECT_EQ(Pixel(45, 55), PowerUpColour(POWERUP_SHIELD));
    EXPECT_EQ(CountPixels(PowerUpColour(POWERUP_SHIELD)), 256);
    EXPECT_EQ(Pixel(200, 90), PowerUpColour(POWERUP_DOUBLE));
    EXPECT_EQ(CountPixels(PowerUpColour(POWERUP_DOUBLE)), 256);
}

TEST_F(PowerUpTest, InitPowerUpsClearsEveryKind)
{
    // Every record is marked active first, so a clear that skipped any kind would show in the
    // count.
    for (PowerUpRecord& powerUp : PowerUp)
        powerUp.bActive = true;
    InitPowerUps();
    EXPECT_EQ(ActivePowerUps(), 0);
}

}  // namespace
