// The player's ship, its lasers and missile, the shield and the score, and
// the rectangle overlap on which every collision rests.
#ifndef ZX_GAME_PLAYER_H
#define ZX_GAME_PLAYER_H

#include <SDL/SDL.h>

class CPlayerSprite {
public:
    int iImage;
    int iX;
    int iY;
    int iSpeed;
    bool bActive;
    bool bMissiles;
    bool bDoubleLaser;
    bool bSpreadLaser;
    int iSpeedLevel;
    int iShieldLevel;
    int iFireRateLevel;
    int iMissiles;
    bool bLeftGun;

    void Init();
    void IncX();
    void DecX();
};

// The row the ship flies on.
enum { SHIP_ROW = 216 };

// A SHOT_WIDTH x SHOT_HEIGHT laser shot; the enemies' straight shots use the
// same record.
enum { SHOT_WIDTH = 1, SHOT_HEIGHT = 5 };
struct ShotRecord {
    int iX;
    int iY;
    int iDX;
    int iDY;
    bool bActive;
};

struct MissileRecord {
    int iImage;  // slot of its first frame: MISSILE_FIRST_IMAGE, the zero it starts with
    int iX;
    int iY;
    int iFrame;
    Uint32 lLastFrame;
    bool bActive;
};

enum { PLAYER_LASERS = 9 };

// The weapons and shield a new ship starts with, in milliseconds.
enum { START_FIRE_DELAY = 300, START_SHIELD_LENGTH = 3000, START_SHIELD_RECHARGE = 10000 };

extern CPlayerSprite Player;
extern MissileRecord PlayerMissile;
extern ShotRecord PlayerLaser[PLAYER_LASERS];
extern Sint32 lScore;
extern Uint32 lFire;
extern int iPlayerFireDelay;
extern bool bShield;
extern bool bShieldReady;
extern Uint32 lShield;
extern int iShieldLength;
extern int iShieldRechargeDelay;

// Writes the overlap of a and b into result (all zero when there is none).
int IntersectRect(SDL_Rect* result, const SDL_Rect* a, const SDL_Rect* b);
// True when the boxes share at least one pixel, by IntersectRect's result.
bool Overlaps(const SDL_Rect& a, const SDL_Rect& b);
// The ship's collision box: its position and the size of its image.
SDL_Rect ShipBox();
// The ship is destroyed: it goes inactive, a life is lost, sound 2 plays.
void DestroyShip();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests). `Player` itself is set up by
// CPlayerSprite::Init.
void ResetPlayerGlobals();

void PlayerInit();
void WeaponsInit();
void FirePlayerLaser();
void FirePlayerMissile();
void SteerMissile(bool left, bool right);
void DrawPlayerWeapons();
// The shield's expiry, recharge and raise for a frame that began at `now`.
void ShieldStep(Uint32 now);

#endif
