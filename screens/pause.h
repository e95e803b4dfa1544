// The pause overlay (MODE_PAUSE) and the game-over overlay (MODE_GAME_OVER).
#ifndef ZX_SCREENS_PAUSE_H
#define ZX_SCREENS_PAUSE_H

#include <SDL/SDL.h>

extern bool bPauseShow;
extern Uint32 lLastPauseFlash;

void PauseMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetPauseGlobals();

void GameOver();

#endif
