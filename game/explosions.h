// Explosions from a pool of 17, and the player's lives.
#ifndef ZX_GAME_EXPLOSIONS_H
#define ZX_GAME_EXPLOSIONS_H

#include <SDL/SDL.h>

enum { EXPLOSIONS = 17, START_LIVES = 3 };

struct ExplosionRecord {
    int iX;
    int iY;
    int iFrame;
    Uint32 lLastFrame;
    bool bActive;
};

extern ExplosionRecord Explode[EXPLOSIONS];
extern int iLives;
extern bool bDied;
extern Uint32 lLastDied;

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetExplosionGlobals();

void NewExplosion(int x, int y, int width);
void DrawExplosions();
void InitExplosions();
void LoseLife();

#endif
