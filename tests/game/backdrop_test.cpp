// The starfield and the backdrop's four states, drawn onto plain surfaces
// that stand in for the screen and the backdrop picture.
#include "game/backdrop.h"

#include "assets/images.h"
#include "shell/globals.h"
#include "shell/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

const Uint16 BLUE = 0x001F;
const Uint16 WHITE = 0xFFFF;

SDL_Surface* MakeSurface(Uint16 fill)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, fill);
    return s;
}

Uint16 Pixel(SDL_Surface* s, int x, int y)
{
    return *reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 2);
}

// A blue picture as the backdrop, a black screen, the clock driven.
class Backdrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedScreen = screen;
        savedBackground = background;
        screen = MakeSurface(0);
        background = MakeSurface(BLUE);
        DriveClock(100000);
        lLastBGScroll = 0;
        iBackgroundMode = BACKDROP_STANDING;
        iBackgroundScroll = 0;
        srandom(7);
        GenerateStarField();
    }
    void TearDown() override
    {
        SDL_FreeSurface(screen);
        SDL_FreeSurface(background);
        screen = savedScreen;
        background = savedBackground;
        UseRealClock();
    }

    // One frame's scenery, 41 ms after the last: always a scroll step.
    void Frame(int waveType = 0)
    {
        AdvanceClock(41);
        DrawScenery(waveType);
    }

    // The screen rows that show the picture: first and count. The sky
    // elsewhere is black, or white where a star is.
    void ExpectPictureRows(int first, int count)
    {
        for (int y = 0; y < 240; y++) {
            bool inside = y >= first && y < first + count;
            Uint16 pixel = Pixel(screen, 5, y);
            if (inside)
                ASSERT_EQ(pixel, BLUE) << "row " << y;
            else
                ASSERT_TRUE(pixel == 0 || pixel == WHITE) << "row " << y;
        }
    }

    SDL_Surface* savedScreen = nullptr;
    SDL_Surface* savedBackground = nullptr;
};

}  // namespace

TEST_F(Backdrop, StarsArePlacedOnScreenAsSinglePixels)
{
    bool spread = false;
    for (const SDL_Rect& star : starfield) {
        EXPECT_GE(star.x, 0);
        EXPECT_LE(star.x, 318);
        EXPECT_GE(star.y, 0);
        EXPECT_LE(star.y, 238);
        EXPECT_EQ(star.w, 1);
        EXPECT_EQ(star.h, 1);
        spread |= star.x != starfield[0].x;
    }
    EXPECT_TRUE(spread);
}

TEST_F(Backdrop, StarsFallTwoPixelsAndWrapToTheTop)
{
    const struct Case {
        Sint16 y, yAfter;
        bool newX;
    } cases[] = {
        {0, 2, false}, {237, 239, false}, {238, 1, true}, {239, 2, true},
    };
    for (const Case& c : cases) {
        // An x off the screen shows whether a new one was drawn.
        starfield[0].x = 500;
        starfield[0].y = c.y;
        UpdateStarField();
        EXPECT_EQ(starfield[0].y, c.yAfter) << "from " << c.y;
        if (c.newX) {
            EXPECT_GE(starfield[0].x, 0);
            EXPECT_LE(starfield[0].x, 318);
        } else {
            EXPECT_EQ(starfield[0].x, 500);
        }
    }
}

TEST_F(Backdrop, StarsAreDrawnWhite)
{
    starfield[0].x = 17;
    starfield[0].y = 33;
    DrawStarField();
    EXPECT_EQ(Pixel(screen, 17, 33), WHITE);
    EXPECT_EQ(starfield[0].w, 1) << "the star's own rectangle is left alone";
}

TEST_F(Backdrop, ScrollStepsAtMostEvery41Milliseconds)
{
    iBackgroundMode = BACKDROP_LEAVING;
    lLastBGScroll = GetTicks();
    AdvanceClock(40);
    ScrollBackgroundOff();
    EXPECT_EQ(iBackgroundScroll, 0);
    AdvanceClock(1);
    ScrollBackgroundOff();
    EXPECT_EQ(iBackgroundScroll, 1);
    EXPECT_EQ(lLastBGScroll, GetTicks());
    ScrollBackgroundOff();
    EXPECT_EQ(iBackgroundScroll, 1);
}

