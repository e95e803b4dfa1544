// The enemies' flight along their closed paths, their dives at the player,
// their burst rhythm and their drawing.
#include "game/formation.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "game/level.h"
#include "game/player.h"
#include "game/shots.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/sound.h"

#include <cstdlib>

// Four paths of eight legs; every path adds up to nothing, so a ship comes
// back to its starting point after each pass.
const int VECTOR_X[32] = {
    120, -120, 120, -120, 120, -120, 120, -120,
    120, 0, -120, 0, 120, 0, -120, 0,
    120, 0, -120, 0, 120, 0, -120, 0,
    -120, 0, 120, 0, -120, 0, 120, 0,
};
const int VECTOR_Y[32] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 72, 0, -72, 0, 72, 0, -72,
    0, 72, 0, -72, 0, 72, 0, -72,
    0, -72, 0, 72, 0, -72, 0, 72,
};

enum { DIVE_CHANCE = 1000, STRAIGHT_SHOT_CHANCE = 25, DIVE_ABOVE_PLAYER = 64 };
enum { AIM_ROW = 224, AIM_OFFSET_X = 16, STRAIGHT_SHOT_SPEED = 3 };

// One pixel from `value` towards `target`.
static int StepTowards(int value, int target)
{
    if (value < target)
        return value + 1;
    if (value > target)
        return value - 1;
    return value;
}

void CEnemySprite::MoveToVector()
{
    iX = StepTowards(iX, iTargetX);
    iY = StepTowards(iY, iTargetY);
    if (bReturning) {
        // Flying back: the goal is the place in the formation, wherever it is now.
        iDiveTargetX = iX;
        iDiveTargetY = iY;
        if (iDiveX == iX && iDiveY == iY) {
            bReturning = false;
            iMode = 1;
        }
    }
    if (iMode == 2) {
        iDiveX = StepTowards(iDiveX, iDiveTargetX);
        iDiveY = StepTowards(iDiveY, iDiveTargetY);
    }
}

bool CEnemySprite::CanFire()
{
    Uint32 now = GetTicks();
    if (now <= lLastFire + static_cast<Uint32>(iFireDelay))
        return false;
    if (iBurstCount < iBurstSize) {
        iBurstCount++;
        lLastFire = now;
        return true;
    }
    // The burst is over: the next one waits out the pause as well.
    iBurstCount = 0;
    lLastFire = now + static_cast<Uint32>(iBurstPause);
    return false;
}

// A finished leg costs the frame: the next leg is chosen and nothing moves.
static void FollowPath(CEnemySprite& enemy)
{
    if (enemy.iX != enemy.iTargetX || enemy.iY != enemy.iTargetY) {
        enemy.MoveToVector();
        return;
    }
    enemy.iPathStep = (enemy.iPathStep + 1) % PATH_LEGS;
    int leg = enemy.iPath * PATH_LEGS + enemy.iPathStep;
    enemy.iTargetX = enemy.iX + VECTOR_X[leg];
    enemy.iTargetY = enemy.iY + VECTOR_Y[leg];
}

static void Dive(CEnemySprite& enemy)
{
    if (enemy.iMode == 2 && enemy.iDiveX == enemy.iDiveTargetX && enemy.iDiveY == enemy.iDiveTargetY) {
        // At the goal: turn back, or, already back, rejoin (still marked).
        if (enemy.bReturning)
            enemy.iMode = 1;
        else
            enemy.bReturning = true;
    }
    if (enemy.iMode != 2 && Player.bActive && rand() % DIVE_CHANCE == 1) {
        // The goal is fixed now; the dive does not follow the player.
        enemy.iDiveX = enemy.iX;
        enemy.iDiveY = enemy.iY;
        enemy.iDiveTargetX = Player.iX;
        enemy.iDiveTargetY = Player.iY - DIVE_ABOVE_PLAYER;
        enemy.iMode = 2;
    }
}

static void FireStraightShot(const CEnemySprite& enemy, int x, int y)
{
    for (ShotRecord& shot : EnemyFire) {
        if (shot.bActive)
            continue;
        shot.iDX = 0;
        shot.iDY = STRAIGHT_SHOT_SPEED;
        shot.iX = x + enemy.iWidth / 2;
        shot.iY = y + enemy.iHeight;
        PlaySound(SOUND_ENEMY_LASER, shot.iX);
        shot.bActive = true;
        return;
    }
}

static void FireAimedShot(const CEnemySprite& enemy, int x, int y)
{
    for (CParticle& particle : Particle) {
        if (particle.bActive)
            continue;
        particle.Init(x + enemy.iWidth / 2 - 4, y + enemy.iHeight / 2, Player.iX + AIM_OFFSET_X, AIM_ROW);
        PlaySound(SOUND_AIMED_SHOT, particle.iX);
        return;
    }
}

// A shot allowed by the rhythm but without a free record is lost.
static void Fire(CEnemySprite& enemy)
{
    int x = enemy.CurrentX();
    int y = enemy.CurrentY();
    if (enemy.iFireType == 0) {
        if (rand() % STRAIGHT_SHOT_CHANCE == 1 && enemy.CanFire())
            FireStraightShot(enemy, x, y);
    } else if (enemy.iFireType == 1) {
        if (enemy.CanFire())
            FireAimedShot(enemy, x, y);
    }
}

void UpdateWave()
{
    int count = WaveEnemyCount();
    for (int i = 0; i < count; i++) {
        CEnemySprite& enemy = Enemy[i];
        if (!enemy.bActive)
            continue;
        FollowPath(enemy);
        Dive(enemy);
        // With the player's ship destroyed the ships only fly.
        if (!Player.bActive)
            continue;
        Fire(enemy);
    }
}

void DrawWave()
{
    int count = WaveEnemyCount();
    for (int i = 0; i < count; i++) {
        const CEnemySprite& enemy = Enemy[i];
        if (!enemy.bActive)
            continue;
        int x = enemy.CurrentX();
        int y = enemy.CurrentY();
        drawSprite(ShipsSurface[enemy.iType], screen, 0, 0, x, y, enemy.iWidth, enemy.iHeight);
        int barWidth = enemy.iHealth / 2;
        FillRect(screen, x + enemy.iWidth / 2 - barWidth / 2, y - 3, barWidth, 1, 196, 0, 0);
    }
}
