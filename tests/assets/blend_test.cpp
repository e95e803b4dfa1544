// See-through sprites drawn by learned tables must give the pixels of
// drawSprite's own blend, over every background value there is.
#include "assets/blend.h"
#include "assets/draw.h"
#include "assets/image_slots.h"
#include "assets/images.h"
#include "shell/globals.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

class LearnedBlending : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    void TearDown() override { StopGame(); }
};

SDL_Surface* EveryValue()
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                static_cast<Uint16>(y * 256 + x);
    return s;
}

// A copy of a sprite, keyed and see-through alike but never learned: drawn,
// it takes drawSprite's own blend.
SDL_Surface* Unlearned(SDL_Surface* sprite)
{
    SDL_Surface* copy = SDL_ConvertSurface(sprite, sprite->format, SDL_SWSURFACE);
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY, sprite->format->colorkey);
    SDL_SetAlpha(copy, SDL_SRCALPHA, sprite->format->alpha);
    return copy;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (reinterpret_cast<Uint16*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x] !=
                reinterpret_cast<Uint16*>(static_cast<Uint8*>(b->pixels) + y * b->pitch)[x]) {
                ADD_FAILURE() << "first difference at " << x << ", " << y;
                return false;
            }
    return true;
}

}  // namespace

// Tiled over a surface of all 65536 values (and shifted by half a sprite, so
// that every sprite pixel meets many), each of the shields and the enemy
// shot, learned at start-up, draws what drawSprite's own blend draws.
TEST_F(LearnedBlending, SeeThroughEffectsDrawTheBlendsPixelsOverEveryValue)
{
    for (int slot : {SHIELD_IMAGE, UPGRADED_SHIELD_IMAGE, ENEMY_SHOT_IMAGE}) {
        SCOPED_TRACE(slot);
        SDL_Surface* sprite = EffectsSurface[slot];
        ASSERT_TRUE(drawLearned(sprite, screen, 0, 0, -100, -100, sprite->w, sprite->h)) << "learned at start-up";
        SDL_Surface* copy = Unlearned(sprite);
        ASSERT_FALSE(drawLearned(copy, screen, 0, 0, -100, -100, copy->w, copy->h));
        for (int shift : {0, sprite->w / 2}) {
            SDL_Surface* byTables = EveryValue();
            SDL_Surface* byBlend = EveryValue();
            for (int y = -shift; y < 256; y += sprite->h) {
                for (int x = -shift; x < 256; x += sprite->w) {
                    drawSprite(sprite, byTables, 0, 0, x, y, sprite->w, sprite->h);
                    drawSprite(copy, byBlend, 0, 0, x, y, copy->w, copy->h);
                }
            }
            EXPECT_TRUE(SamePixels(byTables, byBlend));
            SDL_FreeSurface(byTables);
            SDL_FreeSurface(byBlend);
        }
        SDL_FreeSurface(copy);
    }
}

// What the tables cannot stand for is left to the library.
TEST_F(LearnedBlending, OnlyKeyedSeeThroughFiveSixFiveSpritesAreLearned)
{
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_FALSE(LearnBlending(plain, screen)) << "no key, no alpha";
    SDL_SetColorKey(plain, SDL_SRCCOLORKEY, 0);
    EXPECT_FALSE(LearnBlending(plain, screen)) << "no alpha";
    SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_SetColorKey(wide, SDL_SRCCOLORKEY, 0);
    SDL_SetAlpha(wide, SDL_SRCALPHA, 96);
    EXPECT_FALSE(LearnBlending(wide, screen)) << "32-bit";
    SDL_FreeSurface(plain);
    SDL_FreeSurface(wide);
}

// A learned sprite given another alpha later is blended afresh, at the new
// alpha.
TEST_F(LearnedBlending, ASpriteChangedAfterLearningIsBlendedAfresh)
{
    SDL_Surface* shot = EffectsSurface[ENEMY_SHOT_IMAGE];
    SDL_SetAlpha(shot, SDL_SRCALPHA, 40);
    EXPECT_FALSE(drawLearned(shot, screen, 0, 0, 10, 10, shot->w, shot->h));
    SDL_Surface* copy = Unlearned(shot);
    SDL_Surface* byDraw = EveryValue();
    SDL_Surface* byBlend = EveryValue();
    drawSprite(shot, byDraw, 0, 0, 3, 3, shot->w, shot->h);
    drawSprite(copy, byBlend, 0, 0, 3, 3, copy->w, copy->h);
    EXPECT_TRUE(SamePixels(byDraw, byBlend));
    SDL_FreeSurface(copy);
    SDL_FreeSurface(byDraw);
    SDL_FreeSurface(byBlend);
}
