// The enemies' straight shots and their aimed shots (particles).
#include "game/shots.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "shell/globals.h"

ShotRecord EnemyFire[ENEMY_SHOTS];
CParticle Particle[PARTICLES];

enum { ENEMY_SHOT_BOTTOM = 234, PARTICLE_STEPS_PER_FRAME = 2 };

// A line from start to target, walked one pixel at a time along the longer
// axis; a diagonal (equal distances) is walked along y.
void CParticle::Init(int startX, int startY, int targetX, int targetY)
{
    bActive = true;
    iX = startX;
    iY = startY;
    iTargetX = targetX;
    iTargetY = targetY;
    int dy = targetY - startY;
    iStepY = 1;
    if (dy < 0) {
        dy = -dy;
        iStepY = -1;
    }
    int dx = targetX - startX;
    iStepX = 1;
    if (dx < 0) {
        dx = -dx;
        iStepX = -1;
    }
    iDY2 = 2 * dy;
    iDX2 = 2 * dx;
    if (iDX2 > iDY2) {
        iXMajor = 1;
        iError = iDY2 - iDX2 / 2;
    } else {
        iXMajor = 0;
        iError = iDX2 - iDY2 / 2;
    }
}

// An error of exactly 0 already steps the minor axis. The step after the one
// that reaches the target only ends the flight.
void CParticle::UpdatePosition()
{
    if (!bActive)
        return;
    if (iXMajor) {
        if (iX == iTargetX) {
            bActive = false;
            return;
        }
        if (iError >= 0) {
            iY += iStepY;
            iError -= iDX2;
        }
        iX += iStepX;
        iError += iDY2;
    } else {
        if (iY == iTargetY) {
            bActive = false;
            return;
        }
        if (iError >= 0) {
            iX += iStepX;
            iError -= iDY2;
        }
        iY += iStepY;
        iError += iDX2;
    }
}

void InitParticles()
{
    for (CParticle& particle : Particle)
        particle.bActive = false;
}

// Shots reach only a living ship; with the shield up they vanish harmlessly.
static bool StrikesShip(const SDL_Rect& box)
{
    if (!Player.bActive || !Overlaps(box, ShipBox()))
        return false;
    if (!bShield)
        DestroyShip();
    return true;
}

void DrawEnemyWeapons()
{
    for (ShotRecord& shot : EnemyFire) {
        if (!shot.bActive)
            continue;
        shot.iY += shot.iDY;
        if (StrikesShip(MakeRect(shot.iX, shot.iY, SHOT_WIDTH, SHOT_HEIGHT)))
            shot.bActive = false;
        else if (shot.iY > ENEMY_SHOT_BOTTOM)
            shot.bActive = false;
        else
            FillRect(screen, shot.iX, shot.iY, SHOT_WIDTH, SHOT_HEIGHT, 0, 255, 0);
    }
}

void DrawParticles()
{
    for (const CParticle& particle : Particle) {
        if (particle.bActive)
            drawSprite(EffectsSurface[particle.iImage], screen, 0, 0, particle.iX, particle.iY, ENEMY_SHOT_SIZE,
                       ENEMY_SHOT_SIZE);
    }
}

// The ship test runs even when the walk has just ended, so a particle that
// stops inside the ship still hits it.
void UpdateParticles()
{
    for (CParticle& particle : Particle) {
        if (!particle.bActive)
            continue;
        for (int step = 0; step < PARTICLE_STEPS_PER_FRAME; step++)
            particle.UpdatePosition();
        const SDL_Surface* image = EffectsSurface[particle.iImage];
        if (StrikesShip(MakeRect(particle.iX, particle.iY, image->w, image->h)))
            particle.bActive = false;
    }
}
