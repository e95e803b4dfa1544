// Loading images from archives on disk, the tables' transparency, and the
// drawing primitives on the real (dummy) video surface.
#include "assets/draw.h"
#include "assets/images.h"
#include "assets/lcb.h"
#include "shell/globals.h"
#include "tests/support/harness.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// Writes the bytes as a file in the current folder, which is the test folder once EnterTestFolder
// has run.
void WriteFile(const char* path, const std::vector<unsigned char>& bytes)
{
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// Runs the whole start-up, so the screen, fonts and image tables exist in each test, and stops the
// game after it.
class LoadedGame : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    void TearDown() override { StopGame(); }
};

}  // namespace

// A 320x240 picture at 16 bits has a pitch of 320 * 2 = 640 bytes with no padding. The last pixel
// can therefore be read flat at 239 * 320 + 319.
TEST(LoadImage, FullScreenPictureHasAPackedPitch)
{
    EnterTestFolder();
    LcbPicture picture = {320, 240, std::vector<Uint16>(320 * 240, 0)};
    picture.pixels[239 * 320 + 319] = 0xFFFF;
    WriteFile("full.lcb", EncodeLcb({picture}));
    SDL_Surface* image = LoadImage("full.lcb", 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pitch, 640);
    EXPECT_EQ(image->format->BitsPerPixel, 16);
    EXPECT_EQ(image->format->Rmask, 0xF800u);
    EXPECT_EQ(static_cast<Uint16*>(image->pixels)[239 * 320 + 319], 0xFFFF);
    // FreeImage takes the pointer by reference and leaves it null, as the next line checks.
    FreeImage(image);
    EXPECT_EQ(image, nullptr);
    RestoreWorkingFolder();
}

// The threadsafe style runs each death check in a fresh run of the test binary, which then exits
// with code 1 and prints the file name.
TEST(LoadImageDeathTest, BadArchivesEndTheProgramNamingFileAndImage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnterTestFolder();
    // Forty zero bytes cannot hold image 3, so the message must name both the archive and the
    // image index.
    WriteFile("short.lcb", std::vector<unsigned char>(40, 0));
    EXPECT_EXIT(LoadImage("missing.lcb", 0), ::testing::ExitedWithCode(1), "missing.lcb: cannot open");
    EXPECT_EXIT(LoadImage("short.lcb", 3), ::testing::ExitedWithCode(1), "short.lcb: image 3: ");
    RestoreWorkingFolder();
}

// Ship and power-up images are all keyed. Among the effects, only the two shields (alpha 96) and
// the enemy shot (alpha 192) also blend. Comms images are keyed only within the talk range. The
// menu picture is opaque and the background is keyed.
TEST_F(LoadedGame, TablesAreKeyedAndBlendedAsDrawn)
{
    for (SDL_Surface* image : ShipsSurface)
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
    for (int i = 0; i < EFFECT_IMAGES; i++) {
        EXPECT_TRUE(EffectsSurface[i]->flags & SDL_SRCCOLORKEY) << i;
        bool blended = i == SHIELD_IMAGE || i == UPGRADED_SHIELD_IMAGE || i == ENEMY_SHOT_IMAGE;
        EXPECT_EQ((EffectsSurface[i]->flags & SDL_SRCALPHA) != 0, blended) << i;
    }
    EXPECT_EQ(EffectsSurface[SHIELD_IMAGE]->format->alpha, 96);
    EXPECT_EQ(EffectsSurface[UPGRADED_SHIELD_IMAGE]->format->alpha, 96);
    EXPECT_EQ(EffectsSurface[ENEMY_SHOT_IMAGE]->format->alpha, 192);
    for (SDL_Surface* image : PowerUpSurface)
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
    for (int i = 0; i < COMMS_IMAGES; i++)
        EXPECT_EQ((CommsSurface[i]->flags & SDL_SRCCOLORKEY) != 0, i >= FIRST_TALK_IMAGE && i <= LAST_TALK_IMAGE) << i;
    EXPECT_FALSE(menu->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(background->flags & SDL_SRCCOLORKEY);
}

TEST_F(LoadedGame, ColourKeyedBlackIsNotDrawnButOpaqueBlackIs)
{
    // A 2x1 image: black then white. Keyed, the black leaves the red below.
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    static_cast<Uint16*>(image->pixels)[0] = 0;
    static_cast<Uint16*>(image->pixels)[1] = 0xFFFF;
    // Red at full strength packs to 0xF800 in the 5-6-5 layout used by the checks below.
    FillRect(screen, 0, 0, 4, 2, 255, 0, 0);
    // Unkeyed, the black pixel overwrites the red at (0,0).
    drawSprite(image, screen, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(PixelAt(0, 0), 0x0000);
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, 0);
    drawSprite(image, screen, 0, 0, 0, 1, 2, 1);
    EXPECT_EQ(PixelAt(0, 1), 0xF800);
    EXPECT_EQ(PixelAt(1, 1), 0xFFFF);
    SDL_FreeSurface(image);
}

TEST_F(LoadedGame, SpritesClipToBothSurfaces)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(image, nullptr, 0x07E0);
    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    // Larger than the source, and partly off the top-left of the screen.
    EXPECT_EQ(drawSprite(image, screen, 0, 0, -2, -2, 40, 40), 0);
    EXPECT_EQ(PixelAt(1, 1), 0x07E0);
    EXPECT_EQ(PixelAt(2, 2), 0x0000);
    // Near the bottom-right corner: clipped, never wrapped to the left.
    drawSprite(image, screen, 0, 0, 318, 238, 4, 4);
    EXPECT_EQ(PixelAt(319, 239), 0x07E0);
    EXPECT_EQ(PixelAt(0, 239), 0x0000);
    // A source rectangle running past the image's bottom draws the rows there are.
    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    // Starting at row 2 of a 4-row image leaves two rows, so screen rows 100 and 101 turn green
    // and row 102 stays black.
    drawSprite(image, screen, 0, 2, 100, 100, 4, 240);
    EXPECT_EQ(PixelAt(100, 101), 0x07E0);
    EXPECT_EQ(PixelAt(100, 102), 0x0000);
    SDL_FreeSurface(image);
}

