#include "bench/busy_game.h"

#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <cstdlib>

static int iBusyFrames = 0;

void StartBusyGame()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartGame(1);
    for (WaveRecord& wave : Waves)
        wave = WaveRecord{};
    WaveRecord& wave = Waves[0];
    wave.iEnemyCount = MAX_ENEMIES;
    for (int j = 0; j < MAX_ENEMIES; j++)
        wave.entries[j] = WaveEntry{20 + 36 * (j % 8), 20 + 40 * (j / 8), j % ENEMY_TYPES, j % 2, j % PATHS, 0, 255};
    NewGame();
    Player.bSpreadLaser = true;
    Player.bMissiles = true;
    Player.iMissiles = 1000000;
    bA = true;
    bX = true;
    iBusyFrames = 0;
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

void StopBusyGame()
{
    StopGame();
}