TEST_F(Backdrop, LeavingTakes240StepsAndTheLastDrawsOneRow)
{
    iBackgroundMode = BACKDROP_LEAVING;
    Frame();
    EXPECT_EQ(iBackgroundScroll, 1);
    ExpectPictureRows(1, 239);
    for (int step = 2; step <= 239; step++)
        Frame();
    EXPECT_EQ(iBackgroundMode, BACKDROP_LEAVING);
    EXPECT_EQ(iBackgroundScroll, 239);
    Frame();  // step 240
    EXPECT_EQ(iBackgroundMode, BACKDROP_NONE);
    EXPECT_EQ(iBackgroundScroll, 239);
    ExpectPictureRows(239, 1);
    Frame();
    ExpectPictureRows(0, 0);
}

TEST_F(Backdrop, ArrivingTakes239StepsAndTheLastDrawsTheWholePicture)
{
    iBackgroundMode = BACKDROP_ARRIVING;
    iBackgroundScroll = -239;
    Frame();
    EXPECT_EQ(iBackgroundScroll, -238);
    ExpectPictureRows(0, 2);
    for (int step = 2; step <= 238; step++)
        Frame();
    EXPECT_EQ(iBackgroundMode, BACKDROP_ARRIVING);
    EXPECT_EQ(iBackgroundScroll, -1);
    Frame();  // step 239
    EXPECT_EQ(iBackgroundMode, BACKDROP_STANDING);
    EXPECT_EQ(iBackgroundScroll, 0);
    ExpectPictureRows(0, 240);
}

TEST_F(Backdrop, ArrivingSlidesThePictureDownFromAboveTheScreen)
{
    // The picture's bottom ten rows red: at offset -10 picture row r is on
    // screen row r - 10, so the red band sits on rows 220..229.
    SDL_Rect bottom = {0, 230, 320, 10};
    SDL_FillRect(background, &bottom, 0xF800);
    iBackgroundMode = BACKDROP_ARRIVING;
    iBackgroundScroll = -11;
    Frame();
    ASSERT_EQ(iBackgroundScroll, -10);
    EXPECT_EQ(Pixel(screen, 5, 0), BLUE);
    EXPECT_EQ(Pixel(screen, 5, 219), BLUE);
    EXPECT_EQ(Pixel(screen, 5, 220), 0xF800);
    EXPECT_EQ(Pixel(screen, 5, 229), 0xF800);
    EXPECT_EQ(Pixel(screen, 5, 230), 0);
}

TEST_F(Backdrop, StarsMoveOnlyWhenTheStateSaysSo)
{
    const struct Case {
        int mode;
        int scroll;
        int waveType;
        bool moves;
    } cases[] = {
        {BACKDROP_STANDING, 0, 0, false},
        {BACKDROP_STANDING, 0, 2, false},
        {BACKDROP_NONE, 239, 0, false},
        {BACKDROP_NONE, 239, 2, true},
        {BACKDROP_LEAVING, 10, 0, true},
        {BACKDROP_ARRIVING, -100, 0, true},
        {7, 0, 2, false},
    };
    for (const Case& c : cases) {
        iBackgroundMode = c.mode;
        iBackgroundScroll = c.scroll;
        starfield[0].y = 100;
        Frame(c.waveType);
        EXPECT_EQ(starfield[0].y, c.moves ? 102 : 100) << "mode " << c.mode << ", wave type " << c.waveType;
    }
}

TEST_F(Backdrop, StandingDrawsTheWholePictureAndUnknownStatesNothing)
{
    Frame();
    ExpectPictureRows(0, 240);
    iBackgroundMode = 7;
    Frame();
    ExpectPictureRows(0, 0);
}

TEST_F(Backdrop, WaveChangeTransitions)
{
    const struct Case {
        int mode, scroll, newType, previousType;
        int wantMode, wantScroll;
    } cases[] = {
        // Open space after a standing backdrop: it starts to leave.
        {BACKDROP_STANDING, 0, 2, 0, BACKDROP_LEAVING, 0},
        // Open space again: nothing changes, in whatever state.
        {BACKDROP_LEAVING, 57, 2, 2, BACKDROP_LEAVING, 57},
        {BACKDROP_NONE, 239, 2, 2, BACKDROP_NONE, 239},
        {BACKDROP_ARRIVING, -30, 2, 0, BACKDROP_ARRIVING, -30},
        // Over the backdrop after open space: it arrives from the top,
        // restarting whatever it was doing.
        {BACKDROP_NONE, 239, 0, 2, BACKDROP_ARRIVING, -239},
        {BACKDROP_LEAVING, 57, 1, 2, BACKDROP_ARRIVING, -239},
        {BACKDROP_ARRIVING, -30, 0, 2, BACKDROP_ARRIVING, -239},
        {BACKDROP_STANDING, 0, 3, 2, BACKDROP_ARRIVING, -239},
        // Over the backdrop after over the backdrop: nothing.
        {BACKDROP_STANDING, 0, 0, 0, BACKDROP_STANDING, 0},
        {BACKDROP_NONE, 239, 1, 3, BACKDROP_NONE, 239},
    };
    for (const Case& c : cases) {
        iBackgroundMode = c.mode;
        iBackgroundScroll = c.scroll;
        BackdropWaveChange(c.newType, c.previousType);
        EXPECT_EQ(iBackgroundMode, c.wantMode) << "mode " << c.mode << ", " << c.previousType << " -> " << c.newType;
        EXPECT_EQ(iBackgroundScroll, c.wantScroll) << "mode " << c.mode << ", " << c.previousType << " -> "
                                                  << c.newType;
    }
}

