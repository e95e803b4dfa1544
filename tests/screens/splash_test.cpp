#include "screens/splash.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "assets/lcb.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

class SplashTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        bFadeIn = true;
        iCopyrightAlpha = 0;
        lLastCopyright = 0;
    }

    // One pass 71 ms after the last step: always a step.
    void Step()
    {
        DriveClock(lLastCopyright + 71);
        Pass();
    }
};

Uint8 PictureAlpha()
{
    return background->format->alpha;
}

TEST_F(SplashTest, FadesInBySixteenAndEndsAtTwoHundredFiftyFive)
{
    ASSERT_EQ(PlayMode, MODE_SPLASH);
    for (int step = 1; step <= 15; step++) {
        Step();
        EXPECT_EQ(iCopyrightAlpha, 16 * step);
        EXPECT_EQ(PictureAlpha(), 16 * step);
        EXPECT_TRUE(bFadeIn);
    }
    Step();
    EXPECT_EQ(iCopyrightAlpha, 255);
    EXPECT_EQ(PictureAlpha(), 255);
    EXPECT_FALSE(bFadeIn);
    EXPECT_EQ(lLastCopyright, GetTicks() + 7000);
    EXPECT_EQ(PlayMode, MODE_SPLASH);
}

TEST_F(SplashTest, AFrameWithinSeventyMillisecondsOnlyRedraws)
{
    Pass();  // at tick 1000, long after tick 0: the first step
    ASSERT_EQ(iCopyrightAlpha, 16);
    Uint32 stepped = lLastCopyright;
    Uint32 firstFrame = ScreenHash();
    AdvanceClock(70);
    Pass();
    EXPECT_EQ(iCopyrightAlpha, 16);
    EXPECT_EQ(lLastCopyright, stepped);
    EXPECT_EQ(ScreenHash(), firstFrame);
    AdvanceClock(1);
    Pass();
    EXPECT_EQ(iCopyrightAlpha, 32);
    EXPECT_NE(ScreenHash(), firstFrame);
}

TEST_F(SplashTest, HoldsFullyOpaqueForSevenSecondsThenFadesOut)
{
    for (int step = 0; step < 16; step++)
        Step();
    ASSERT_EQ(iCopyrightAlpha, 255);
    Uint32 opaqueAt = GetTicks();
    DriveClock(opaqueAt + 7070);
    Pass();
    EXPECT_EQ(iCopyrightAlpha, 255);
    DriveClock(opaqueAt + 7071);
    Pass();
    EXPECT_EQ(iCopyrightAlpha, 239);
    EXPECT_EQ(PictureAlpha(), 239);
}

TEST_F(SplashTest, FadeOutEndsOnABlackFrameAndLeavesThePictureOpaque)
{
    for (int step = 0; step < 16; step++)
        Step();
    for (int alpha = 239; alpha > 0; alpha -= 16) {
        Step();
        EXPECT_EQ(iCopyrightAlpha, alpha);
        EXPECT_EQ(PlayMode, MODE_SPLASH);
    }
    Step();
    EXPECT_EQ(iCopyrightAlpha, 0);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_TRUE(ScreenIsBlack());
    EXPECT_EQ(PictureAlpha(), 255);
    EXPECT_TRUE(background->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(bFadeIn);
}

TEST_F(SplashTest, LastsAboutNineAndAHalfSecondsAtAnyFrameRate)
{
    Uint32 start = GetTicks();
    SkipSplash();
    Uint32 took = GetTicks() - start;
    // The first step comes at the first pass; 15 more steps in, 71 ms apart;
    // the hold; the first step out and 15 more, 71 ms apart.
    EXPECT_EQ(took, 1u + 15 * 71 + 7071 + 15 * 71);
}

TEST_F(SplashTest, FullOpacityShowsThePicture)
{
    for (int step = 0; step < 16; step++)
        Step();
    Pass();
    SDL_Surface* picture = LoadImage("data/zentarix4.lcb", 4);
    int differences = 0;
    for (int y = 0; y < 240; y += 3)
        for (int x = 0; x < 320; x += 3)
            differences += PixelAt(x, y) != reinterpret_cast<const Uint16*>(
                                                static_cast<const Uint8*>(picture->pixels) + y * picture->pitch)[x];
    FreeImage(picture);
    EXPECT_EQ(differences, 0);
}

// The plain way: the picture, as it now is, drawn keyed and blended over black
// in one piece.
SDL_Surface* PlainSplash()
{
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, f->Rmask, f->Gmask, f->Bmask, 0);
    SDL_FillRect(plain, nullptr, 0);
    drawSprite(background, plain, 0, 0, 0, 0, 320, 240);
    return plain;
}

// A band of many shades across the picture, so that many values are blended.
void PaintShades(int seed)
{
    SDL_LockSurface(background);
    for (int y = 100; y < 140; y++) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(background->pixels) + y * background->pitch);
        for (int x = 0; x < 320; x++)
            row[x] = static_cast<Uint16>((x * 37 + y * 1013 + seed) % 4 ? x * 211 + y * 97 + seed : 0);
    }
    SDL_UnlockSurface(background);
}

// Every frame of the fade, the hold and the fade-out is what the keyed,
// blended blit of the picture over black gives; so is a frame after the
// picture's pixels changed at the same alpha.
TEST_F(SplashTest, EveryFrameIsThePictureBlendedOverBlack)
{
    PaintShades(0);
    auto expectPlain = [](const char* when) {
        SDL_Surface* plain = PlainSplash();
        SDL_LockSurface(screen);
        EXPECT_TRUE(SameImage(screen, plain)) << when << " at alpha " << iCopyrightAlpha;
        SDL_UnlockSurface(screen);
        SDL_FreeSurface(plain);
    };
    for (int step = 0; step < 16; step++) {
        Step();
        expectPlain("fading in");
    }
    AdvanceClock(1);
    Pass();
    expectPlain("holding");
    DriveClock(lLastCopyright + 71);
    for (int step = 0; step < 15; step++) {
        Step();
        expectPlain("fading out");
        if (step == 7) {
            PaintShades(5);
            AdvanceClock(1);
            Pass();
            expectPlain("changed pixels at the same alpha");
        }
    }
}

TEST_F(SplashTest, IgnoresEveryInput)
{
    PressKey(SDLK_ESCAPE);
    PressKey(SDLK_z);
    PressKey(SDLK_RETURN);
    PressButton(15);
    PressButton(8);
    for (int step = 0; step < 5; step++)
        Step();
    EXPECT_EQ(PlayMode, MODE_SPLASH);
    EXPECT_FALSE(bQuit);
    EXPECT_EQ(iCopyrightAlpha, 80);
    // The presses are still waiting: the splash never took them.
    SDL_Event waitingEvents[64];
    int waiting = SDL_PeepEvents(waitingEvents, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
    EXPECT_GE(waiting, 5);
    DrainEvents();
}

}  // namespace
