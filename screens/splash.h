// The splash picture that fades in, holds and fades out at start-up (MODE_SPLASH).
#ifndef ZX_SCREENS_SPLASH_H
#define ZX_SCREENS_SPLASH_H

#include <SDL/SDL.h>

extern bool bFadeIn;
extern int iCopyrightAlpha;
extern Uint32 lLastCopyright;

void CopyrightMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetSplashGlobals();

#endif
