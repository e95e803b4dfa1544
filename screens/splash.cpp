// The splash: the picture fades in from black in steps of 16, holds for a
// little over seven seconds, fades out again and hands over to the menu.
#include "screens/splash.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "shell/globals.h"
#include "shell/platform.h"

bool bFadeIn = true;
int iCopyrightAlpha = 0;
Uint32 lLastCopyright = 0;

enum { FADE_STEP = 16, FADE_STEP_MS = 70, HOLD_MS = 7000, OPAQUE = 255 };

void ResetSplashGlobals()
{
    bFadeIn = true;
    iCopyrightAlpha = 0;
    lLastCopyright = 0;
}

static void StepFade(Uint32 now)
{
    lLastCopyright = now;
    if (bFadeIn) {
        iCopyrightAlpha += FADE_STEP;
        if (iCopyrightAlpha > 254) {
            iCopyrightAlpha = OPAQUE;
            lLastCopyright = now + HOLD_MS;  // the hold: the next step waits
            bFadeIn = false;
        }
    } else {
        iCopyrightAlpha -= FADE_STEP;
        if (iCopyrightAlpha <= 0) {
            iCopyrightAlpha = 0;
            PlayMode = MODE_MENU;
        }
    }
    SDL_SetAlpha(background, SDL_SRCALPHA, static_cast<Uint8>(iCopyrightAlpha));
}

void CopyrightMode()
{
    FillRect(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0);
    Uint32 now = GetTicks();
    if (now > lLastCopyright + FADE_STEP_MS)
        StepFade(now);
    WakeAt(lLastCopyright + FADE_STEP_MS + 1);
    drawSprite(background, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_Flip(screen);
    // Later screens draw the same surface and expect it opaque.
    if (PlayMode == MODE_MENU)
        SDL_SetAlpha(background, SDL_SRCALPHA, OPAQUE);
}
