// The splash: the picture fades in from black in steps of 16, holds for a
// little over seven seconds, fades out again and hands over to the menu.
#include "screens/splash.h"

#include "assets/blit.h"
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

// The picture keyed over a black screen, at the alpha it has. Drawn plainly
// that is a keyed, blended blit, the dearest kind, of the whole screen.
//
// Opaque, its black lands on black: a plain copy draws the same pixels.
//
// See-through, the blit turns each pixel value into one blended value, the
// same wherever it stands, since black is under every pixel. So each value
// the picture holds is blended once by the library itself (its pixel blitted
// alone onto black) and every pixel of that value is then looked up: the very
// pixels, whatever rule the library blends by. A blended value stays good
// while the alpha it was made at is the picture's; each remembers that alpha.
static Uint32 faded[65536];  // a value's blended value, and above it the alpha + 1 it was made at

// Blends the pixel at (x, y) of the picture alone onto black at (toX, toY),
// as the whole blit would, and keeps the outcome for its value.
static void BlendAlone(int x, int y, int toX, int toY, Uint32 made)
{
    Uint16 value = PixelRow(background, y)[x];
    PixelRow(screen, toY)[toX] = 0;
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(background);
    drawSprite(background, screen, x, y, toX, toY, 1, 1);
    SDL_LockSurface(background);
    SDL_LockSurface(screen);
    Uint16 blended = PixelRow(screen, toY)[toX];
    faded[value] = made << 16 | blended;
}

// Looks pixels up until one whose value has not been blended at this alpha;
// returns how many it drew.
static int LookUp(const Uint16* source, Uint16* target, int count, Uint32 made)
{
    int x = 0;
    for (; x < count; x++) {
        Uint32 entry = faded[source[x]];
        if (entry >> 16 != made)
            break;
        target[x] = static_cast<Uint16>(entry);
    }
    return x;
}

static void DrawFading(Uint8 alpha)
{
    SDL_Rect from = MakeRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_Rect to = MakeRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!ClipBlit(background, &from, screen, &to)) {
        FillBlack(screen, MakeRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));
        return;
    }
    ClearOutside(screen, to);
    const int fromX = from.x, fromY = from.y, toX = to.x, toY = to.y, width = from.w, height = from.h;
    const Uint32 made = alpha + 1u;
    SDL_LockSurface(background);
    SDL_LockSurface(screen);
    for (int row = 0; row < height; row++) {
        const Uint16* source = PixelRow(background, fromY + row) + fromX;
        Uint16* target = PixelRow(screen, toY + row) + toX;
        int x = LookUp(source, target, width, made);
        while (x < width) {
            BlendAlone(fromX + x, fromY + row, toX + x, toY + row, made);
            x += LookUp(source + x, target + x, width - x, made);
        }
    }
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(background);
}

static void DrawPicture()
{
    bool seeThrough = (background->flags & SDL_SRCALPHA) && background->format->alpha != OPAQUE;
    if (seeThrough) {
        DrawFading(background->format->alpha);
    } else {
        SDL_Rect drawn = drawSpriteOpaque(background, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        ClearOutside(screen, drawn);
    }
}

void CopyrightMode()
{
    Uint32 now = GetTicks();
    if (now > lLastCopyright + FADE_STEP_MS)
        StepFade(now);
    WakeAt(lLastCopyright + FADE_STEP_MS + 1);
    DrawPicture();
    SDL_Flip(screen);
    // Later screens draw the same surface and expect it opaque.
    if (PlayMode == MODE_MENU)
        SDL_SetAlpha(background, SDL_SRCALPHA, OPAQUE);
}