TEST_F(LoadedGame, LoadMenuReplacesThePictureInPlace)
{
    // The old picture is freed first: the sanitizer build reports it otherwise.
    LoadMenu(TITLE_PICTURE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->w, 320);
    EXPECT_EQ(menu->h, 240);
    LoadBackground(SPLASH_PICTURE);
    EXPECT_TRUE(background->flags & SDL_SRCCOLORKEY);
}

namespace {

// Draws text onto a black screen and returns a hash of the screen.
Uint32 TextHash(int fontChoice, const char* text, int r, int g, int b)
{
    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    drawText(screen, fontChoice, text, 10, 10, r, g, b);
    return ScreenHash();
}

}  // namespace

TEST_F(LoadedGame, TextDrawingRules)
{
    // The hash after drawing an empty string must equal the hash of a plainly cleared screen.
    Uint32 blank = TextHash(1, "", 255, 255, 255);
    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    EXPECT_EQ(ScreenHash(), blank) << "an empty string draws nothing";

    // 511 keeps its low 8 bits and becomes 255. Choice 0 draws as choice 2 does.
    EXPECT_EQ(TextHash(1, "A", 511, 0, 0), TextHash(1, "A", 255, 0, 0)) << "colours use their low 8 bits";
    EXPECT_NE(TextHash(1, "A", 255, 0, 0), TextHash(2, "A", 255, 0, 0)) << "choice 2 is the small face";
    EXPECT_EQ(TextHash(0, "A", 255, 0, 0), TextHash(2, "A", 255, 0, 0));

    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    // A drawn number must give the same pixels as drawing its decimal text, including the minus
    // sign and zero.
    drawTextInt(screen, 1, -5, 10, 10, 255, 255, 255);
    EXPECT_EQ(ScreenHash(), TextHash(1, "-5", 255, 255, 255));
    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    drawTextInt(screen, 1, 0, 10, 10, 255, 255, 255);
    EXPECT_EQ(ScreenHash(), TextHash(1, "0", 255, 255, 255));

    // Drawn again from the cache, the same text gives the same pixels.
    EXPECT_EQ(TextHash(1, "SCORE ", 255, 255, 0), TextHash(1, "SCORE ", 255, 255, 0));
}

namespace {

// A screen of every shade, so that any difference in blending shows.
void PaintShades()
{
    SDL_LockSurface(screen);
    for (int y = 0; y < 240; y++) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < 320; x++)
            row[x] = static_cast<Uint16>(x * 205 + y * 273);
    }
    SDL_UnlockSurface(screen);
}

}  // namespace

// The cache keeps a text drawn again run-length coded: over any background,
// it must draw what a fresh rendering blitted plainly draws.
TEST_F(LoadedGame, CachedTextDrawsAsAFreshRendering)
{
    struct Case {
        int fontChoice;
        const char* text;
        SDL_Color colour;
    };
    const Case cases[] = {
        {1, "HUMAN, LEAVE AND WE WILL SPARE YOU.", {255, 255, 255, 0}},
        {1, "SCORE 0123456789", {255, 255, 0, 0}},
        {2, "New Game * @%&", {0, 255, 0, 0}},
        {1, "Quit", {200, 40, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PaintShades();
        // The reference picture: choice 1 uses font and any other choice uses font1, rendered
        // fresh by SDL_ttf and blitted at (7,9) over the same shades.
        SDL_Surface* fresh = TTF_RenderText_Blended(c.fontChoice == 1 ? font : font1, c.text, c.colour);
        ASSERT_NE(fresh, nullptr);
        SDL_Rect to = {7, 9, 0, 0};
        SDL_BlitSurface(fresh, nullptr, screen, &to);
        SDL_FreeSurface(fresh);
        Uint32 plain = ScreenHash();
        // The first drawing may render the text and cache it, and the later ones draw from the
        // cache. Every drawing must match the plain hash.
        for (int drawing = 1; drawing <= 3; drawing++) {
            PaintShades();
            drawText(screen, c.fontChoice, c.text, 7, 9, c.colour.r, c.colour.g, c.colour.b);
            EXPECT_EQ(ScreenHash(), plain) << "drawing " << drawing;
        }
    }
}

// Each label's x plus its rendered width must stay within the x where its value is drawn, or, for
// the taunt, within the 320-pixel screen.
TEST_F(LoadedGame, HudLabelsLeaveRoomForTheirValues)
{
    int width = 0, height = 0;
    TTF_SizeText(font, "SCORE", &width, &height);
    EXPECT_LE(5 + width, 55) << "the score is drawn at x 55";
    TTF_SizeText(font, "LIVES", &width, &height);
    EXPECT_LE(250 + width, 290) << "the lives are drawn at x 290";
    TTF_SizeText(font, "HUMAN, LEAVE AND WE WILL SPARE YOU.", &width, &height);
    EXPECT_LE(10 + width, 320);
}
