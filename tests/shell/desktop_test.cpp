// The desktop's extras, driven through SDL's queue as a player's desktop
// would: the quit event (window close, Ctrl+C, kill), the fullscreen keys and
// the word about a missing sound device.
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "shell/window.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

class DesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        StartDesktopGame();
    }
    void TearDown() override
    {
        StopGame();
        bQuit = false;
    }
};

// A table of 900, 800, ... 0; a score of 450 enters it at entry 5.
void FillTable()
{
    for (int i = 0; i < HIGH_SCORES; i++) {
        HighScores[i].lPoints = 900 - 100 * i;
        std::string initials = "T" + std::to_string(i) + "T";
        std::copy(initials.begin(), initials.end(), HighScores[i].szInitials);
    }
}

// Entry k of the saved file: three initials, then the score.
std::string SavedInitials(int k)
{
    return ReadFileBytes("data/hiscores.dat").substr(7 * k, 3);
}

TEST_F(DesktopTest, TheQuitEventEndsTheLoopFromEveryScreen)
{
    // The splash reads no input: the loop itself looks for the quit event.
    for (int mode : {MODE_SPLASH, MODE_MENU, MODE_GAME, MODE_PAUSE, MODE_CONTROLS, MODE_HIGH_SCORES,
                     MODE_TRANSMISSION}) {
        bQuit = false;
        PlayMode = mode;
        PushQuit();
        RunModeLoop();  // returns: the quit ended it
        EXPECT_TRUE(bQuit) << mode;
        EXPECT_EQ(PlayMode, mode) << "the quit left the screen as it was";
    }
}

TEST_F(DesktopTest, TheConsoleStillDropsTheQuitEvent)
{
    PretendDesktop(false);
    PlayMode = MODE_MENU;
    PushQuit();
    Pass();
    LoopOnce();
    EXPECT_FALSE(bQuit);
}

TEST_F(DesktopTest, QuittingOnTheGameOverScreenKeepsAQualifyingScoreWithBlankInitials)
{
    FillTable();
    lScore = 450;
    Initials[0] = 'O';  // left over from an earlier entry
    PlayMode = MODE_GAME_OVER;
    PushQuit();
    RunModeLoop();
    EXPECT_EQ(HighScores[5].lPoints, 450);
    EXPECT_STREQ(HighScores[5].szInitials, "   ");
    EXPECT_EQ(SavedInitials(5), "   ");
    EXPECT_EQ(SavedInitials(6), "T5T");
}

TEST_F(DesktopTest, QuittingInTheInitialsEntryKeepsTheInitialsTypedSoFar)
{
    FillTable();
    lScore = 450;
    PlayMode = MODE_GAME_OVER;
    TapKey(SDLK_RETURN);  // on to the initials entry
    Pass();
    ASSERT_EQ(PlayMode, MODE_INITIALS);
    iOption = iOptionRow = 0;  // the cursor on "A"
    TapKey(SDLK_z);
    Pass();
    PushQuit();
    RunModeLoop();
    EXPECT_EQ(HighScores[5].lPoints, 450);
    EXPECT_EQ(SavedInitials(5), "A  ");
}

TEST_F(DesktopTest, QuittingWithNothingToSignSavesNothing)
{
    FillTable();
    std::string before = ReadFileBytes("data/hiscores.dat");
    struct Case {
        int mode;
        int32_t score;
    };
    // Game over with a score that does not qualify; a game still running,
    // which, like leaving it with Start, ends without an entry.
    for (Case c : {Case{MODE_GAME_OVER, 0}, Case{MODE_GAME, 5000}}) {
        bQuit = false;
        lScore = c.score;
        PlayMode = c.mode;
        PushQuit();
        RunModeLoop();
        EXPECT_EQ(HighScores[0].lPoints, 900) << c.mode;
        EXPECT_EQ(ReadFileBytes("data/hiscores.dat"), before) << c.mode;
    }
}

TEST_F(DesktopTest, FullscreenKeysAreTheWindowsAndNoScreensToo)
{
    // On the controls page Return leaves; with Alt held it is the window's.
    PlayMode = MODE_CONTROLS;
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    event.key.keysym.sym = SDLK_F11;
    event.key.keysym.mod = KMOD_NONE;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    Pass();
    EXPECT_EQ(PlayMode, MODE_CONTROLS);
    TapKey(SDLK_RETURN);
    Pass();
    EXPECT_EQ(PlayMode, MODE_MENU);
}

TEST(DesktopSound, WithoutADeviceOneLineSaysTheGameRunsSilent)
{
    EnterTestFolder();
    PretendDesktop(true);
    DriveClock(1000);
    SetLauncherPath("/nonexistent", "/nonexistent/launcher");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string kept = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    testing::internal::CaptureStderr();
    StartUp();
    std::string said = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    EXPECT_NE(said.find("the game runs silent\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    RunFor(100);
    EXPECT_EQ(PlayMode, MODE_SPLASH);
    StopGame();
}

// What ChoosePresenting leaves in the environment, by the card and by what
// the player set there first ("" is unset).
struct PresentingCase {
    bool graphicsCard;
    const char* playersDriver;
    const char* driver;
    const char* acceleration;
};

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(DesktopPresenting, WithoutACardSdlsSoftwareRendererDrawsIntoTheWindow)
{
    const PresentingCase cases[] = {
        {false, "", "software", "0"},
        {false, "opengl", "opengl", "0"},
        {true, "", "", ""},
    };
    std::string keptDriver = Setting("SDL_RENDER_DRIVER");
    std::string keptAcceleration = Setting("SDL_FRAMEBUFFER_ACCELERATION");
    for (const PresentingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.graphicsCard << ", player's driver '" << c.playersDriver << "'");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        if (*c.playersDriver)
            setenv("SDL_RENDER_DRIVER", c.playersDriver, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        ChoosePresenting(c.graphicsCard);
        EXPECT_EQ(Setting("SDL_RENDER_DRIVER"), c.driver);
        EXPECT_EQ(Setting("SDL_FRAMEBUFFER_ACCELERATION"), c.acceleration);
    }
    for (const auto& [name, kept] : {std::pair<const char*, std::string>{"SDL_RENDER_DRIVER", keptDriver},
                                     {"SDL_FRAMEBUFFER_ACCELERATION", keptAcceleration}}) {
        if (kept.empty())
            unsetenv(name);
        else
            setenv(name, kept.c_str(), 1);
    }
}

}  // namespace
