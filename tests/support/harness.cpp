/*
 * Runs the real game headless for tests: each session gets a fresh temporary folder linked to the
 * built data, a clock the test advances, SDL's dummy drivers unless the environment already names
 * others, and input pushed onto SDL's event queue. StartGame or StartDesktopGame pairs with
 * StopGame, which shuts the game down and removes the folder; EnterTestFolder removes a previous
 * session's folder if that was skipped. The run helpers advance the driven clock and then call
 * Pass for one mode-loop pass. The screen readers read the global screen surface as 2-byte pixels.
 */
#include "tests/support/harness.h"

#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "screens/pause.h"
#include "screens/splash.h"
#include "screens/transmission.h"
#include "shell/controls.h"
#include "shell/datafolder.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "shell/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <dirent.h>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <unistd.h>

// The folder the process started in, recorded by the first EnterTestFolder only, so repeated
// sessions all return to it.
static std::string sOriginalFolder;
static std::string sTestFolder;  // the folder EnterTestFolder made last

static void RemoveTestFolder()
{
    if (sTestFolder.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(sTestFolder, ignored);
    sTestFolder.clear();
}

static void LinkDataFiles(const std::string& folder)
{
    std::string data = folder + "/data";
    mkdir(data.c_str(), 0755);
    DIR* dir = opendir(ZX_DATA_DIR);
    ASSERT_NE(dir, nullptr) << "no data folder at " ZX_DATA_DIR;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string from = std::string(ZX_DATA_DIR) + "/" + name;
        std::string to = data + "/" + name;
        // Only the high-score file is copied, so writes to it stay in this folder; every other
        // entry is a symlink.
        if (name == "hiscores.dat") {
            std::ifstream in(from, std::ios::binary);
            std::ofstream out(to, std::ios::binary);
            out << in.rdbuf();
        } else {
            symlink(from.c_str(), to.c_str());
        }
    }
    closedir(dir);
}

std::string EnterTestFolder()
{
    // Headless unless a test asks for another driver (the disk audio test does).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char here[4096];
    if (sOriginalFolder.empty() && getcwd(here, sizeof here))
        sOriginalFolder = here;
    // A folder left by a session that never reached RestoreWorkingFolder is removed before a new
    // one is made.
    RemoveTestFolder();
    char pattern[] = "/tmp/zentarix-test-XXXXXX";
    std::string folder = mkdtemp(pattern);
    sTestFolder = folder;
    LinkDataFiles(folder);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/share").c_str(), 1);
    PretendDesktop(false);
    UseDataFolder("data/", false);
    EXPECT_EQ(chdir(folder.c_str()), 0);
    return folder;
}

void RestoreWorkingFolder()
{
    if (!sOriginalFolder.empty()) {
        EXPECT_EQ(chdir(sOriginalFolder.c_str()), 0);
    }
    // The folder is removed after the chdir back, so the process is never left inside a deleted
    // folder.
    RemoveTestFolder();
    UseRealMachine();
}

static std::string sScratchFolder;

static void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(sScratchFolder, ignored);
}

// Made once per process and removed at exit through atexit, so every call returns the same path.
std::string ScratchFolder()
{
    if (sScratchFolder.empty()) {
        char pattern[] = "/tmp/zentarix-scratch-XXXXXX";
        sScratchFolder = std::string(mkdtemp(pattern)) + "/";
        std::atexit(RemoveScratchFolder);
    }
    return sScratchFolder;
}

// Order matters: the folder and environment exist before StartUp, and srandom runs after it, so
// the random sequence the test sees starts from seed whatever start-up draws.
static void StartOn(bool desktop, unsigned seed)
{
    EnterTestFolder();
    PretendDesktop(desktop);
    DriveClock(1000);
    SetLauncherPath("/nonexistent", "/nonexistent/launcher");
    StartUp();
    srandom(seed);
}

void StartGame(unsigned seed)
{
    StartOn(false, seed);
}

void StartDesktopGame(unsigned seed)
{
    StartOn(true, seed);
}

