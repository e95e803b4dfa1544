// The starfield behind everything and the backdrop picture over it: standing
// still, sliding down off the screen, or sliding in from the top.
#include "game/backdrop.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdlib>

int iBackgroundMode = BACKDROP_STANDING;
int iBackgroundScroll = 0;
Uint32 lLastBGScroll = 0;
SDL_Rect starfield[STARS];

enum { SCROLL_INTERVAL = 40, STAR_FALL = 2, OPEN_SPACE = 2 };

void ResetBackdropGlobals()
{
    iBackgroundMode = BACKDROP_STANDING;
    iBackgroundScroll = 0;
    lLastBGScroll = 0;
    for (SDL_Rect& star : starfield)
        star = SDL_Rect{};
}

void GenerateStarField()
{
    for (SDL_Rect& star : starfield) {
        star.x = static_cast<Sint16>(rand() % (SCREEN_WIDTH - 1));
        star.y = static_cast<Sint16>(rand() % (SCREEN_HEIGHT - 1));
        star.w = 1;
        star.h = 1;
    }
}

void UpdateStarField()
{
    for (SDL_Rect& star : starfield) {
        star.y = static_cast<Sint16>(star.y + STAR_FALL);
        if (star.y > SCREEN_HEIGHT - 1) {
            // Off the bottom: back in at the top, somewhere else across.
            star.x = static_cast<Sint16>(rand() % (SCREEN_WIDTH - 1));
            star.y = static_cast<Sint16>(star.y - (SCREEN_HEIGHT - 1));
        }
    }
}

void DrawStarField()
{
    Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    for (const SDL_Rect& star : starfield) {
        // SDL clips the rectangle it is given in place: hand it a copy.
        SDL_Rect pixel = star;
        SDL_FillRect(screen, &pixel, white);
    }
}

// The backdrop moves at most one row every 41 ms.
static bool ScrollDue()
{
    Uint32 now = GetTicks();
    if (now <= lLastBGScroll + SCROLL_INTERVAL)
        return false;
    lLastBGScroll = now;
    return true;
}

void ScrollBackgroundOff()
{
    if (!ScrollDue())
        return;
    iBackgroundScroll++;
    if (iBackgroundScroll >= SCREEN_HEIGHT) {
        iBackgroundMode = BACKDROP_NONE;
        iBackgroundScroll = SCREEN_HEIGHT - 1;
    }
}

void ScrollBackgroundOn()
{
    if (!ScrollDue())
        return;
    iBackgroundScroll++;
    if (iBackgroundScroll >= 0) {
        iBackgroundMode = BACKDROP_STANDING;
        iBackgroundScroll = 0;
    }
}

void DrawBackdrop(int waveType)
{
    // The state is taken before the scroll step, the offset after it: the
    // step that ends a scroll still draws the scrolled picture.
    switch (iBackgroundMode) {
    case BACKDROP_NONE:
        if (waveType == OPEN_SPACE)
            UpdateStarField();
        break;
    case BACKDROP_LEAVING:
        ScrollBackgroundOff();
        drawSprite(background, screen, 0, 0, 0, iBackgroundScroll, SCREEN_WIDTH, SCREEN_HEIGHT - iBackgroundScroll);
        UpdateStarField();
        break;
    case BACKDROP_ARRIVING:
        ScrollBackgroundOn();
        drawSprite(background, screen, 0, -iBackgroundScroll, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT + iBackgroundScroll);
        UpdateStarField();
        break;
    case BACKDROP_STANDING:
        drawSprite(background, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        break;
    default:
        break;
    }
}

void BackdropWaveChange(int newType, int previousType)
{
    if (newType == OPEN_SPACE) {
        if (iBackgroundMode == BACKDROP_STANDING) {
            iBackgroundMode = BACKDROP_LEAVING;
            iBackgroundScroll = 0;
        }
    } else if (previousType == OPEN_SPACE) {
        iBackgroundMode = BACKDROP_ARRIVING;
        iBackgroundScroll = -(SCREEN_HEIGHT - 1);
    }
}