namespace {

// A picture of coloured blocks with black (see-through) holes, and stars on
// its colour, in its holes and where no picture is.
void PaintHoledPicture(SDL_Surface* picture)
{
    for (int y = 0; y < 240; y += 8) {
        for (int x = 0; x < 320; x += 8) {
            SDL_Rect block = {static_cast<Sint16>(x), static_cast<Sint16>(y), 8, 8};
            Uint16 colour = (x / 8 + y / 8) % 3 == 0 ? 0 : static_cast<Uint16>(0x0841 * (1 + (x + y) % 29));
            SDL_FillRect(picture, &block, colour);
        }
    }
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
}

// The plain way: clear, every star, the picture keyed over them.
void DrawPlainly(SDL_Surface* target, const SDL_Rect (&stars)[STARS], SDL_Rect from, SDL_Rect to, bool picture)
{
    SDL_FillRect(target, nullptr, 0);
    for (SDL_Rect star : stars)
        SDL_FillRect(target, &star, WHITE);
    if (picture)
        SDL_BlitSurface(background, &from, target, &to);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < 240; y++) {
        for (int x = 0; x < 320; x++) {
            if (Pixel(a, x, y) != Pixel(b, x, y)) {
                ADD_FAILURE() << "first difference at " << x << ", " << y;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Every state, with the picture's alpha unset and at the 255 the splash
// leaves: the same pixels as clearing, drawing every star and then the
// picture keyed over them. The picture's colour key is left as it was.
TEST_F(Backdrop, SceneryShowsTheStarsThroughThePicturesBlackOnly)
{
    PaintHoledPicture(background);
    for (int i = 0; i < STARS; i++)
        starfield[i] = SDL_Rect{static_cast<Sint16>(3 + 5 * i), static_cast<Sint16>(2 + 37 * i % 238), 1, 1};
    struct Case {
        int mode;
        int scroll;  // before the frame's scroll step
        bool alpha;
    };
    const Case cases[] = {
        {BACKDROP_STANDING, 0, false}, {BACKDROP_STANDING, 0, true}, {BACKDROP_LEAVING, 40, false},
        {BACKDROP_ARRIVING, -61, true}, {BACKDROP_ARRIVING, -1, false}, {BACKDROP_NONE, 239, false},
    };
    SDL_Surface* plain = MakeSurface(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", scroll " << c.scroll << ", alpha " << c.alpha);
        if (c.alpha)
            SDL_SetAlpha(background, SDL_SRCALPHA, 255);
        iBackgroundMode = c.mode;
        iBackgroundScroll = c.scroll;
        SDL_Rect stars[STARS];
        std::copy(std::begin(starfield), std::end(starfield), std::begin(stars));
        SDL_FillRect(screen, nullptr, 0x1234);  // whatever the last frame left
        Frame(2);
        int s = iBackgroundScroll;
        SDL_Rect from = {0, 0, 320, 240}, to = {0, 0, 320, 240};
        if (c.mode == BACKDROP_LEAVING)
            from.h = to.h = static_cast<Uint16>(240 - s), to.y = static_cast<Sint16>(s);
        if (c.mode == BACKDROP_ARRIVING)
            from.h = to.h = static_cast<Uint16>(240 + s), from.y = static_cast<Sint16>(-s);
        DrawPlainly(plain, stars, from, to, c.mode != BACKDROP_NONE);
        EXPECT_TRUE(SamePixels(screen, plain));
        EXPECT_TRUE(background->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(background->format->colorkey, 0u);
        SDL_SetAlpha(background, 0, 255);
    }
    SDL_FreeSurface(plain);
}
