// A small playfield for the ship, shot, power-up and explosion tests: an
// off-screen 320x240 surface in place of the display, and plain-coloured
// images in the tables so that every drawn image can be told by its colour.
// The game state these subjects touch is reset around each test.
#ifndef ZX_TESTS_GAME_PLAYER_FIXTURE_H
#define ZX_TESTS_GAME_PLAYER_FIXTURE_H

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "assets/images.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"

// Raw 5-6-5 values of what the weapons draw.
const Uint16 RED_565 = 0xF800;
const Uint16 GREEN_565 = 0x07E0;

// Colours of the test images: each slot its own.
inline Uint16 ShipColour() { return 0x3000; }
inline Uint16 EffectColour(int slot) { return static_cast<Uint16>(0x1000 + slot); }
inline Uint16 PowerUpColour(int kind) { return static_cast<Uint16>(0x2000 + kind); }

// The test ship is smaller than 32 pixels, so its loss starts one explosion.
const int TEST_SHIP_WIDTH = 24;
const int TEST_SHIP_HEIGHT = 20;
const Uint32 TEST_START_TICK = 100000;

class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedScreen = screen;
        screen = MakeImage(SCREEN_WIDTH, SCREEN_HEIGHT, 0);
        for (int i = 0; i < SHIP_IMAGES; i++) {
            savedShips[i] = ShipsSurface[i];
            ShipsSurface[i] = nullptr;
        }
        ShipsSurface[PLAYER_SHIP_IMAGE] = MakeImage(TEST_SHIP_WIDTH, TEST_SHIP_HEIGHT, ShipColour());
        for (int i = 0; i < EFFECT_IMAGES; i++) {
            savedEffects[i] = EffectsSurface[i];
            EffectsSurface[i] = MakeImage(EffectWidth(i), EffectHeight(i), EffectColour(i));
        }
        for (int i = 0; i < POWERUP_IMAGES; i++) {
            savedPowerUps[i] = PowerUpSurface[i];
            PowerUpSurface[i] = MakeImage(POWERUP_SIZE, POWERUP_SIZE, PowerUpColour(i));
        }
        InitImageIndices();
        ResetGame();
    }

    void TearDown() override
    {
        SDL_FreeSurface(screen);
        screen = savedScreen;
        SDL_FreeSurface(ShipsSurface[PLAYER_SHIP_IMAGE]);
        for (int i = 0; i < SHIP_IMAGES; i++)
            ShipsSurface[i] = savedShips[i];
        for (int i = 0; i < EFFECT_IMAGES; i++) {
            SDL_FreeSurface(EffectsSurface[i]);
            EffectsSurface[i] = savedEffects[i];
        }
        for (int i = 0; i < POWERUP_IMAGES; i++) {
            SDL_FreeSurface(PowerUpSurface[i]);
            PowerUpSurface[i] = savedPowerUps[i];
        }
        UseRealClock();
    }

public:
    // The state of a fresh game with an empty wave, at TEST_START_TICK.
    static void ResetGame()
    {
        DriveClock(TEST_START_TICK);
        ResetControlsGlobals();
        ResetPlayerGlobals();
        ResetExplosionGlobals();
        ResetLevelGlobals();
        PlayerInit();
        InitParticles();
        InitPowerUps();
        Waves[0].iEnemyCount = 0;
    }

    // Enemy k of the wave, alive in formation at (x, y); the wave grows to hold it.
    static CEnemySprite& PlaceEnemy(int k, int x, int y, int width, int height, int health, int type = 1)
    {
        CEnemySprite& enemy = Enemy[k];
        enemy = CEnemySprite();
        enemy.iType = type;
        enemy.iX = x;
        enemy.iY = y;
        enemy.iWidth = width;
        enemy.iHeight = height;
        enemy.iHealth = health;
        enemy.iMode = 1;
        enemy.bActive = true;
        if (Waves[0].iEnemyCount < k + 1)
            Waves[0].iEnemyCount = k + 1;
        return enemy;
    }

    static void ClearScreen() { SDL_FillRect(screen, nullptr, 0); }

    static Uint16 Pixel(int x, int y)
    {
        return static_cast<const Uint16*>(screen->pixels)[y * screen->pitch / 2 + x];
    }

    // How many pixels of the screen hold `colour`.
    static int CountPixels(Uint16 colour)
    {
        int count = 0;
        for (int y = 0; y < screen->h; y++) {
            for (int x = 0; x < screen->w; x++)
                count += Pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    static int ActiveExplosions()
    {
        int count = 0;
        for (const ExplosionRecord& explosion : Explode)
            count += explosion.bActive ? 1 : 0;
        return count;
    }

private:
    static SDL_Surface* MakeImage(int width, int height, Uint16 colour)
    {
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(image, nullptr, colour);
        return image;
    }
    // Every effect at its slot's size, except that the shield bubbles are
    // icon-sized and the aimed shot is 10x10, larger than the ENEMY_SHOT_SIZE
    // square drawn of it, as its box is the image.
    static bool IsMissile(int slot) { return slot < MISSILE_FIRST_IMAGE + MISSILE_FRAMES; }
    static bool IsExplosion(int slot)
    {
        return slot >= EXPLOSION_FIRST_IMAGE && slot < EXPLOSION_FIRST_IMAGE + EXPLOSION_FRAMES;
    }
    static int EffectWidth(int slot)
    {
        if (IsMissile(slot))
            return MISSILE_WIDTH;
        if (IsExplosion(slot))
            return EXPLOSION_WIDTH;
        return slot == ENEMY_SHOT_IMAGE ? 10 : ICON_SIZE;
    }
    static int EffectHeight(int slot)
    {
        if (IsMissile(slot))
            return MISSILE_HEIGHT;
        if (IsExplosion(slot))
            return EXPLOSION_HEIGHT;
        return slot == ENEMY_SHOT_IMAGE ? 10 : ICON_SIZE;
    }

    SDL_Surface* savedScreen = nullptr;
    SDL_Surface* savedShips[SHIP_IMAGES] = {};
    SDL_Surface* savedEffects[EFFECT_IMAGES] = {};
    SDL_Surface* savedPowerUps[POWERUP_IMAGES] = {};
};

#endif
