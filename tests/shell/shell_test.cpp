// Start-up, the mode loop's ending, shutdown, the volume and press polling.
#include "assets/images.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(ModeLoop, StartsOnTheSplashWithEverythingLoaded)
{
    // StartGame leaves the program on the splash with a 320 by 240, 16-bit screen and the starting
    // volume of 64 set on both the music and channel 0.
    StartGame();
    EXPECT_EQ(PlayMode, MODE_SPLASH);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    EXPECT_NE(background, nullptr);
    EXPECT_NE(menu, nullptr);
    EXPECT_EQ(iVolume, 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    StopGame();
}

TEST(ModeLoop, IdsWithoutAHandlerEndTheLoop)
{
    // None of these ids has a handler, so the pass sets bQuit and RunModeLoop returns; StopGame
    // then clears screen to null.
    for (int id : {3, 12, -1, 9}) {
        StartGame();
        bQuit = false;
        PlayMode = id;
        RunModeLoop();  // returns: the pass set bQuit
        EXPECT_TRUE(bQuit) << id;
        StopGame();
        EXPECT_EQ(screen, nullptr);
    }
    // Resets bQuit so that later tests in this process do not start with it set.
    bQuit = false;
}

TEST(ModeLoop, ScreenDumpWritesABitmap)
{
    StartGame();
    // The old file is removed first, so a bitmap that loads can only have come from this dump.
    unlink("screen.bmp");
    ScreenDump(screen);
    SDL_Surface* dump = SDL_LoadBMP("screen.bmp");
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(dump->w, 320);
    EXPECT_EQ(dump->h, 240);
    SDL_FreeSurface(dump);
    StopGame();
}

TEST(StartUpDeathTest, MissingDataEndsWithStatusOne)
{
    // The threadsafe style has the child run the test again from the start rather than inherit the
    // state of a forked process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* file;
        const char* said;
    };
    // Without the font, data/ is no data folder: the game says where it looked.
    const Case cases[] = {{"data/hiscores.dat", "data/hiscores.dat: cannot open"},
                          {"data/l1.dat", "data/l1.dat: cannot open"},
                          {"data/zentarix1.lcb", "data/zentarix1.lcb: cannot open"},
                          {"data/zentarix4.lcb", "data/zentarix4.lcb: cannot open"},
                          {"data/zentarix.ttf", "cannot find the game's data; looked in data/"}};
    for (const Case& c : cases) {
        EnterTestFolder();
        // Each case takes one file out of a fresh copy of the test folder, and StartUp must exit
        // with status 1 and print that case's message.
        unlink(c.file);
        DriveClock(1000);
        EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), c.said) << c.file;
        RestoreWorkingFolder();
    }
}

TEST(StartUp, MissingSoundsLeaveTheGameSilentButRunning)
{
    EnterTestFolder();
    unlink("data/laser.wav");
    unlink("data/title.ogg");
    DriveClock(1000);
    SetLauncherPath("/nonexistent", "/nonexistent/launcher");
    StartUp();
    EXPECT_EQ(PlayMode, MODE_SPLASH);
    RunFor(100);
    EXPECT_EQ(PlayMode, MODE_SPLASH);
    // StartUp was called without StartGame, so the test undoes it by hand and then restores the
    // launcher path, the clock and the folder.
    Shutdown();
    SDL_Quit();
    SetLauncherPath(nullptr, nullptr);
    UseRealClock();
    RestoreWorkingFolder();
}

TEST(Volume, StepsOfEightWithinBounds)
{
    StartGame();
    iVolume = 64;
    // Eight steps of 8 take the volume from 64 to 128, and each call clears bVolUp.
    for (int i = 0; i < 8; i++) {
        bVolUp = true;
        VolumeUp();
        EXPECT_FALSE(bVolUp);
    }
    EXPECT_EQ(iVolume, 128);
    // A ninth step leaves the volume at its ceiling of 128.
    VolumeUp();
    EXPECT_EQ(iVolume, 128);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // From 128, sixteen steps reach 0; the seventeenth leaves it at 0.
    for (int i = 0; i < 17; i++)
        VolumeDown();
    EXPECT_EQ(iVolume, 0);
    // Checking channel 3 shows that the level reaches channels other than 0.
    EXPECT_EQ(Mix_Volume(3, -1), 0);
    iVolume = 64;
    StopGame();
}

// A game that has ended has closed its mixer; a fresh start in the same
// process sets the volume again before it opens a new one.
TEST(Volume, AClosedMixerIsLeftAlone)
{
    StartGame();
    iVolume = 40;
    ApplyVolume();
    StopGame();
    iVolume = 80;
    ApplyVolume();
    // With the mixer closed, ApplyVolume leaves the music at the 40 set while it was open.
    EXPECT_EQ(Mix_VolumeMusic(-1), 40) << "the music's volume is the mixer's, kept while it is closed";
    StartGame();
    // The new start applies the 80 that was set while the mixer was closed.
    EXPECT_EQ(Mix_Volume(0, -1), 80);
    iVolume = 64;
    StopGame();
}

TEST(Controls, InitClearsEveryFlag)
{
    // The flags are written through these pointers, which cppcheck misses.
    // cppcheck-suppress constVariable
    bool* const flags[] = {&bLeft, &bRight, &bUp, &bDown, &bA, &bB, &bX, &bY,
                           &bStart, &bSelect, &bLeftTrigger, &bRightTrigger, &bVolUp, &bVolDown, &bPad};
    // Every flag is set first, so each one that stays false afterwards was cleared by
    // InitControls.
    for (bool* flag : flags)
        *flag = true;
    InitControls();
    for (bool* flag : flags)
        EXPECT_FALSE(*flag);
}

TEST(Controls, PressesComeInQueueOrderAndOtherEventsAreDropped)
{
    StartGame();
    // The queue holds a quit event, a key release, a button press and release, and a key press;
    // NextPress yields only the two presses, in queue order, with -1 in the field that does not
    // apply.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ReleaseKey(SDLK_z);
    PressButton(BUTTON_X);
    ReleaseButton(BUTTON_X);
    PressKey(SDLK_UP);
    Press press;
    ASSERT_TRUE(NextPress(&press));
    EXPECT_EQ(press.button, BUTTON_X);
    EXPECT_EQ(press.key, -1);
    ASSERT_TRUE(NextPress(&press));
    EXPECT_EQ(press.key, SDLK_UP);
    EXPECT_EQ(press.button, -1);
    EXPECT_FALSE(NextPress(&press));
    StopGame();
}
