// The pause overlay (mode 2) and the game-over overlay (mode 6).
#ifndef ZX_SCREENS_PAUSE_H
#define ZX_SCREENS_PAUSE_H

#include <SDL/SDL.h>

extern bool bPauseShow;
extern Uint32 lLastPauseFlash;

void PauseMode();
void GameOver();

#endif
