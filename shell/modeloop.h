// Start-up, the mode loop that runs one screen at a time, and shutdown.
#ifndef ZX_SHELL_MODELOOP_H
#define ZX_SHELL_MODELOOP_H

#include "shell/options.h"

#include <SDL/SDL.h>

extern int PlayMode;          // id of the current screen; 10 (the splash) at start
extern bool bQuit;            // ends the mode loop
extern SDL_Surface* screen;   // the 320x240, 16-bit display surface
extern const char* WINDOW_TITLE;
extern const char STR_DATA_PATH[6];

// Chooses the data folder, brings up SDL, the display, the joystick, the
// font library and the mixer, loads every asset and starts the title music.
// Leaves PlayMode at 10.
void StartUp(const Options& options = Options());

// Calls the handler of PlayMode once; an id without a handler sets bQuit.
void RunOnePass();

// One turn of the loop: a pass, then on a desktop the quit event is looked
// for and the loop rests until the screen is due again (shell/platform).
void LoopOnce();

// Runs turns until bQuit is set. A quit that leaves a qualifying score
// waiting to be signed keeps it (KeepWaitingScore).
void RunModeLoop();

// Releases everything in a fixed order and hands over to the launcher;
// returns only when the launcher cannot be started.
void Shutdown();

// Writes `surface` as "screen.bmp" in the working folder.
void ScreenDump(SDL_Surface* surface);

#endif
