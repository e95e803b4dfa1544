// Start-up, the mode loop that runs one screen at a time, and shutdown. The
// state they share with the screens lives in shell/globals.
#ifndef ZX_SHELL_MODELOOP_H
#define ZX_SHELL_MODELOOP_H

#include "shell/options.h"

// Chooses the data folder, brings up SDL, the display, the joystick, the
// font library and the mixer, loads every asset and starts the title music.
// Leaves PlayMode at MODE_SPLASH.
void StartUp(const Options& options = Options());

// Calls the handler of PlayMode once; an id without a handler sets bQuit.
// A recording notes the pass, a playback feeds it (shell/replay).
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
// Shutdown's releases without the launcher, for a run that ends with a
// status of its own (--verify).
void ReleaseEverything();

#endif
