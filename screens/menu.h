// The main menu with its rippling title (MODE_MENU), and the start of a game.
#ifndef ZX_SCREENS_MENU_H
#define ZX_SCREENS_MENU_H

#include <SDL/SDL.h>

extern int iOption;        // chosen entry 1..4; the initials grid's column too
extern int iWaveOffset;    // phase of the title ripple, 0..23
extern Uint32 lLastWave;   // tick of the last phase step
extern const int WAVE_OFFSET[24];
extern const char* WEB_ADDRESS;

void MenuMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetMenuGlobals();

void NewGame();

#endif
