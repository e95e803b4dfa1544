// The game in progress (MODE_GAME): one paced frame per call when it is due.
#ifndef ZX_GAME_GAMEFRAME_H
#define ZX_GAME_GAMEFRAME_H

#include <SDL/SDL.h>

extern Uint32 lFrame;      // tick at which the last game frame started
extern Uint32 lLastPause;  // tick of the last resume from the pause screen

// A frame is due when more than 16 ms have passed since the last one began.
bool GameFrameDue(Uint32 now);

void GameMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetGameFrameGlobals();

#endif
