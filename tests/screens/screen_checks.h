// What the screen tests share: a started game per test, a count of the
// sound effects a piece of code plays, and looks at pictures and pixels.
#ifndef ZX_TESTS_SCREENS_SCREEN_CHECKS_H
#define ZX_TESTS_SCREENS_SCREEN_CHECKS_H

#include <SDL/SDL.h>
#include <functional>
#include <gtest/gtest.h>

// Starts the game (splash pending, clock at 1000) and stops it afterwards.
// The screens' globals outlive a test, so each test sets what it relies on.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Empties SDL's event queue.
void DrainEvents();

// How many sound effects `action` starts: every channel is halted before and
// after, and each play ends exactly once, by finishing or by the halt.
int EffectsPlayedBy(const std::function<void()>& action);

// Which picture of the backdrop archive `menu` holds (0..4), or -1.
int MenuPicture();

// True when the two surfaces have the same size and pixels.
bool SameImage(SDL_Surface* a, SDL_Surface* b);

// True when some pixel of the screen's rectangle has exactly this colour.
bool RegionHasColour(int x, int y, int width, int height, int r, int g, int b);
// True when some pixel of the screen's rectangle is not black.
bool RegionIsDrawn(int x, int y, int width, int height);
// The screen's pixel at (x, y), as r, g, b mapped to the screen's format.
Uint32 ScreenColour(int r, int g, int b);
// True when every pixel of the screen is black.
bool ScreenIsBlack();

// Presses the key and the button, then one pass: the common "either input".
void PressKeyAndPass(SDLKey key);
void PressButtonAndPass(int button);

#endif
