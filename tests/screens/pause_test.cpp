/*
 * Tests the pause and game-over screens through whole passes on a driven clock. The pause screen
 * flashes its word between green and yellow, draws over the game frame and resumes with the
 * in-game track only on p or BUTTON_SELECT. The game-over screen draws its word in a fresh random
 * colour each pass and, on Return or button X, opens the initials entry when the score beats some
 * table entry, otherwise returns to the menu, in either case with the title track.
 */
#include "screens/pause.h"

#include <SDL/SDL_mixer.h>
#include <cstdlib>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/gameframe.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/sound.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

// The pause as the game leaves it: music halted, word yellow, never flashed.
class PauseTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock stands 20000 ms past a last flash at 0, so the first pass is due a flash.
        DriveClock(20000);
        PlayMode = MODE_PAUSE;
        bPauseShow = true;
        lLastPauseFlash = 0;
        lLastPause = 0;
        Mix_HaltMusic();
        FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    }
};

bool PauseIn(int r, int g, int b)
{
    return RegionHasColour(132, 112, 60, 20, r, g, b);
}

TEST_F(PauseTest, TheWordShowsGreenFirstThenFlashesEveryHalfSecond)
{
    Pass();
    // The first pass flips bPauseShow to false, which draws the word green, and records the time
    // of the flip.
    EXPECT_FALSE(bPauseShow);
    EXPECT_EQ(lLastPauseFlash, GetTicks());
    EXPECT_TRUE(PauseIn(0, 255, 0));
    EXPECT_FALSE(PauseIn(255, 255, 0));

    FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    // 500 ms is not enough; a flash needs more than 500, so the next millisecond flips back to
    // yellow.
    AdvanceClock(500);
    Pass();
    EXPECT_FALSE(bPauseShow);
    AdvanceClock(1);
    Pass();
    EXPECT_TRUE(bPauseShow);
    EXPECT_TRUE(PauseIn(255, 255, 0));
}

TEST_F(PauseTest, DrawsOverTheGameFrameWithoutClearingIt)
{
    FillRect(screen, 0, 0, 320, 240, 0, 0, 255);
    Pass();
    // Corners still blue show the pass draws only its word and leaves the frozen game frame behind
    // it.
    EXPECT_EQ(PixelAt(5, 5), ScreenColour(0, 0, 255));
    EXPECT_EQ(PixelAt(315, 235), ScreenColour(0, 0, 255));
}

TEST_F(PauseTest, PauseKeyOrButtonResumesWithTheInGameTrackFromTheStart)
{
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button 9" : "key p");
        PlayMode = MODE_PAUSE;
        Mix_HaltMusic();
        AdvanceClock(1000);
        Mix_Music* title = music;
        music = nullptr;  // the title track started by mistake would be silence
        if (button)
            PressButtonAndPass(BUTTON_SELECT);
        else
            PressKeyAndPass(SDLK_p);
        music = title;
        EXPECT_EQ(PlayMode, MODE_GAME);
        // Resuming records its time in lLastPause and starts the in-game track, shown by music
        // playing while the title pointer is null.
        EXPECT_EQ(lLastPause, GetTicks());
        EXPECT_TRUE(Mix_PlayingMusic());
    }
}

TEST_F(PauseTest, NothingElseResumesOrChangesTheVolume)
{
    iVolume = 64;
    const int buttons[] = {BUTTON_START, BUTTON_A, BUTTON_X, BUTTON_CLICK, BUTTON_VOLUP, BUTTON_VOLDOWN, BUTTON_L, 1};
    const SDLKey keys[] = {SDLK_ESCAPE, SDLK_z, SDLK_x, SDLK_SPACE, SDLK_EQUALS, SDLK_MINUS, SDLK_RETURN};
    for (int button : buttons)
        TapButton(button);
    for (SDLKey key : keys)
        TapKey(key);
    ReleaseKey(SDLK_p);
    ReleaseButton(BUTTON_SELECT);
    Pass();
    EXPECT_EQ(PlayMode, MODE_PAUSE);
    EXPECT_EQ(iVolume, 64);
    EXPECT_FALSE(Mix_PlayingMusic());
    // None of these presses, nor releases of p and SELECT, resumes, changes the volume or starts
    // music, and none leaves a held flag set for the game to find on resume.
    EXPECT_FALSE(bStart || bA || bX || bPad || bVolUp || bVolDown);
}

