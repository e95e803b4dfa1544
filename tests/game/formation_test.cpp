// Enemy ships on their paths, their dives and their firing rhythm, driven
// one UpdateWave at a time without a screen.
#include "game/formation.h"

#include "game/level.h"
#include "game/player.h"
#include "game/shots.h"
#include "shell/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Wave 0 with one ship in slot 0, the player's ship destroyed (so nothing
// rolls dice) unless a test brings it back.
class Formation : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriveClock(1000);
        Waves[0] = WaveRecord{};
        Waves[0].iEnemyCount = 1;
        iCurrentWave = 0;
        for (CEnemySprite& e : Enemy)
            e.bActive = false;
        for (ShotRecord& shot : EnemyFire)
            shot.bActive = false;
        for (CParticle& p : Particle)
            p.bActive = false;
        Player.iX = 150;
        Player.iY = 216;
        Player.bActive = false;
    }
    void TearDown() override { UseRealClock(); }

    // Ship 0 in formation at (x, y) on `path`, headed for the end of leg 0,
    // as the wave set-up leaves it; it never fires.
    CEnemySprite& Ship(int x, int y, int path)
    {
        CEnemySprite& e = Enemy[0];
        e.Init();
        e.iX = x;
        e.iY = y;
        e.iPath = path;
        e.iTargetX = x + VECTOR_X[path * PATH_LEGS];
        e.iTargetY = y + VECTOR_Y[path * PATH_LEGS];
        e.iDiveX = e.iDiveY = e.iDiveTargetX = e.iDiveTargetY = 0;
        e.iFireType = 2;
        e.iType = 1;
        e.iWidth = 24;
        e.iHeight = 16;
        e.iHealth = 10;
        return e;
    }
};

struct PathState {
    int frame;  // UpdateWave calls made so far
    int x, y, step;
};

void ExpectPath(CEnemySprite& ship, const std::vector<PathState>& states)
{
    int done = 0;
    for (const PathState& want : states) {
        for (; done < want.frame; done++)
            UpdateWave();
        EXPECT_EQ(ship.iX, want.x) << "frame " << want.frame;
        EXPECT_EQ(ship.iY, want.y) << "frame " << want.frame;
        EXPECT_EQ(ship.iPathStep, want.step) << "frame " << want.frame;
    }
}

// Seeds the generator so that the next rand() % modulo is 1 (`hit`) or not.
void SeedForRoll(int modulo, bool hit)
{
    for (unsigned seed = 1;; seed++) {
        srandom(seed);
        if ((rand() % modulo == 1) == hit) {
            srandom(seed);
            return;
        }
    }
}

void SeedForDive()
{
    SeedForRoll(1000, true);
}

}  // namespace

TEST_F(Formation, PathZeroSwingsRightAndBackPausingAFrameAtEachEnd)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    ExpectPath(ship, {
        {1, 101, 50, 0},
        {120, 220, 50, 0},
        {121, 220, 50, 1},  // the leg change costs a frame
        {122, 219, 50, 1},
        {241, 100, 50, 1},
        {242, 100, 50, 2},
        {243, 101, 50, 2},
        {121 * 8, 100, 50, 0},  // eight legs later: back at the start, step wrapped to 0
        {121 * 8 + 1, 101, 50, 0},
    });
}

TEST_F(Formation, PathOneRunsTheRectangleCornerByCorner)
{
    CEnemySprite& ship = Ship(40, 30, 1);
    ExpectPath(ship, {
        {120, 160, 30, 0},
        {121, 160, 30, 1},
        {122, 160, 31, 1},
        {193, 160, 102, 1},
        {194, 160, 102, 2},
        {195, 159, 102, 2},
        {314, 40, 102, 2},
        {315, 40, 102, 3},
        {387, 40, 30, 3},
        {388, 40, 30, 4},
        {389, 41, 30, 4},
    });
}

TEST_F(Formation, PathThreeGoesLeftThenUpAndShipsAreNeverClamped)
{
    // Starting near the left edge the ship flies off the screen.
    CEnemySprite& ship = Ship(10, 20, 3);
    ExpectPath(ship, {
        {120, -110, 20, 0},
        {121, -110, 20, 1},
        {193, -110, -52, 1},
        {194, -110, -52, 2},
        {314, 10, -52, 2},
        {387, 10, 20, 3},
    });
}

TEST_F(Formation, InactiveShipsAndSlotsBeyondTheCountStayPut)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    Enemy[1] = ship;  // active, but the wave counts only one ship
    ship.bActive = false;
    for (int i = 0; i < 5; i++)
        UpdateWave();
    EXPECT_EQ(ship.iX, 100);
    EXPECT_EQ(Enemy[1].iX, 100);
}

