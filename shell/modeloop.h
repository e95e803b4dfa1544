// Start-up, the mode loop that runs one screen at a time, and shutdown. The
// state they share with the screens lives in shell/globals.
#ifndef ZX_SHELL_MODELOOP_H
#define ZX_SHELL_MODELOOP_H

// Brings up SDL, the joystick, the font library and the mixer, loads every
// asset and starts the title music. Leaves PlayMode at MODE_SPLASH.
void StartUp();

// Calls the handler of PlayMode once; an id without a handler sets bQuit.
// A recording notes the pass, a playback feeds it (shell/replay).
void RunOnePass();

// Runs passes until bQuit is set.
void RunModeLoop();

// Releases everything in a fixed order and hands over to the launcher;
// returns only when the launcher cannot be started.
void Shutdown();
// Shutdown's releases without the launcher, for a run that ends with a
// status of its own (--verify).
void ReleaseEverything();

#endif
