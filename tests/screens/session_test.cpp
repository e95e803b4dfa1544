// Whole sessions through the real mode loop: from start-up to the launcher.
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/images.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/player.h"
#include "game/shots.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "screens/splash.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "sound/sound.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

// Other tests in this program leave the screens' globals changed; a session
// begins from the values the program starts with. A session that fails part
// way is still shut down.
class SessionTest : public ::testing::Test {
protected:
    void StartSession(unsigned seed);
    void Stop()
    {
        StopGame();
        bStopped = true;
    }
    void TearDown() override
    {
        if (!bStopped)
            StopGame();
    }
    bool bStopped = false;
};

void SessionTest::StartSession(unsigned seed)
{
    StartGame(seed);
    ResetProgramState();
}

std::vector<unsigned char> ScoreFile()
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen("data/hiscores.dat", "rb");
    if (!file)
        return bytes;
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

std::vector<unsigned char> Record(const std::vector<unsigned char>& file, int k)
{
    return std::vector<unsigned char>(file.begin() + 7 * k, file.begin() + 7 * k + 7);
}

// Runs game frames until the ship is lost, sending an aimed shot straight
// down onto it whenever it is alive and unshielded.
void LoseALife()
{
    int before = iLives;
    CParticle& shot = Particle[PARTICLES - 1];
    for (int frame = 0; frame < 2000 && iLives == before; frame++) {
        if (PlayMode == MODE_GAME && Player.bActive && !bDied && !bShield && !shot.bActive)
            shot.Init(Player.iX + 4, Player.iY - 6, Player.iX + 4, Player.iY + 10);
        RunFrames(1);
    }
    ASSERT_EQ(iLives, before - 1);
}

// Start-up, the splash, the menu and a new game, then three lives lost; the
// score is set just before the last one.
void PlayAndLoseEverything(Sint32 finalScore)
{
    ASSERT_EQ(PlayMode, MODE_SPLASH);
    SkipSplash();
    ASSERT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);
    EXPECT_TRUE(Mix_PlayingMusic());

    // Down and up again, then choose "New Game".
    TapKey(SDLK_DOWN);
    RunFor(30);
    EXPECT_EQ(iOption, 2);
    TapButton(BUTTON_UP);
    RunFor(30);
    ASSERT_EQ(iOption, 1);
    TapKey(SDLK_z);
    RunFor(1);
    ASSERT_EQ(PlayMode, MODE_GAME);
    EXPECT_EQ(iLives, 3);
    EXPECT_EQ(lScore, 0);

    ASSERT_NO_FATAL_FAILURE(LoseALife());
    ASSERT_NO_FATAL_FAILURE(LoseALife());
    lScore = finalScore;
    ASSERT_NO_FATAL_FAILURE(LoseALife());
    ASSERT_EQ(iLives, 0);
    for (int frame = 0; frame < 300 && PlayMode == MODE_GAME; frame++)
        RunFrames(1);
    ASSERT_EQ(PlayMode, MODE_GAME_OVER);
    RunFor(50);
    EXPECT_EQ(PlayMode, MODE_GAME_OVER);
}

// Confirms the game over with the title track checked: the music is halted
// and the in-game track hidden, so only the title track can be heard after.
void ConfirmGameOver()
{
    Mix_HaltMusic();
    Mix_Music* inGame = mainmusic;
    mainmusic = nullptr;
    TapKey(SDLK_RETURN);
    RunFor(1);
    mainmusic = inGame;
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SessionTest, AQualifyingGameIsSignedSavedAndShownThenThePlayerQuits)
{
    StartSession(17);
    std::vector<unsigned char> before = ScoreFile();
    ASSERT_EQ(before.size(), 70u);
    const Sint32 score = HighScores[4].lPoints + 1;
    int rank = 0;
    while (HighScores[rank].lPoints >= score)
        rank++;

    ASSERT_NO_FATAL_FAILURE(PlayAndLoseEverything(score));
    ConfirmGameOver();
    ASSERT_EQ(PlayMode, MODE_INITIALS);
    EXPECT_EQ(MenuPicture(), 2);
    EXPECT_STREQ(Initials, "   ");

    // B, C, take C back, then L and K: the cursor starts on B.
    TapKey(SDLK_z);
    RunFor(20);
    TapKey(SDLK_RIGHT);
    TapButton(BUTTON_A);
    RunFor(20);
    EXPECT_STREQ(Initials, "BC ");
    TapKey(SDLK_x);
    RunFor(20);
    EXPECT_STREQ(Initials, "B  ");
    TapButton(BUTTON_DOWN);
    TapKey(SDLK_z);
    RunFor(20);
    TapKey(SDLK_LEFT);
    TapKey(SDLK_z);
    RunFor(1);
    ASSERT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(MenuPicture(), 3);

    EXPECT_EQ(HighScores[rank].lPoints, score);
    EXPECT_STREQ(HighScores[rank].szInitials, "BLK");
    std::vector<unsigned char> after = ScoreFile();
    ASSERT_EQ(after.size(), 70u);
    for (int k = 0; k < rank; k++)
        EXPECT_EQ(Record(after, k), Record(before, k)) << "record " << k;
    const unsigned char entry[7] = {'B', 'L', 'K', static_cast<unsigned char>(score), static_cast<unsigned char>(score >> 8),
                                    static_cast<unsigned char>(score >> 16), static_cast<unsigned char>(score >> 24)};
    EXPECT_EQ(Record(after, rank), std::vector<unsigned char>(entry, entry + 7));
    for (int k = rank + 1; k < 10; k++)
        EXPECT_EQ(Record(after, k), Record(before, k - 1)) << "record " << k;

    // The table rises into place, then back to the menu and out.
    RunFor(205 * 6 + 100, 6);
    EXPECT_EQ(iHighScoreScrollY, 205);
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    TapKey(SDLK_RETURN);
    RunFor(1);
    ASSERT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);
    EXPECT_EQ(iOption, 1);

    TapKey(SDLK_UP);
    TapKey(SDLK_z);
    RunModeLoop();  // the menu quits within its first pass
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(iOption, 4);

    Stop();
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(background, nullptr);
    EXPECT_EQ(navsound, nullptr);
    EXPECT_EQ(music, nullptr);
    EXPECT_EQ(mainmusic, nullptr);
}

TEST_F(SessionTest, AGameThatDoesNotQualifyGoesStraightBackToTheMenu)
{
    StartSession(23);
    std::vector<unsigned char> before = ScoreFile();
    ASSERT_NO_FATAL_FAILURE(PlayAndLoseEverything(HighScores[9].lPoints));  // a tie with the last entry
    ConfirmGameOver();
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_EQ(MenuPicture(), 0);
    EXPECT_EQ(ScoreFile(), before);
    RunFor(100);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_TRUE(Mix_PlayingMusic());
}

}  // namespace
