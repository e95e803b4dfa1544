#include "bench/busy_game.h"

#include "assets/image_slots.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "game/shots.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <cstdlib>

static int iBusyFrames = 0;

void LoadBusyWave()
{
    WaveRecord& wave = Waves[0];
    wave.iEnemyCount = MAX_ENEMIES;
    for (int j = 0; j < MAX_ENEMIES; j++)
        wave.entries[j] = WaveEntry{20 + 36 * (j % 8), 20 + 40 * (j / 8), j % ENEMY_TYPES, j % 2, j % PATHS, 0, 255};
}

void ArmTheShip()
{
    Player.bSpreadLaser = true;
    Player.bMissiles = true;
    Player.iMissiles = 1000000;
    bA = true;
    bX = true;
    iBusyFrames = 0;
}

void StartBusyGame()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartGame(1);
    LoadBusyWave();
    NewGame();
    ArmTheShip();
}

void BusyFrame()
{
    AdvanceClock(17);
    // Nobody dies: the ships are healed, the shield is renewed.
    for (CEnemySprite& enemy : Enemy)
        enemy.iHealth = 255;
    bShield = true;
    lShield = GetTicks();
    Player.iMissiles = 1000000;
    Player.bMissiles = true;
    // The ship sweeps to and fro and something blows up now and then.
    bool left = (iBusyFrames / 60) % 2 == 0;
    bLeft = left;
    bRight = !left;
    if (iBusyFrames % 10 == 0)
        NewExplosion(40 + (iBusyFrames * 7) % 240, 60, 48);
    iBusyFrames++;
    GameMode();
}

// Shots are placed between the formation and the ship, where they neither
// hit anything nor leave the screen in the next frame.
void FillEveryPool()
{
    Uint32 now = GetTicks();
    for (int i = 0; i < PLAYER_LASERS; i++)
        PlayerLaser[i] = ShotRecord{30 + 30 * i, 150 + 4 * (i % 3), i % 3 - 1, -4, true};
    for (int i = 0; i < ENEMY_SHOTS; i++)
        EnemyFire[i] = ShotRecord{45 + 30 * i, 120 + 6 * (i % 2), 0, 3, true};
    for (int i = 0; i < PARTICLES; i++)
        Particle[i].Init(10 + 19 * i, 100, Player.iX + 8, 216);
    for (int i = 0; i < EXPLOSIONS; i++)
        Explode[i] = ExplosionRecord{10 + 17 * i, 90 + 3 * (i % 4), (5 * i) % EXPLOSION_FRAMES, now, true};
    PlayerMissile.bActive = true;
    PlayerMissile.iX = 200;
    PlayerMissile.iY = 140;
    bShield = true;
    lShield = now;
    // Health bars of a usual length; no ship falls to a single frame's shots.
    for (CEnemySprite& enemy : Enemy)
        enemy.iHealth = 20;
}

void StopBusyGame()
{
    StopGame();
}
