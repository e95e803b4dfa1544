// The splash picture that fades in, holds and fades out at start-up (MODE_SPLASH).
#ifndef ZX_SCREENS_SPLASH_H
#define ZX_SCREENS_SPLASH_H

#include <SDL/SDL.h>

extern bool bFadeIn;
extern int iCopyrightAlpha;
extern Uint32 lLastCopyright;

void CopyrightMode();

#endif
