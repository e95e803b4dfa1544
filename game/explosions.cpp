// Explosions from a fixed pool, and the player's lives.
#include "game/explosions.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "game/player.h"
#include "shell/globals.h"
#include "shell/platform.h"

ExplosionRecord Explode[EXPLOSIONS];
int iLives = START_LIVES;
bool bDied = false;
Uint32 lLastDied = 0;

enum { EXPLOSION_FRAME_MS = 50 };
// Left edges relative to the object's centre: one in the middle, and for a
// large object one to either side, overlapping the middle one by 12 pixels.
enum { CENTRE_OFFSET = -16, LEFT_OFFSET = -36, RIGHT_OFFSET = 4, LARGE_OBJECT = 32 };

void ResetExplosionGlobals()
{
    for (ExplosionRecord& explosion : Explode)
        explosion = ExplosionRecord{};
    iLives = START_LIVES;
    bDied = false;
    lLastDied = 0;
}

// The first idle record from `from` on, or -1.
static int FreeExplosion(int from)
{
    for (int i = from; i < EXPLOSIONS; i++) {
        if (!Explode[i].bActive)
            return i;
    }
    return -1;
}

// lLastFrame keeps whatever it was, so a long-idle record shows its first
// frame for a single game frame.
static void StartExplosion(int slot, int x, int y)
{
    Explode[slot].iX = x;
    Explode[slot].iY = y;
    Explode[slot].iFrame = 0;
    Explode[slot].bActive = true;
}

// When the pool runs out part way, the rest of a burst is dropped.
void NewExplosion(int x, int y, int width)
{
    int centre = x + width / 2;
    int slot = FreeExplosion(0);
    if (slot < 0)
        return;
    StartExplosion(slot, centre + CENTRE_OFFSET, y);
    if (width <= LARGE_OBJECT)
        return;
    slot = FreeExplosion(slot);
    if (slot < 0)
        return;
    StartExplosion(slot, centre + LEFT_OFFSET, y);
    slot = FreeExplosion(slot);
    if (slot < 0)
        return;
    StartExplosion(slot, centre + RIGHT_OFFSET, y);
}

void DrawExplosions()
{
    Uint32 now = GetTicks();
    for (ExplosionRecord& explosion : Explode) {
        if (!explosion.bActive)
            continue;
        drawSprite(EffectsSurface[EXPLOSION_FIRST_IMAGE + explosion.iFrame], screen, 0, 0, explosion.iX, explosion.iY,
                   EXPLOSION_WIDTH, EXPLOSION_HEIGHT);
        if (now > explosion.lLastFrame + EXPLOSION_FRAME_MS) {
            explosion.lLastFrame = now;
            explosion.iFrame++;
            if (explosion.iFrame == EXPLOSION_FRAMES)
                explosion.bActive = false;
        }
    }
}

void InitExplosions()
{
    for (ExplosionRecord& explosion : Explode)
        explosion.bActive = false;
}

void LoseLife()
{
    iLives--;
    NewExplosion(Player.iX, Player.iY, ShipsSurface[PLAYER_SHIP_IMAGE]->w);
    bDied = true;
    lLastDied = GetTicks();
    if (iLives < 0)
        iLives = 0;
}
