// The starfield behind everything and the backdrop picture over it: standing
// still, sliding down off the screen, or sliding in from the top.
#include "game/backdrop.h"

#include "assets/blit.h"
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

// A star shows where the picture leaves the sky uncovered or lets it through
// its see-through black.
static bool StarShows(const SDL_Rect& star, const SDL_Rect& covered, int pictureTop)
{
    bool underPicture = star.x >= covered.x && star.x < covered.x + covered.w && star.y >= covered.y &&
                        star.y < covered.y + covered.h;
    if (!underPicture)
        return true;
    if (!(background->flags & SDL_SRCCOLORKEY))
        return false;
    const Uint8* row = static_cast<const Uint8*>(background->pixels) + (star.y - pictureTop) * background->pitch;
    return reinterpret_cast<const Uint16*>(row)[star.x] == background->format->colorkey;
}

// Each star is one white pixel; those the picture hides are left out.
static void DrawStarsAround(const SDL_Rect& covered, int pictureTop)
{
    Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    SDL_LockSurface(background);
    for (const SDL_Rect& star : starfield) {
        if (!StarShows(star, covered, pictureTop))
            continue;
        // SDL clips the rectangle it is given in place: hand it a copy.
        SDL_Rect pixel = star;
        SDL_FillRect(screen, &pixel, white);
    }
    SDL_UnlockSurface(background);
}

void DrawStarField()
{
    SDL_Rect nothing = MakeRect(0, 0, 0, 0);
    DrawStarsAround(nothing, 0);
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

// Picture rows from `srcY` on at screen row `dstY`, opaque.
static SDL_Rect DrawPicture(int srcY, int dstY, int rows)
{
    return drawSpriteOpaque(background, screen, 0, srcY, 0, dstY, SCREEN_WIDTH, rows);
}

// The sky is black with white stars and the picture's black is see-through,
// so clearing the screen, drawing every star and the picture keyed over them
// gives the same pixels as drawing the picture opaque, clearing only what it
// leaves uncovered and drawing only the stars that show: without the clear
// that the picture would cover anyway, and with a plain copy for the picture.
// The state is taken before the scroll step, the offset after it: the step
// that ends a scroll still draws the scrolled picture. Stars move after they
// are drawn.
void DrawScenery(int waveType)
{
    SDL_Rect covered = MakeRect(0, 0, 0, 0);
    int pictureTop = 0;  // the screen row of the picture's row 0
    bool starsMove = false;
    switch (iBackgroundMode) {
    case BACKDROP_NONE:
        starsMove = waveType == OPEN_SPACE;
        break;
    case BACKDROP_LEAVING:
        ScrollBackgroundOff();
        pictureTop = iBackgroundScroll;
        covered = DrawPicture(0, iBackgroundScroll, SCREEN_HEIGHT - iBackgroundScroll);
        starsMove = true;
        break;
    case BACKDROP_ARRIVING:
        ScrollBackgroundOn();
        pictureTop = iBackgroundScroll;
        covered = DrawPicture(-iBackgroundScroll, 0, SCREEN_HEIGHT + iBackgroundScroll);
        starsMove = true;
        break;
    case BACKDROP_STANDING:
        covered = DrawPicture(0, 0, SCREEN_HEIGHT);
        break;
    default:
        break;
    }
    ClearOutside(screen, covered);
    DrawStarsAround(covered, pictureTop);
    if (starsMove)
        UpdateStarField();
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
