// Power-ups: one record per kind, dropped by some kills, falling slowly and
// upgrading the ship when it touches one.
#include "game/powerups.h"

#include <cstdlib>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/level.h"
#include "game/player.h"
#include "shell/globals.h"

// Each record draws the picture of its own kind: kind k is slot k of PowerUpSurface.
PowerUpRecord PowerUp[POWERUP_KINDS] = {{0, 0, 0, 0, 0, false}, {1, 0, 0, 0, 0, false}, {2, 0, 0, 0, 0, false},
                                        {3, 0, 0, 0, 0, false}, {4, 0, 0, 0, 0, false}, {5, 0, 0, 0, 0, false}};

enum { POWERUP_BOTTOM = 224, DROP_CHANCE = 5, DROP_OFFSET = 4 };
enum { FASTEST_FIRE_DELAY = 150, FIRE_DELAY_STEP = 50 };
enum { LONGEST_SHIELD = 5000, SHIELD_LENGTH_STEP = 500, SHIELD_RECHARGE_STEP = 300, QUICKEST_RECHARGE = 8800 };
enum { FASTEST_SPEED = 6, MISSILES_PER_PICKUP = 5 };

void InitPowerUps()
{
    for (PowerUpRecord& powerUp : PowerUp)
        powerUp.bActive = false;
}

// One kill in five draws a kind; if that kind is already falling, nothing drops.
void DropPowerUp(int enemy)
{
    if (rand() % DROP_CHANCE != 1)
        return;
    PowerUpRecord& powerUp = PowerUp[rand() % POWERUP_KINDS];
    if (powerUp.bActive)
        return;
    powerUp.iX = Enemy[enemy].CurrentX() + DROP_OFFSET;
    powerUp.iY = Enemy[enemy].CurrentY() + DROP_OFFSET;
    powerUp.iDX = 0;
    powerUp.iDY = 1;
    powerUp.bActive = true;
}

// Each kind levels up until its limit; only missiles keep adding.
void ApplyPowerUp(int kind)
{
    switch (kind) {
    case POWERUP_FIRE_RATE:
        if (iPlayerFireDelay > FASTEST_FIRE_DELAY)
            Player.iFireRateLevel++;
        iPlayerFireDelay -= FIRE_DELAY_STEP;
        if (iPlayerFireDelay < FASTEST_FIRE_DELAY)
            iPlayerFireDelay = FASTEST_FIRE_DELAY;
        break;
    case POWERUP_SHIELD:
        if (iShieldLength < LONGEST_SHIELD)
            Player.iShieldLevel++;
        iShieldLength += SHIELD_LENGTH_STEP;
        iShieldRechargeDelay -= SHIELD_RECHARGE_STEP;
        if (iShieldLength > LONGEST_SHIELD) {
            iShieldLength = LONGEST_SHIELD;
            iShieldRechargeDelay = QUICKEST_RECHARGE;
        }
        break;
    case POWERUP_SPREAD:
        Player.bSpreadLaser = true;
        Player.bDoubleLaser = false;
        break;
    case POWERUP_MISSILES:
        Player.bMissiles = true;
        Player.iMissiles += MISSILES_PER_PICKUP;
        break;
    case POWERUP_DOUBLE:
        Player.bDoubleLaser = true;
        Player.bSpreadLaser = false;
        break;
    case POWERUP_SPEED:
        if (Player.iSpeed < FASTEST_SPEED)
            Player.iSpeedLevel++;
        Player.iSpeed++;
        if (Player.iSpeed > FASTEST_SPEED)
            Player.iSpeed = FASTEST_SPEED;
        break;
    }
}

// A wrecked ship collects nothing; the power-ups fall past it.
void UpdatePowerUps()
{
    for (int kind = 0; kind < POWERUP_KINDS; kind++) {
        PowerUpRecord& powerUp = PowerUp[kind];
        if (!powerUp.bActive)
            continue;
        if (Player.bActive && Overlaps(MakeRect(powerUp.iX, powerUp.iY, POWERUP_SIZE, POWERUP_SIZE), ShipBox())) {
            ApplyPowerUp(kind);
            powerUp.bActive = false;
            continue;
        }
        powerUp.iY += 1;
        if (powerUp.iY > POWERUP_BOTTOM)
            powerUp.bActive = false;
    }
}

void DrawPowerUps()
{
    for (const PowerUpRecord& powerUp : PowerUp) {
        if (powerUp.bActive)
            drawSprite(PowerUpSurface[powerUp.iImage], screen, 0, 0, powerUp.iX, powerUp.iY, POWERUP_SIZE,
                       POWERUP_SIZE);
    }
}