TEST_F(Formation, MoveToVectorDivesAtFortyFiveDegreesThenStraight)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    ship.iTargetX = ship.iX;  // the formation place holds still
    ship.iMode = 2;
    ship.iDiveX = 100;
    ship.iDiveY = 50;
    ship.iDiveTargetX = 150;
    ship.iDiveTargetY = 152;
    for (int i = 0; i < 50; i++)
        ship.MoveToVector();
    EXPECT_EQ(ship.iDiveX, 150);
    EXPECT_EQ(ship.iDiveY, 100);
    for (int i = 0; i < 52; i++)
        ship.MoveToVector();
    EXPECT_EQ(ship.iDiveX, 150);
    EXPECT_EQ(ship.iDiveY, 152);
    EXPECT_EQ(ship.iX, 100);
    EXPECT_EQ(ship.iMode, 2);
}

TEST_F(Formation, DiveGoalIsFixedWhereThePlayerWasAndTheShipComesBack)
{
    Player.bActive = true;
    CEnemySprite& ship = Ship(100, 50, 0);
    SeedForDive();
    UpdateWave();
    ASSERT_EQ(ship.iMode, 2);
    EXPECT_EQ(ship.iDiveTargetX, 150);
    EXPECT_EQ(ship.iDiveTargetY, 152);
    // The dive starts from the formation place reached this frame.
    EXPECT_EQ(ship.iDiveX, 101);
    EXPECT_EQ(ship.iDiveY, 50);

    Player.bActive = false;  // no more rolls; and the player moves away
    Player.iX = 10;
    int frames = 0;
    while (!(ship.iDiveX == 150 && ship.iDiveY == 152) && frames < 500) {
        UpdateWave();
        frames++;
        ASSERT_EQ(ship.iDiveTargetX, 150);
        ASSERT_EQ(ship.iDiveTargetY, 152);
    }
    // 49 steps on the diagonal, then 53 straight down.
    EXPECT_EQ(frames, 102);
    // Reaching the goal turns the ship back in the same frame.
    EXPECT_TRUE(ship.bReturning);
    EXPECT_EQ(ship.iMode, 2);

    // Returning, the goal is the formation place wherever it has gone.
    for (frames = 0; ship.iMode == 2 && frames < 2000; frames++) {
        UpdateWave();
        if (ship.iMode == 2) {
            EXPECT_EQ(ship.iDiveTargetX, ship.iX);
            EXPECT_EQ(ship.iDiveTargetY, ship.iY);
        }
    }
    EXPECT_EQ(ship.iMode, 1);
    EXPECT_LT(frames, 2000);
}

// A returning ship that catches its place by its own dive step rejoins with
// the mark still set; the mark goes when the formation passes that point again.
TEST_F(Formation, MarkedReturnStaysMarkedUntilThePathPassesTheRejoinPoint)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    ship.iMode = 2;
    ship.bReturning = true;
    ship.iDiveX = 101;
    ship.iDiveY = 51;
    UpdateWave();  // place moves to (101, 50), the dive steps onto it
    EXPECT_EQ(ship.iMode, 1);
    EXPECT_TRUE(ship.bReturning);
    EXPECT_EQ(ship.iDiveX, 101);
    EXPECT_EQ(ship.iDiveY, 50);

    // Out to 220 and back: the mark holds until the place is (101, 50) again.
    int frames = 1;
    while (ship.bReturning && frames < 1000) {
        UpdateWave();
        frames++;
        EXPECT_EQ(ship.iMode, 1);
        EXPECT_EQ(ship.iDiveX, 101) << "a marked ship's dive position stays where it rejoined";
    }
    EXPECT_EQ(ship.iX, 101);
    EXPECT_EQ(ship.iPathStep, 1);
    EXPECT_EQ(frames, 120 + 1 + 119);
}

TEST_F(Formation, ADiveStartedWhileMarkedGoesStraightBack)
{
    Player.bActive = true;
    CEnemySprite& ship = Ship(100, 50, 0);
    ship.iMode = 1;
    ship.bReturning = true;
    ship.iDiveX = 60;
    ship.iDiveY = 50;
    SeedForDive();
    UpdateWave();
    ASSERT_EQ(ship.iMode, 2);
    EXPECT_EQ(ship.iDiveTargetX, 150);  // the player, for now
    Player.bActive = false;
    UpdateWave();
    // The next step makes the formation place the goal: no dive at the player.
    EXPECT_EQ(ship.iDiveTargetX, ship.iX);
    EXPECT_EQ(ship.iDiveTargetY, ship.iY);
    EXPECT_EQ(ship.iDiveY, 50);
    EXPECT_EQ(ship.iMode, 1);
}

TEST_F(Formation, NoDiveStartsWhileThePlayerIsDestroyed)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    SeedForDive();
    for (int i = 0; i < 3000; i++)
        UpdateWave();
    EXPECT_EQ(ship.iMode, 1);
}

namespace {

struct Rhythm {
    int delay, burst, pause;
};

// The ticks at which CanFire says yes, calling it every millisecond.
std::vector<Uint32> ShotTimes(CEnemySprite& ship, Uint32 from, Uint32 until)
{
    std::vector<Uint32> times;
    for (Uint32 t = from; t < until; t++) {
        DriveClock(t);
        if (ship.CanFire())
            times.push_back(t);
    }
    return times;
}

}  // namespace