// The end of a game: a table of 900, 800, ... 0 to compare the score with.
class GameOverTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayMode = MODE_GAME_OVER;
        for (int i = 0; i < HIGH_SCORES; i++) {
            HighScores[i].lPoints = 900 - 100 * i;
            HighScores[i].szInitials[0] = HighScores[i].szInitials[1] = HighScores[i].szInitials[2] = 'Q';
        }
        LoadMenu(TITLE_PICTURE);
        Mix_HaltMusic();
        // Initials ABC with index 2 show whether leaving the game-over screen resets the entry.
        iInitialIndex = 2;
        Initials[0] = 'A';
        Initials[1] = 'B';
        Initials[2] = 'C';
        FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
    }

    // Leaves with the title track: the in-game one is hidden meanwhile.
    void Confirm(bool button, int presses = 1)
    {
        Mix_Music* inGame = mainmusic;
        mainmusic = nullptr;
        for (int i = 0; i < presses; i++) {
            if (button)
                TapButton(BUTTON_X);
            else
                TapKey(SDLK_RETURN);
        }
        Pass();
        // Put back after the pass so later tests have the in-game track.
        mainmusic = inGame;
    }
};

TEST_F(GameOverTest, ColourIsDrawnRedGreenBlueAfreshEachPass)
{
    // For each seed the expected colour is drawn in red, green, blue order, then the seed is set
    // again so the pass draws the same numbers; two seeds show the colour is drawn afresh.
    for (unsigned seed : {7u, 8u}) {
        srandom(seed);
        int r = rand() % 255;
        int g = rand() % 255;
        int b = rand() % 255;
        srandom(seed);
        FillRect(screen, 0, 0, 320, 240, 0, 0, 0);
        Pass();
        EXPECT_TRUE(RegionHasColour(125, 112, 100, 20, r, g, b)) << r << "," << g << "," << b;
    }
}

TEST_F(GameOverTest, AQualifyingScoreOpensTheInitialsEntry)
{
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button X" : "Return");
        PlayMode = MODE_GAME_OVER;
        Mix_HaltMusic();
        lScore = 1;  // above the lowest entry, 0
        Confirm(button);
        EXPECT_EQ(PlayMode, MODE_INITIALS);
        EXPECT_EQ(MenuPicture(), 2);
        EXPECT_EQ(iInitialIndex, 0);
        EXPECT_STREQ(Initials, "   ");
        EXPECT_TRUE(Mix_PlayingMusic());
        // The score goes into the table only when the entry completes.
        EXPECT_EQ(HighScores[9].lPoints, 0);  // nothing is inserted yet
    }
}

TEST_F(GameOverTest, AScoreEqualToTheLowestGoesBackToTheMenuWithTheTitleMusic)
{
    lScore = 0;
    // A non-title picture is loaded first, so picture 0 afterwards shows the screen set it; 0 does
    // not beat the lowest 0, and the old initials are left alone.
    LoadMenu(NEW_HIGH_SCORE_PICTURE);
    Confirm(false);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_STREQ(Initials, "ABC");
    EXPECT_EQ(iInitialIndex, 2);
}

TEST_F(GameOverTest, TwoQueuedConfirmsEndLikeOne)
{
    lScore = 450;
    // Two confirms before one pass leave the same state as one: the entry opens blank with the
    // title track.
    Confirm(true, 2);
    EXPECT_EQ(PlayMode, MODE_INITIALS);
    EXPECT_EQ(MenuPicture(), 2);
    EXPECT_EQ(iInitialIndex, 0);
    EXPECT_STREQ(Initials, "   ");
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(GameOverTest, OtherInputsAreDropped)
{
    // 5000 would qualify, but without Return or button X the screen stays; other inputs and
    // releases change neither mode, volume nor music.
    lScore = 5000;
    iVolume = 64;
    TapKey(SDLK_x);
    TapKey(SDLK_z);
    TapKey(SDLK_ESCAPE);
    TapKey(SDLK_EQUALS);
    TapButton(BUTTON_A);
    TapButton(BUTTON_START);
    TapButton(BUTTON_VOLUP);
    ReleaseKey(SDLK_RETURN);
    ReleaseButton(BUTTON_X);
    Pass();
    EXPECT_EQ(PlayMode, MODE_GAME_OVER);
    EXPECT_EQ(iVolume, 64);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(bQuit);
}

}  // namespace
