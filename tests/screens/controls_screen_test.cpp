/*
 * Checks the controls screen, which shows picture 1 of the menu pictures under a white way-out
 * label and returns to the title picture, 0, on button X, Return or x. Each test starts with that
 * picture loaded and MODE_CONTROLS set, runs one or more passes with queued presses, and reads the
 * resulting PlayMode, picture and drawn pixels.
 */
#include "screens/controls_screen.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "assets/lcb.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

class ControlsScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadMenu(CONTROLS_PICTURE);
        PlayMode = MODE_CONTROLS;
    }
};

TEST_F(ControlsScreenTest, ShowsThePictureWithTheWayOut)
{
    Pass();
    SDL_Surface* picture = LoadImage("data/zentarix4.lcb", 1);
    int differences = 0;
    // Samples every second pixel of the top 190 rows; rows are pitch bytes apart and hold 16-bit
    // pixels.
    for (int y = 0; y < 190; y += 2)
        for (int x = 0; x < 320; x += 2)
            differences += PixelAt(x, y) != reinterpret_cast<const Uint16*>(
                                                static_cast<const Uint8*>(picture->pixels) + y * picture->pitch)[x];
    FreeImage(picture);
    EXPECT_EQ(differences, 0);

    // Blacking the picture shows the label is drawn by each pass: white appears in the bottom band
    // and none above row 195.
    FillRect(menu, 0, 0, 320, 240, 0, 0, 0);
    Pass();
    EXPECT_TRUE(RegionHasColour(100, 200, 150, 18, 255, 255, 255));
    EXPECT_FALSE(RegionHasColour(0, 0, 320, 195, 255, 255, 255));
}

TEST_F(ControlsScreenTest, XReturnOrTheXKeyGoesBackToTheMenuPicture)
{
    PressButtonAndPass(BUTTON_X);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);

    // Each key gets a fresh screen, since the previous press already left for the menu.
    for (SDLKey key : {SDLK_RETURN, SDLK_x}) {
        PlayMode = MODE_CONTROLS;
        LoadMenu(CONTROLS_PICTURE);
        PressKeyAndPass(key);
        EXPECT_EQ(PlayMode, MODE_MENU) << key;
        EXPECT_EQ(MenuPicture(), 0) << key;
    }
}

TEST_F(ControlsScreenTest, XAndReturnInOneFrameEndInTheMenu)
{
    PressButton(BUTTON_X);
    PressKey(SDLK_RETURN);
    Pass();
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);
}

TEST_F(ControlsScreenTest, ReleasesOtherButtonsAndThePadChangeNothing)
{
    iVolume = 64;
    ReleaseButton(BUTTON_X);
    ReleaseKey(SDLK_RETURN);
    ReleaseKey(SDLK_x);
    // Pad, A, Start, volume inputs and Escape do nothing here: volume stays 64 and no quit is set,
    // and releases of the three leaving inputs do nothing either.
    const int buttons[] = {BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT, 1, 3, BUTTON_A, BUTTON_START, BUTTON_VOLUP};
    const SDLKey keys[] = {SDLK_z, SDLK_ESCAPE, SDLK_UP, SDLK_EQUALS};
    for (int button : buttons)
        TapButton(button);
    for (SDLKey key : keys)
        TapKey(key);
    Pass();
    EXPECT_EQ(PlayMode, MODE_CONTROLS);
    EXPECT_EQ(MenuPicture(), 1);
    EXPECT_EQ(iVolume, 64);
    EXPECT_FALSE(bQuit);
}

}  // namespace
