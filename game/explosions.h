// Explosions from a pool of 17, and the player's lives.
#ifndef ZX_GAME_EXPLOSIONS_H
#define ZX_GAME_EXPLOSIONS_H

#include <SDL/SDL.h>

enum { EXPLOSIONS = 17 };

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

void NewExplosion(int x, int y, int width);
void DrawExplosions();
void InitExplosions();
void LoseLife();

#endif
