// The enemies' shots: the particles' line walk, their flight and hits, and
// the straight shots that drop onto the ship.
#include <cstdlib>
#include <vector>

#include "tests/game/player_fixture.h"

namespace {

// ---- The line walk ----

struct Point {
    int x, y;
};

struct WalkCase {
    const char* name;
    Point start;
    Point target;
    int xMajor;
    std::vector<Point> steps;  // positions after each step, until the target
};

// Worked by hand from the walk's rule; an error of exactly 0 steps the minor axis.
const WalkCase WALK_CASES[] = {
    {"steep, error 0 at the start", {0, 0}, {2, 4}, 0, {{1, 1}, {1, 2}, {2, 3}, {2, 4}}},
    {"flat", {0, 0}, {4, 1}, 1, {{1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    {"flat, up and to the left", {10, 3}, {6, 1}, 1, {{9, 2}, {8, 2}, {7, 1}, {6, 1}}},
    {"diagonal walks along y", {5, 5}, {2, 2}, 0, {{4, 4}, {3, 3}, {2, 2}}},
    {"straight down", {3, 0}, {3, 3}, 0, {{3, 1}, {3, 2}, {3, 3}}},
    {"on the spot", {7, 7}, {7, 7}, 0, {}},
};

TEST(LineWalkTest, StepsAndEndsAsWorkedByHand)
{
    for (const WalkCase& c : WALK_CASES) {
        SCOPED_TRACE(c.name);
        CParticle particle;
        particle.Init(c.start.x, c.start.y, c.target.x, c.target.y);
        EXPECT_EQ(particle.iXMajor, c.xMajor);
        for (size_t i = 0; i < c.steps.size(); i++) {
            particle.UpdatePosition();
            ASSERT_TRUE(particle.bActive) << "step " << i;
            EXPECT_EQ(particle.iX, c.steps[i].x) << "step " << i;
            EXPECT_EQ(particle.iY, c.steps[i].y) << "step " << i;
        }
        particle.UpdatePosition();  // on the target: this step only ends the flight
        EXPECT_FALSE(particle.bActive);
        EXPECT_EQ(particle.iX, c.target.x);
        EXPECT_EQ(particle.iY, c.target.y);
        particle.UpdatePosition();
        EXPECT_EQ(particle.iX, c.target.x);
    }
}

TEST(LineWalkTest, InitKeepsDoubledDistancesAndDirections)
{
    CParticle particle;
    particle.Init(10, 20, 7, 28);
    EXPECT_TRUE(particle.bActive);
    EXPECT_EQ(particle.iDX2, 6);
    EXPECT_EQ(particle.iDY2, 16);
    EXPECT_EQ(particle.iStepX, -1);
    EXPECT_EQ(particle.iStepY, 1);
    EXPECT_EQ(particle.iXMajor, 0);
    EXPECT_EQ(particle.iError, 6 - 8);
    EXPECT_EQ(particle.iTargetX, 7);
    EXPECT_EQ(particle.iTargetY, 28);
}

// Every line: one pixel along the major axis per step, at most one along the
// other, on the target after the major distance, and ended by the next step.
TEST(LineWalkTest, EveryLineReachesItsTarget)
{
    for (int dx = -12; dx <= 12; dx++) {
        for (int dy = -12; dy <= 12; dy++) {
            SCOPED_TRACE(testing::Message() << "to (" << dx << ", " << dy << ")");
            CParticle particle;
            particle.Init(50, 60, 50 + dx, 60 + dy);
            int major = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
            for (int step = 0; step < major; step++) {
                int x = particle.iX, y = particle.iY;
                particle.UpdatePosition();
                ASSERT_TRUE(particle.bActive);
                int movedX = std::abs(particle.iX - x), movedY = std::abs(particle.iY - y);
                ASSERT_EQ(particle.iXMajor ? movedX : movedY, 1);
                ASSERT_LE(particle.iXMajor ? movedY : movedX, 1);
            }
            ASSERT_EQ(particle.iX, 50 + dx);
            ASSERT_EQ(particle.iY, 60 + dy);
            particle.UpdatePosition();
            ASSERT_FALSE(particle.bActive);
        }
    }
}

// ---- Particles in the game ----

using ShotsTest = PlayfieldTest;

TEST_F(ShotsTest, ParticleFliesTwoStepsAFrameAndEndsOnItsTarget)
{
    // 10 right and 40 down, well away from the ship.
    Particle[3].Init(100, 20, 110, 60);
    CParticle reference;
    reference.Init(100, 20, 110, 60);
    for (int frame = 1; frame <= 20; frame++) {
        UpdateParticles();
        reference.UpdatePosition();
        reference.UpdatePosition();
        ASSERT_TRUE(Particle[3].bActive);
        EXPECT_EQ(Particle[3].iY, 20 + 2 * frame);
        EXPECT_EQ(Particle[3].iX, reference.iX);
    }
    EXPECT_EQ(Particle[3].iX, 110);
    EXPECT_EQ(Particle[3].iY, 60);

    DrawParticles();  // drawn on the target once more
    EXPECT_EQ(Pixel(110, 60), EffectColour(11));
    EXPECT_EQ(Pixel(117, 67), EffectColour(11));
    EXPECT_EQ(CountPixels(EffectColour(11)), 64);

    UpdateParticles();
    EXPECT_FALSE(Particle[3].bActive);
    ClearScreen();
    DrawParticles();
    EXPECT_EQ(CountPixels(EffectColour(11)), 0);
}

TEST_F(ShotsTest, ParticleEndingInsideTheShipStillHitsIt)
{
    Particle[0].Init(140, 220, 140, 220);  // ends on its first step, unmoved
    UpdateParticles();
    EXPECT_FALSE(Particle[0].bActive);
    EXPECT_FALSE(Player.bActive);
    EXPECT_EQ(iLives, 2);
    EXPECT_TRUE(bDied);
}

TEST_F(ShotsTest, ParticleBoxIsItsWholeImage)
{
    // Drawn 8x8, but the 10x10 image at x 126 reaches x 135, the ship's left column.
    Particle[0].Init(125, 230, 125, 100);
    Particle[1].Init(126, 230, 126, 100);
    UpdateParticles();
    EXPECT_TRUE(Particle[0].bActive);
    EXPECT_FALSE(Particle[1].bActive);
    EXPECT_FALSE(Player.bActive);
}

TEST_F(ShotsTest, ParticleVanishesOnTheShieldAndPassesTheWreck)
{
    bShield = true;
    Particle[0].Init(140, 210, 140, 239);
    UpdateParticles();
    EXPECT_FALSE(Particle[0].bActive);
    EXPECT_TRUE(Player.bActive);

    bShield = false;
    Player.bActive = false;
    Particle[0].Init(140, 210, 140, 239);
    UpdateParticles();
    EXPECT_TRUE(Particle[0].bActive);
    EXPECT_EQ(Particle[0].iY, 212);
    EXPECT_EQ(iLives, 3);
}

TEST_F(ShotsTest, InitParticlesGroundsThemAll)
{
    for (CParticle& particle : Particle)
        particle.Init(0, 0, 50, 50);
    InitParticles();
    for (const CParticle& particle : Particle)
        EXPECT_FALSE(particle.bActive);
}

// ---- Straight shots ----

TEST_F(ShotsTest, EnemyShotIsDrawnDownToRow234AndRemovedPastIt)
{
    EnemyFire[2] = {50, 228, 7, 3, true};
    DrawEnemyWeapons();
    EXPECT_EQ(EnemyFire[2].iY, 231);
    EXPECT_EQ(EnemyFire[2].iX, 50);  // the x step is never applied
    EXPECT_EQ(Pixel(50, 231), GREEN_565);
    EXPECT_EQ(CountPixels(GREEN_565), 5);

    ClearScreen();
    DrawEnemyWeapons();
    EXPECT_TRUE(EnemyFire[2].bActive);
    EXPECT_EQ(Pixel(50, 238), GREEN_565);

    ClearScreen();
    DrawEnemyWeapons();
    EXPECT_FALSE(EnemyFire[2].bActive);
    EXPECT_EQ(CountPixels(GREEN_565), 0);
}

TEST_F(ShotsTest, EnemyShotMovesThenStrikesTheShip)
{
    EnemyFire[0] = {140, 208, 0, 3, true};
    DrawEnemyWeapons();  // 211..215: just above the ship
    EXPECT_TRUE(EnemyFire[0].bActive);
    EXPECT_TRUE(Player.bActive);

    ClearScreen();
    DrawEnemyWeapons();
    EXPECT_FALSE(EnemyFire[0].bActive);
    EXPECT_FALSE(Player.bActive);
    EXPECT_EQ(iLives, 2);
    EXPECT_EQ(CountPixels(GREEN_565), 0);
    ASSERT_EQ(ActiveExplosions(), 1);
    EXPECT_EQ(Explode[0].iX, 135 + TEST_SHIP_WIDTH / 2 - 16);
}

TEST_F(ShotsTest, TwoShotsInOneFrameTakeOneLife)
{
    EnemyFire[0] = {140, 213, 0, 3, true};
    EnemyFire[1] = {150, 213, 0, 3, true};
    DrawEnemyWeapons();
    EXPECT_EQ(iLives, 2);
    EXPECT_FALSE(EnemyFire[0].bActive);
    EXPECT_TRUE(EnemyFire[1].bActive);  // the wreck no longer stops shots
    EXPECT_EQ(Pixel(150, 216), GREEN_565);
}

TEST_F(ShotsTest, EnemyShotVanishesOnTheShield)
{
    bShield = true;
    EnemyFire[0] = {140, 213, 0, 3, true};
    DrawEnemyWeapons();
    EXPECT_FALSE(EnemyFire[0].bActive);
    EXPECT_TRUE(Player.bActive);
    EXPECT_EQ(iLives, 3);
    EXPECT_EQ(CountPixels(GREEN_565), 0);
}

}  // namespace
