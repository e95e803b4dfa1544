// The enemies' straight shots and their aimed shots (particles), which fly
// along an integer line walk towards where the ship was.
#ifndef ZX_GAME_SHOTS_H
#define ZX_GAME_SHOTS_H

#include "game/player.h"

class CParticle {
public:
    int iImage;
    int iX;
    int iY;
    int iDX2;
    int iDY2;
    int iTargetX;
    int iTargetY;
    int iStepX;
    int iStepY;
    bool bActive;
    int iXMajor;
    int iError;

    void Init(int startX, int startY, int targetX, int targetY);
    void UpdatePosition();
};

enum { ENEMY_SHOTS = 8, PARTICLES = 16 };

extern ShotRecord EnemyFire[ENEMY_SHOTS];
extern CParticle Particle[PARTICLES];

void InitParticles();
void DrawEnemyWeapons();
void DrawParticles();
void UpdateParticles();

#endif
