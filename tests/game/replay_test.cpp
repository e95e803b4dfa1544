// Scripted replays of whole stretches of play: the same script from the same
// seed must end in the same state and the same picture, every time.
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "screens/menu.h"
#include "screens/pause.h"
#include "screens/splash.h"
#include "screens/transmission.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

struct Outcome {
    Sint32 score;
    int lives;
    int wave;
    int mode;
    int shipX;
    int backdropMode;
    int backdropScroll;
    std::vector<int> enemies;  // x, y, mode of each active ship
    Uint32 screenHash;
    int wavesSeen;
    bool sawTransmission;
    int waveAfterTransmission;  // the first wave set up after it, or -1

    bool operator==(const Outcome& o) const
    {
        return std::tie(score, lives, wave, mode, shipX, backdropMode, backdropScroll, enemies, screenHash,
                        wavesSeen, sawTransmission, waveAfterTransmission) ==
               std::tie(o.score, o.lives, o.wave, o.mode, o.shipX, o.backdropMode, o.backdropScroll, o.enemies,
                        o.screenHash, o.wavesSeen, o.sawTransmission, o.waveAfterTransmission);
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "score " << o.score << ", lives " << o.lives << ", wave " << o.wave << ", mode " << o.mode
               << ", ship x " << o.shipX << ", backdrop " << o.backdropMode << "/" << o.backdropScroll << ", "
               << o.enemies.size() / 3 << " ships, hash " << o.screenHash << ", waves seen " << o.wavesSeen
               << ", after the transmission " << o.waveAfterTransmission;
}

Outcome Capture()
{
    Outcome o{lScore, iLives, iCurrentWave, PlayMode, Player.iX, iBackgroundMode, iBackgroundScroll, {},
              ScreenHash(), 0, false, -1};
    for (const CEnemySprite& e : Enemy) {
        if (!e.bActive)
            continue;
        o.enemies.push_back(e.CurrentX());
        o.enemies.push_back(e.CurrentY());
        o.enemies.push_back(e.iMode);
    }
    return o;
}

void Hold(std::vector<ScriptStep>& steps, Uint32 from, Uint32 to, SDLKey key)
{
    steps.push_back({from, true, key, -1});
    steps.push_back({to, false, key, -1});
}

// Fire held throughout, the ship swept left and right, the shield, a
// missile and the transmission's X now and then; the triggers once.
std::vector<ScriptStep> Script(Uint32 start, Uint32 length)
{
    std::vector<ScriptStep> steps;
    steps.push_back({start + 5, true, SDLK_z, -1});
    for (Uint32 t = start + 100; t + 1600 < start + length; t += 1600) {
        bool left = (t - start) / 1600 % 2 == 0;
        Hold(steps, t, t + 1400, left ? SDLK_LEFT : SDLK_RIGHT);
        if ((t - start) / 1600 % 4 == 1)
            Hold(steps, t + 200, t + 260, SDLK_SPACE);
        Hold(steps, t + 700, t + 720, SDLK_x);
    }
    steps.push_back({start + 9000, true, -1, BUTTON_L});
    steps.push_back({start + 9000, true, -1, BUTTON_R});
    steps.push_back({start + 9100, false, -1, BUTTON_L});
    steps.push_back({start + 9100, false, -1, BUTTON_R});
    std::sort(steps.begin(), steps.end(),
              [](const ScriptStep& a, const ScriptStep& b) { return a.tick < b.tick; });
    return steps;
}

// Fourteen waves of five frail ships each, one of them firing straight
// shots: over the backdrop and in open space by turns, with a comms track
// and a backdrop change on the way.
void WriteFrailLevel()
{
    for (WaveRecord& wave : Waves)
        wave = WaveRecord{};
    for (int w = 0; w < 14; w++) {
        WaveRecord& wave = Waves[w];
        wave.iWaveType = w % 3 == 1 ? 2 : 0;
        wave.iMusic = w % 5 == 3 ? 1 : 0;
        wave.iBackground = w == 2 ? 1 : 0;
        wave.iEnemyCount = 5;
        for (int j = 0; j < 5; j++)
            wave.entries[j] = WaveEntry{20 + 40 * j, 60 + 8 * (j % 2), j % 7, j == 0 ? 0 : 2, j % 3, 0, 0};
    }
}

// Runs the script a frame at a time, noting the waves set up and a visit to
// the transmission screen on the way.
Outcome Replay(const std::vector<ScriptStep>& steps, Uint32 end)
{
    int wavesSeen = 0;
    bool sawTransmission = false;
    int waveAfterTransmission = -1;
    int lastWave = iCurrentWave;
    size_t next = 0;
    while (GetTicks() < end) {
        Uint32 until = GetTicks() + 17;
        std::vector<ScriptStep> due;
        for (; next < steps.size() && steps[next].tick <= until; next++)
            due.push_back(steps[next]);
        RunScript(due, until, 17);
        sawTransmission |= PlayMode == MODE_TRANSMISSION;
        if (iCurrentWave != lastWave) {
            wavesSeen++;
            lastWave = iCurrentWave;
            if (sawTransmission && waveAfterTransmission < 0 && PlayMode == MODE_GAME)
                waveAfterTransmission = iCurrentWave;
        }
    }
    Outcome o = Capture();
    o.wavesSeen = wavesSeen;
    o.sawTransmission = sawTransmission;
    o.waveAfterTransmission = waveAfterTransmission;
    return o;
}

Outcome PlayFrailLevel()
{
    StartGame(42);
    ResetProgramState();
    WriteFrailLevel();
    NewGame();
    Uint32 start = GetTicks();
    Outcome o = Replay(Script(start, 240000), start + 240000);
    StopGame();
    return o;
}

// The real level, started from the splash and the menu like a player would.
Outcome PlayShippedLevel()
{
    StartGame(7);
    ResetProgramState();
    SkipSplash();
    TapKey(SDLK_z);  // "New Game"
    Pass();
    EXPECT_EQ(PlayMode, MODE_GAME);
    Uint32 start = GetTicks();
    Outcome o = Replay(Script(start, 30000), start + 30000);
    StopGame();
    return o;
}

}  // namespace

TEST(Replay, FrailLevelPlaysThroughTheRoundTheSameWayTwice)
{
    Outcome first = PlayFrailLevel();
    Outcome second = PlayFrailLevel();
    EXPECT_EQ(first, second);
    // The script really plays: waves fall, the round ends in the transmission
    // and the next round goes on from wave index 1.
    EXPECT_GT(first.score, 0);
    EXPECT_TRUE(first.sawTransmission) << first;
    EXPECT_GE(first.wavesSeen, 14) << first;
    EXPECT_EQ(first.waveAfterTransmission, 1) << first;
}

TEST(Replay, ShippedLevelFromTheMenuPlaysTheSameWayTwice)
{
    Outcome first = PlayShippedLevel();
    Outcome second = PlayShippedLevel();
    EXPECT_EQ(first, second);
    EXPECT_GT(first.score, 0) << first;
}