void ResetProgramState()
{
    ResetSharedGlobals();
    ResetControlsGlobals();
    ApplyVolume();
    ResetGameFrameGlobals();
    ResetPlayerGlobals();
    ResetLevelGlobals();
    ResetExplosionGlobals();
    ResetBackdropGlobals();
    ResetMenuGlobals();
    ResetSplashGlobals();
    ResetPauseGlobals();
    ResetTransmissionGlobals();
    ResetHighScoreScreenGlobals();
    ResetReplayGlobals();
}

// The reverse of StartOn: the game shuts down while still in the test folder, and the working
// folder is restored last.
void StopGame()
{
    Shutdown();
    SDL_Quit();
    SetLauncherPath(nullptr, nullptr);
    UseRealClock();
    RestoreWorkingFolder();
}

static void PushKey(SDLKey key, bool press)
{
    SDL_Event event = {};
    event.type = press ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

static void PushButton(int button, bool press)
{
    SDL_Event event = {};
    event.type = press ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = press ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PressKey(SDLKey key) { PushKey(key, true); }
void ReleaseKey(SDLKey key) { PushKey(key, false); }
void PressButton(int button) { PushButton(button, true); }
void ReleaseButton(int button) { PushButton(button, false); }

void MoveAxis(int axis, int value)
{
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = event.type;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void MoveHat(int hat, int value)
{
    SDL_Event event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = event.type;
    event.jhat.hat = static_cast<Uint8>(hat);
    event.jhat.value = static_cast<Uint8>(value);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PushQuit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void TapKey(SDLKey key)
{
    // Both events are queued before any pass runs, so one Pass can see the press and the release
    // together.
    PressKey(key);
    ReleaseKey(key);
}

void TapButton(int button)
{
    PressButton(button);
    ReleaseButton(button);
}

void Pass()
{
    RunOnePass();
}

void RunFor(Uint32 ms, Uint32 step)
{
    // The last step may overrun: RunFor(10, 3) advances to 3, 6, 9 and 12 ms, four passes ending
    // 12 ms on.
    for (Uint32 done = 0; done < ms; done += step) {
        AdvanceClock(step);
        Pass();
    }
}

void RunFrames(int frames)
{
    for (int i = 0; i < frames; i++) {
        AdvanceClock(17);
        Pass();
    }
}

void SkipSplash()
{
    // The splash takes a little over nine seconds; give it twenty.
    for (int i = 0; i < 20000 && PlayMode == MODE_SPLASH; i++) {
        // One-millisecond steps, at most 20000 passes, so the splash gets 20 s of game time.
        AdvanceClock(1);
        Pass();
    }
    ASSERT_NE(PlayMode, MODE_SPLASH) << "the splash never ended";
}

void RunScript(const std::vector<ScriptStep>& steps, Uint32 endTick, Uint32 step)
{
    size_t next = 0;
    while (GetTicks() < endTick) {
        // The clock moves first, then every step due by the new tick is pushed before the pass, so
        // steps must be sorted by tick; one whose tick fell inside the last step is applied a
        // little late.
        AdvanceClock(step);
        for (; next < steps.size() && steps[next].tick <= GetTicks(); next++) {
            const ScriptStep& s = steps[next];
            if (s.key >= 0)
                PushKey(static_cast<SDLKey>(s.key), s.press);
            if (s.button >= 0)
                PushButton(s.button, s.press);
        }
        Pass();
    }
}

Uint32 ScreenHash()
{
    // FNV-1a over 32 bits, from its standard offset basis and prime.
    Uint32 hash = 2166136261u;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; y++) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        // w * 2 bytes per row covers the 2-byte pixels and skips any pitch padding.
        for (int x = 0; x < screen->w * 2; x++)
            hash = (hash ^ row[x]) * 16777619u;
    }
    SDL_UnlockSurface(screen);
    return hash;
}

Uint16 PixelAt(int x, int y)
{
    SDL_LockSurface(screen);
    Uint16 value = *reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch +
                                                     x * 2);
    SDL_UnlockSurface(screen);
    return value;
}