// Each of the ships' rhythms (which type has which: WaveSetUp's test).
TEST_F(Formation, BurstRhythms)
{
    const Rhythm rhythms[] = {
        {500, 4, 1000},
        {175, 14, 2000},
        {1000, 1, 5000},
        {1000, 1, 1000},
    };
    for (const Rhythm& r : rhythms) {
        SCOPED_TRACE(r.delay);
        CEnemySprite& ship = Ship(100, 50, 0);
        ship.iFireDelay = r.delay;
        ship.iBurstSize = r.burst;
        ship.iBurstPause = r.pause;
        const Uint32 start = 100000;
        // Shots more than the delay apart; the call after the last one's delay
        // ends the burst and the pause runs from that call.
        std::vector<Uint32> want;
        Uint32 t = start;
        for (int burst = 0; burst < 2; burst++) {
            for (int shot = 0; shot < r.burst; shot++) {
                want.push_back(t);
                t += r.delay + 1;
            }
            t += r.pause + r.delay + 1;
        }
        std::vector<Uint32> got = ShotTimes(ship, start, want.back() + 1);
        EXPECT_EQ(got, want);
    }
}

namespace {

struct FireCase {
    const char* name;
    int fireType;
    bool rollHits;    // the 1-in-25 roll of a straight shooter
    bool slotsBusy;   // every shot record already in flight
    bool shot;        // a new record is in flight afterwards
    int burstCount;   // CanFire counted a shot
};

int ActiveShots()
{
    int n = 0;
    for (const ShotRecord& shot : EnemyFire)
        n += shot.bActive;
    for (const CParticle& p : Particle)
        n += p.bActive;
    return n;
}

}  // namespace

// A diving ship fires from its dive position. It sits on its dive goal, so
// it does not move this frame and rolls no dice for a dive.
TEST_F(Formation, FiringByFireTypeRollAndFreeRecords)
{
    const FireCase cases[] = {
        {"straight", 0, true, false, true, 1},
        {"straight, roll missed: rhythm not consulted", 0, false, false, false, 0},
        {"straight, all 8 records busy: lost but counted", 0, true, true, false, 1},
        {"aimed", 1, true, false, true, 1},
        {"aimed, all 16 particles busy: lost but counted", 1, true, true, false, 1},
        {"never fires", 2, true, false, false, 0},
        {"never fires, any other value", 9, true, false, false, 0},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Player.bActive = true;
        CEnemySprite& ship = Ship(100, 50, 0);
        ship.iFireType = c.fireType;
        ship.iMode = 2;
        ship.iDiveX = ship.iDiveTargetX = 30;
        ship.iDiveY = ship.iDiveTargetY = 40;
        DriveClock(50000);
        for (ShotRecord& shot : EnemyFire)
            shot.bActive = c.slotsBusy;
        for (CParticle& p : Particle)
            p.bActive = c.slotsBusy;
        SeedForRoll(25, c.rollHits);
        int before = ActiveShots();
        UpdateWave();
        EXPECT_EQ(ActiveShots() - before, c.shot ? 1 : 0);
        EXPECT_EQ(ship.iBurstCount, c.burstCount);
    }
}

TEST_F(Formation, ShotsLeaveFromTheMiddleOfTheShip)
{
    Player.bActive = true;
    CEnemySprite& ship = Ship(100, 50, 0);
    ship.iMode = 2;
    ship.iDiveX = ship.iDiveTargetX = 30;
    ship.iDiveY = ship.iDiveTargetY = 40;
    ship.iWidth = 25;
    ship.iHeight = 17;
    DriveClock(50000);

    ship.iFireType = 1;
    UpdateWave();
    EXPECT_TRUE(Particle[0].bActive);
    EXPECT_EQ(Particle[0].iX, 30 + 12 - 4);
    EXPECT_EQ(Particle[0].iY, 40 + 8);
    EXPECT_EQ(Particle[0].iTargetX, 150 + 16);
    EXPECT_EQ(Particle[0].iTargetY, 224);

    ship.iFireType = 0;
    ship.iBurstCount = 0;
    ship.lLastFire = 0;
    ship.bReturning = false;  // still on its dive goal (30, 40)
    ship.iDiveTargetX = 30;
    ship.iDiveTargetY = 40;
    SeedForRoll(25, true);
    UpdateWave();
    ASSERT_TRUE(EnemyFire[0].bActive);
    EXPECT_EQ(EnemyFire[0].iX, 30 + 12);
    EXPECT_EQ(EnemyFire[0].iY, 40 + 17);
    EXPECT_EQ(EnemyFire[0].iDX, 0);
    EXPECT_EQ(EnemyFire[0].iDY, 3);
}

TEST_F(Formation, NothingIsFiredWhileThePlayerIsDestroyed)
{
    CEnemySprite& ship = Ship(100, 50, 0);
    ship.iFireType = 1;
    for (int i = 0; i < 200; i++) {
        AdvanceClock(17);
        UpdateWave();
    }
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(ship.iBurstCount, 0);
}
