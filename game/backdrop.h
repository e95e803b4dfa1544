// The starfield and the backdrop picture, standing, leaving or arriving.
#ifndef ZX_GAME_BACKDROP_H
#define ZX_GAME_BACKDROP_H

#include <SDL/SDL.h>

enum { STARS = 64 };
enum { BACKDROP_NONE = 0, BACKDROP_LEAVING = 1, BACKDROP_ARRIVING = 2, BACKDROP_STANDING = 3 };

extern int iBackgroundMode;
extern int iBackgroundScroll;
extern Uint32 lLastBGScroll;
extern SDL_Rect starfield[STARS];

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetBackdropGlobals();

void GenerateStarField();
void UpdateStarField();
void DrawStarField();
void ScrollBackgroundOff();
void ScrollBackgroundOn();

// What every game frame starts with: the screen cleared to black, the stars,
// then the backdrop over them by iBackgroundMode (its black see-through),
// with the scroll step and the stars' move that the state asks for, for a
// current wave of type `waveType`.
void DrawScenery(int waveType);
// The transition taken when a wave of `newType` follows one of `previousType`.
void BackdropWaveChange(int newType, int previousType);

#endif
