// A headless game session for tests: the real start-up and mode loop on SDL's
// dummy drivers, a driven clock, a fixed random seed, input pushed as real SDL
// events, and a look at the screen's pixels.
#ifndef ZX_TESTS_SUPPORT_HARNESS_H
#define ZX_TESTS_SUPPORT_HARNESS_H

#include <SDL/SDL.h>
#include <string>
#include <vector>

// Makes a fresh working folder whose data/ points at the built data files
// (the high-score file is a private copy, so tests never touch the player's),
// and changes into it; the player's config and data folders ($XDG_CONFIG_HOME,
// $XDG_DATA_HOME) are config/ and share/ in it. The game behaves as on the
// console, whose button numbers the tests press, until a test pretends to be
// on a desktop. Returns the folder. RestoreWorkingFolder goes back.
std::string EnterTestFolder();
void RestoreWorkingFolder();

// A folder of this test process's own for scratch files, ending in '/', so
// that tests run in parallel never share a file.
std::string ScratchFolder();

// EnterTestFolder, the clock driven from tick 1000, StartUp() (every asset
// loaded, title music started, PlayMode MODE_SPLASH), then srandom(seed).
void StartGame(unsigned seed = 1);
// StartGame as a desktop: the quit event, the fullscreen keys, the gamepad.
void StartDesktopGame(unsigned seed = 1);
// Puts every global that start-up does not load back to the value a newly
// started program has, through each module's own reset: StartGame loads the
// assets afresh, but in one test process the screens' and the game's globals
// keep what the last run left.
void ResetProgramState();
// Shutdown() (the launcher is pointed at nothing), SDL_Quit, and back to the
// original working folder.
void StopGame();

// Input, as the console or the keyboard would send it.
void PressKey(SDLKey key);
void ReleaseKey(SDLKey key);
void TapKey(SDLKey key);  // press and release, both queued
void PressButton(int button);
void ReleaseButton(int button);
void TapButton(int button);
// A gamepad's stick axis and hat (SDL_HAT_* bits), and SDL's quit event.
void MoveAxis(int axis, int value);
void MoveHat(int hat, int value);
void PushQuit();

// One pass of the mode loop at the current tick.
void Pass();
// Advances the clock `ms` milliseconds in steps of `step`, one pass per step.
void RunFor(Uint32 ms, Uint32 step = 1);
// Runs game frames: advances 17 ms and passes, `frames` times.
void RunFrames(int frames);
// Skips the splash: runs passes until PlayMode leaves MODE_SPLASH.
void SkipSplash();

// A scripted replay: each event is applied when the clock reaches its tick.
struct ScriptStep {
    Uint32 tick;     // clock value at which to apply it
    bool press;      // press or release
    int key;         // an SDLKey, or -1
    int button;      // a joystick button, or -1
};
// Runs passes every `step` ms from now until `endTick`, applying the steps.
void RunScript(const std::vector<ScriptStep>& steps, Uint32 endTick, Uint32 step = 17);

// The screen's pixels: a hash of all of them, or one pixel's 5-6-5 value.
Uint32 ScreenHash();
Uint16 PixelAt(int x, int y);

#endif
