// A long run of the real game with random input through every screen:
// nothing may crash, and neither the heap nor the open files may grow.
// The suite runs 20000 passes; for a million, in the sanitizer build, which
// checks every access on the way:
//
//   ZX_SOAK_PASSES=1000000 build-sanitize/tests/test_shell --gtest_filter='Soak.*'
#include "game/explosions.h"
#include "game/level.h"
#include "scores/highscores.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's allocator keeps its own count of the heap in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

enum { WAVE_FRAMES = 60 };

size_t HeapInUse()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int OpenFiles()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            count++;
        closedir(dir);
    }
    return count;
}

// xorshift: the input's own randomness, apart from the game's.
Uint32 sRandom = 2463534242u;
Uint32 Random(Uint32 below)
{
    sRandom ^= sRandom << 13;
    sRandom ^= sRandom >> 17;
    sRandom ^= sRandom << 5;
    return sRandom % below;
}

// Every control of every screen, keys and buttons, some more often than
// others: Escape leaves a game and quits from the menu, so it is rare.
struct Control {
    int key;
    int button;
    int weight;
};
const Control CONTROLS[] = {
    {SDLK_LEFT, -1, 8},  {SDLK_RIGHT, -1, 8}, {SDLK_UP, -1, 4},     {SDLK_DOWN, -1, 4},    {SDLK_z, -1, 8},
    {SDLK_x, -1, 5},     {SDLK_d, -1, 3},     {SDLK_f, -1, 3},      {SDLK_SPACE, -1, 3},   {SDLK_p, -1, 2},
    {SDLK_RETURN, -1, 3}, {SDLK_EQUALS, -1, 1}, {SDLK_MINUS, -1, 1}, {SDLK_ESCAPE, -1, 1}, {-1, BUTTON_A, 3},
    {-1, BUTTON_X, 3},   {-1, BUTTON_LEFT, 2}, {-1, BUTTON_RIGHT, 2}, {-1, BUTTON_UP, 1},  {-1, BUTTON_DOWN, 1},
    {-1, BUTTON_SELECT, 1}, {-1, BUTTON_L, 1}, {-1, BUTTON_R, 1},   {-1, BUTTON_CLICK, 1}, {-1, BUTTON_START, 1},
    {-1, BUTTON_VOLUP, 1}, {-1, BUTTON_VOLDOWN, 1}, {-1, 3, 1},     {-1, 13, 1},
};
enum { CONTROL_COUNT = sizeof CONTROLS / sizeof CONTROLS[0] };
bool held[CONTROL_COUNT];

void Toggle(int c)
{
    held[c] = !held[c];
    if (CONTROLS[c].key >= 0)
        held[c] ? PressKey(static_cast<SDLKey>(CONTROLS[c].key)) : ReleaseKey(static_cast<SDLKey>(CONTROLS[c].key));
    else
        held[c] ? PressButton(CONTROLS[c].button) : ReleaseButton(CONTROLS[c].button);
}

// Leaving a game and quitting are let through now and then only, so that
// games last long enough to reach their end; in the menu the cursor moves a
// while before a choice, so that every entry gets chosen.
bool LetThrough(const Control& control)
{
    bool leave = control.key == SDLK_ESCAPE || control.button == BUTTON_START;
    bool choose = control.key == SDLK_z || control.button == BUTTON_X;
    if (leave || (choose && PlayMode == MODE_MENU && iOption == 4))  // 4: "Quit"
        return Random(40) == 0;
    if (choose && PlayMode == MODE_MENU)
        return Random(4) == 0;
    return true;
}

void RandomInput()
{
    static int total = 0;
    if (total == 0)
        for (const Control& control : CONTROLS)
            total += control.weight;
    for (int presses = Random(3); presses > 0; presses--) {
        int pick = static_cast<int>(Random(static_cast<Uint32>(total)));
        int c = 0;
        while (pick >= CONTROLS[c].weight)
            pick -= CONTROLS[c++].weight;
        if (held[c] || LetThrough(CONTROLS[c]))
            Toggle(c);
    }
}

// A fresh program, with a table any score enters so the initials come up.
void Start()
{
    for (bool& h : held)
        h = false;
    StartGame(Random(1000));
    ResetProgramState();
    for (HighScoreRecord& entry : HighScores)
        entry.lPoints = 0;
}

int Passes()
{
    const char* value = std::getenv("ZX_SOAK_PASSES");
    return value ? std::atoi(value) : 20000;
}

}  // namespace

TEST(Soak, RandomInputThroughEveryScreenNeitherCrashesNorGrows)
{
    const int passes = Passes();
    Start();
    std::map<int, int> visited;  // passes on each screen
    int restarts = 0;
    int waveFrames = 0;
    int lastWave = -1;
    int lastMode = -1;
    size_t warmHeap = 0;
    int warmFiles = 0;
    size_t worstHeap = 0;
    int worstFiles = 0;
    for (int pass = 0; pass < passes; pass++) {
        // The splash reads no input: presses would only fill SDL's queue.
        if (PlayMode != MODE_SPLASH)
            RandomInput();
        AdvanceClock(1 + Random(20));
        Pass();
        visited[PlayMode]++;
        // The soak is no player: it helps each wave to its end, so that
        // rounds end in the transmission.
        if (PlayMode == MODE_GAME) {
            waveFrames = iCurrentWave == lastWave ? waveFrames + 1 : 0;
            lastWave = iCurrentWave;
            if (waveFrames > WAVE_FRAMES)
                for (CEnemySprite& enemy : Enemy)
                    enemy.bActive = false;
        }
        if (bQuit) {
            StopGame();
            Start();
            restarts++;
            continue;
        }
        // Measured each time the menu comes back, once a quarter has warmed
        // every cache up.
        if (PlayMode == MODE_MENU && lastMode != MODE_MENU) {
            if (pass < passes / 4) {
                warmHeap = std::max(warmHeap, HeapInUse());
                warmFiles = std::max(warmFiles, OpenFiles());
            } else {
                worstHeap = std::max(worstHeap, HeapInUse());
                worstFiles = std::max(worstFiles, OpenFiles());
            }
        }
        lastMode = PlayMode;
    }
    StopGame();
    std::printf("%d passes, %d restarts, heap at the menu: %zu bytes warm, %zu at most later\npasses by screen:",
                passes, restarts, warmHeap, worstHeap);
    for (const auto& visit : visited)
        std::printf(" %d: %d", visit.first, visit.second);
    std::printf("\n");
    for (int mode : {MODE_MENU, MODE_GAME, MODE_PAUSE, MODE_CONTROLS, MODE_HIGH_SCORES, MODE_GAME_OVER,
                     MODE_TRANSMISSION, MODE_INITIALS, MODE_SPLASH})
        EXPECT_TRUE(visited.count(mode)) << "never reached screen " << mode;
    ASSERT_GT(warmHeap, 0u);
    // The text cache, the music track and the pictures in use make the heap
    // swing by a few hundred kilobytes from one visit to the next.
    EXPECT_LE(worstHeap, warmHeap + 1024 * 1024) << "the heap grows";
    EXPECT_LE(worstFiles, warmFiles) << "files are left open";
}
