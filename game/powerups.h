// Power-ups: dropped by some kills, they fall and upgrade the ship on touch.
#ifndef ZX_GAME_POWERUPS_H
#define ZX_GAME_POWERUPS_H

enum { POWERUP_KINDS = 6 };
enum { POWERUP_FIRE_RATE, POWERUP_SHIELD, POWERUP_SPREAD, POWERUP_MISSILES, POWERUP_DOUBLE, POWERUP_SPEED };

struct PowerUpRecord {
    int iImage;
    int iX;
    int iY;
    int iDX;
    int iDY;
    bool bActive;
};

extern PowerUpRecord PowerUp[POWERUP_KINDS];  // one record per kind

void InitPowerUps();
void DropPowerUp(int enemy);
void UpdatePowerUps();
void DrawPowerUps();
// What collecting a power-up of `kind` does to the ship.
void ApplyPowerUp(int kind);

#endif
