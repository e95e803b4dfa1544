// Images with an alpha of their own (the shield bubble, the aimed shots, the
// fading splash) are blended by the game itself: the same pixels on both SDL
// libraries, and on the classic library the very pixels its own blit gives.
#include "assets/draw.h"


#include <gtest/gtest.h>

#include <cstdlib>

namespace {

SDL_Surface* Image565(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
}

Uint16& Pixel(SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// The SDL 1.2 API over SDL2 calls itself 1.2.50 or later.
bool ClassicLibrary()
{
    return SDL_Linked_Version()->patch < 50;
}

class AlphaBlendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

// Worked examples, as the classic library blends them: channels widened by
// shifting, ((s - d) * a + 255) >> 8 added to d, narrowed by shifting.
TEST_F(AlphaBlendTest, BlendsAsTheClassicLibraryOnEitherLibrary)
{
    struct Case {
        Uint16 source, target;
        int alpha;
        Uint16 expected;
    };
    const Case cases[] = {
        {0xFFFF, 0x0000, 192, 0xBDF7},  // an aimed shot over black space
        {0xFFFF, 0x0000, 96, 0x5AEB},   // the shield over black
        {0x0841, 0xFFFF, 192, 0x4228},  // darker over lighter: the sum rounds down
        {0xF800, 0x07E0, 96, 0x5CE0},
        {0x1234, 0xABCD, 16, 0x9BAD},
        {0xFFFF, 0xFFFF, 96, 0xFFFF},
        {0x001F, 0xF800, 240, 0x101D},
    };
    SDL_Surface* source = Image565(1, 1);
    SDL_Surface* target = Image565(1, 1);
    SDL_SetColorKey(source, SDL_SRCCOLORKEY, 0);
    for (const Case& c : cases) {
        Pixel(source, 0, 0) = c.source;
        Pixel(target, 0, 0) = c.target;
        SDL_SetAlpha(source, SDL_SRCALPHA, static_cast<Uint8>(c.alpha));
        drawSprite(source, target, 0, 0, 0, 0, 1, 1);
        EXPECT_EQ(Pixel(target, 0, 0), c.expected) << std::hex << c.source << " over " << c.target;
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}

// On the classic library, every pair of pixels at the game's two alphas and
// a few others comes out as SDL's own blit makes it.
TEST_F(AlphaBlendTest, MatchesTheClassicLibrarysOwnBlit)
{
    if (!ClassicLibrary())
        GTEST_SKIP() << "SDL2 under the SDL 1.2 API rounds its own way";
    SDL_Surface* source = Image565(256, 256);
    SDL_Surface* ours = Image565(256, 256);
    SDL_Surface* theirs = Image565(256, 256);
    SDL_SetColorKey(source, SDL_SRCCOLORKEY, 0);
    for (int alpha : {16, 96, 128, 192, 240}) {
        for (int i = 0; i < 65536; i++) {
            Pixel(source, i % 256, i / 256) = static_cast<Uint16>(i * 40503u + alpha);
            Pixel(ours, i % 256, i / 256) = Pixel(theirs, i % 256, i / 256) =
                static_cast<Uint16>((i * 2654435761u) >> 16);
        }
        SDL_SetAlpha(source, SDL_SRCALPHA, static_cast<Uint8>(alpha));
        drawSprite(source, ours, 0, 0, 0, 0, 256, 256);
        SDL_BlitSurface(source, nullptr, theirs, nullptr);
        int differ = 0;
        for (int i = 0; i < 65536; i++)
            differ += Pixel(ours, i % 256, i / 256) != Pixel(theirs, i % 256, i / 256);
        EXPECT_EQ(differ, 0) << "alpha " << alpha;
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

// Off the edges and through a clip rectangle, the blended image covers the
// very pixels an opaque blit of it covers; the key colour leaves the target.
TEST_F(AlphaBlendTest, ClipsAsSdlDoesAndSkipsTheKeyColour)
{
    SDL_Surface* image = Image565(12, 10);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 12; x++)
            Pixel(image, x, y) = (x + y) % 4 == 0 ? 0 : 0xFFFF;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, 0);
    SDL_Surface* blended = Image565(40, 30);
    SDL_Surface* copied = Image565(40, 30);
    struct Place {
        int srcX, srcY, x, y, w, h;
    };
    const Place places[] = {
        {0, 0, 5, 5, 12, 10}, {0, 0, -4, -3, 12, 10}, {0, 0, 33, 25, 12, 10}, {-3, -2, 0, 0, 12, 10},
        {4, 3, 10, 10, 20, 20}, {0, 0, 2, 2, 12, 10},
    };
    for (const Place& p : places) {
        SDL_FillRect(blended, nullptr, 0);
        SDL_FillRect(copied, nullptr, 0);
        SDL_Rect clip = MakeRect(1, 1, 37, 27);
        SDL_SetClipRect(blended, &clip);
        SDL_SetClipRect(copied, &clip);
        SDL_SetAlpha(image, SDL_SRCALPHA, 192);
        drawSprite(image, blended, p.srcX, p.srcY, p.x, p.y, p.w, p.h);
        SDL_SetAlpha(image, 0, 255);
        drawSprite(image, copied, p.srcX, p.srcY, p.x, p.y, p.w, p.h);
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++)
                ASSERT_EQ(Pixel(blended, x, y), Pixel(copied, x, y) ? 0xBDF7 : 0)
                    << "at " << x << "," << y << " placed at " << p.x << "," << p.y;
    }
    // No alpha at all draws nothing.
    SDL_FillRect(blended, nullptr, 0);
    SDL_SetAlpha(image, SDL_SRCALPHA, 0);
    drawSprite(image, blended, 0, 0, 5, 5, 12, 10);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            ASSERT_EQ(Pixel(blended, x, y), 0);
    SDL_FreeSurface(image);
    SDL_FreeSurface(blended);
    SDL_FreeSurface(copied);
}
