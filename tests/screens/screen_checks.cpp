/*
 * Shared helpers for the screen tests. The fixture starts the game with seed 1 and clears the quit
 * flag, and stops the game afterwards. The effect counter counts plays by hooking SDL_mixer's
 * channel-finished callback around an action. The picture and pixel checks compare 16-bit pixels
 * row by row, and the screen checks stay inside 320 by 240.
 */
#include "tests/screens/screen_checks.h"

#include <atomic>
#include <SDL/SDL_mixer.h>

#include "assets/draw.h"
#include "assets/images.h"
#include "assets/lcb.h"
#include "shell/globals.h"
#include "sound/sound.h"
#include "tests/support/harness.h"

void ScreenTest::SetUp()
{
    StartGame(1);
    // A quit left over from an earlier test would end the loop at once.
    bQuit = false;
}

void ScreenTest::TearDown()
{
    StopGame();
}

void DrainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// Atomic because SDL_mixer may call the finished callback from its audio thread.
static std::atomic<int> iEffectsEnded(0);

static void CountEnded(int)
{
    iEffectsEnded++;
}

int EffectsPlayedBy(const std::function<void()>& action)
{
    EXPECT_NE(navsound, nullptr) << "data/nav.wav did not load";
    // Halting first keeps effects that were already playing out of the count.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(CountEnded);
    iEffectsEnded = 0;
    action();
    // Halting again ends every effect the action started, so each is counted before the callback
    // is removed.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    return iEffectsEnded;
}

bool SameImage(SDL_Surface* a, SDL_Surface* b)
{
    if (!a || !b || a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++) {
        // Pitch is in bytes and rows may be padded, so each row starts from a byte offset before
        // being read as 16-bit pixels.
        const Uint16* rowA = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const Uint16* rowB = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; x++)
            if (rowA[x] != rowB[x])
                return false;
    }
    return true;
}

int MenuPicture()
{
    // Each picture is freed whether or not it matched.
    for (int index = 0; index <= 4; index++) {
        SDL_Surface* picture = LoadImage("data/zentarix4.lcb", index);
        bool same = SameImage(menu, picture);
        FreeImage(picture);
        if (same)
            return index;
    }
    return -1;
}

Uint32 ScreenColour(int r, int g, int b)
{
    // Gives the value that colour has in the screen's format; it reads no pixel.
    return SDL_MapRGB(screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

bool RegionHasColour(int x, int y, int width, int height, int r, int g, int b)
{
    Uint32 wanted = ScreenColour(r, g, b);
    // The rectangle is cut at the screen's edge: x 310 with width 20 looks only at columns 310 to
    // 319.
    for (int py = y; py < y + height && py < 240; py++)
        for (int px = x; px < x + width && px < 320; px++)
            if (PixelAt(px, py) == wanted)
                return true;
    return false;
}

bool RegionIsDrawn(int x, int y, int width, int height)
{
    for (int py = y; py < y + height && py < 240; py++)
        for (int px = x; px < x + width && px < 320; px++)
            if (PixelAt(px, py) != 0)
                return true;
    return false;
}

bool ScreenIsBlack()
{
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            if (PixelAt(x, y) != 0)
                return false;
    return true;
}

void PressKeyAndPass(SDLKey key)
{
    PressKey(key);
    Pass();
}

void PressButtonAndPass(int button)
{
    PressButton(button);
    Pass();
}
