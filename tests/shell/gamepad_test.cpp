// A desktop gamepad: its buttons, stick and D-pad pushed through SDL as a pad
// sends them, read by the game and the menus as the console's controls.
#include "game/player.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/gamepad.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test starts from reset program state with a desktop game started and a new game begun, and
// TearDown stops the game, so button flags and modes set by one test do not carry into the next.
class GamepadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        StartDesktopGame();
        NewGame();
    }
    void TearDown() override { StopGame(); }
};

TEST_F(GamepadTest, ButtonsAreLaidOutAsOnTheConsole)
{
    struct Case {
        int padButton;
        bool* flag;
    };
    // Each case pairs an SDL pad button index with the console flag it must drive; buttons 9 and
    // 10 both drive bPad.
    const Case cases[] = {{0, &bA}, {2, &bX}, {4, &bLeftTrigger}, {5, &bRightTrigger}, {9, &bPad}, {10, &bPad}};
    for (const Case& c : cases) {
        PressButton(c.padButton);
        // A frame is run after each push and release because the flags are only checked once a
        // frame has passed.
        RunFrames(1);
        EXPECT_TRUE(*c.flag) << c.padButton;
        ReleaseButton(c.padButton);
        RunFrames(1);
        EXPECT_FALSE(*c.flag) << c.padButton;
    }
    TapButton(6);  // Back: the console's Select pauses
    RunFrames(1);
    EXPECT_EQ(PlayMode, MODE_PAUSE);
}

TEST_F(GamepadTest, TheStickMovesPastItsDeadZoneOnly)
{
    // Axis 0 is the horizontal stick: -5000 stays inside the dead zone and sets nothing, -20000
    // passes it to the left, 32767 swaps left for right, and 100 falls back inside and clears
    // right.
    MoveAxis(0, -5000);
    RunFrames(1);
    EXPECT_FALSE(bLeft);
    MoveAxis(0, -20000);
    RunFrames(1);
    EXPECT_TRUE(bLeft);
    MoveAxis(0, 32767);
    RunFrames(1);
    EXPECT_FALSE(bLeft);
    EXPECT_TRUE(bRight);
    MoveAxis(0, 100);
    RunFrames(1);
    EXPECT_FALSE(bRight);
}

TEST_F(GamepadTest, TheDPadAndTheStickShareADirection)
{
    // The D-pad and the stick both hold left; letting the stick go leaves left held by the D-pad,
    // and it clears only when the D-pad is centred too.
    MoveHat(0, SDL_HAT_LEFTUP);
    MoveAxis(0, -30000);
    RunFrames(1);
    EXPECT_TRUE(bLeft);
    MoveAxis(0, 0);  // the D-pad still holds it
    RunFrames(1);
    EXPECT_TRUE(bLeft);
    MoveHat(0, SDL_HAT_CENTERED);
    RunFrames(1);
    EXPECT_FALSE(bLeft);
}

TEST_F(GamepadTest, TheStickAndDPadMoveTheMenuCursorOncePerPush)
{
    // Axis 1 is the vertical stick, positive being down: 25000 then 30000 without a return to rest
    // counts as one push (1 to 2), the D-pad down adds one (3), and the stick up takes one (2).
    PlayMode = MODE_MENU;
    iOption = 1;
    MoveAxis(1, 25000);
    MoveAxis(1, 30000);  // still down: no second press
    Pass();
    EXPECT_EQ(iOption, 2);
    MoveAxis(1, 0);
    MoveHat(0, SDL_HAT_DOWN);
    Pass();
    EXPECT_EQ(iOption, 3);
    MoveHat(0, SDL_HAT_CENTERED);
    MoveAxis(1, -25000);
    Pass();
    EXPECT_EQ(iOption, 2);
    TapButton(2);  // X chooses on the console's menu: "High Scores"
    Pass();
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
}

TEST_F(GamepadTest, TheTriggersSetTheVolume)
{
    // Pushing axis 5 fully and letting it go raises the volume by 8, and a full push of axis 2
    // lowers it by the same 8, back to where it started.
    int before = iVolume;
    MoveAxis(5, 32767);
    MoveAxis(5, -32768);
    RunFrames(1);
    EXPECT_EQ(iVolume, before + 8);
    MoveAxis(2, 32767);
    RunFrames(1);
    EXPECT_EQ(iVolume, before);
}

TEST_F(GamepadTest, APadFileInThePlayersConfigFolderReplacesTheLayout)
{
    // The file is written under config/zentarix/ in the working folder and takes effect only once
    // LoadPadLayout is called. It moves A to button 5, maps left to axis 3 going negative, and
    // lowers the dead zone to 1000, so -2000 on axis 3 counts as left while the left stick's
    // -30000 no longer does.
    mkdir("config", 0755);
    mkdir("config/zentarix", 0755);
    WriteFileBytes("config/zentarix/pad.txt",
                   "# fire on the right shoulder, move with the right stick\n"
                   "a      button 5\n"
                   "left   axis 3 -\n"
                   "deadzone 1000\n");
    LoadPadLayout();
    PressButton(0);
    MoveAxis(3, -2000);
    MoveAxis(0, -30000);
    RunFrames(1);
    EXPECT_FALSE(bA) << "button 0 is no longer A";
    EXPECT_TRUE(bLeft);
    PressButton(5);
    MoveAxis(3, 0);
    RunFrames(1);
    EXPECT_TRUE(bA);
    EXPECT_FALSE(bLeft) << "the left stick no longer moves";
}

TEST_F(GamepadTest, TheBuiltInLayoutIsTheFilesFormat)
{
    // The README prints the built-in layout as a pad.txt to start from.
    std::string readme = ReadFileBytes(ZX_SOURCE_DIR "/README.md");
    // The built-in layout text must appear word for word in the README.
    EXPECT_NE(readme.find(DEFAULT_PAD_LAYOUT), std::string::npos);
}

TEST(GamepadDeathTest, ALineThatIsNoLayoutIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"a button 0\nfire button 1\n", "^pad.txt:2: unknown control"},
        {"a button\n", "^pad.txt:1: expected 'button N'"},
        {"left axis 0 left\n", "^pad.txt:1: expected"},
        {"up hat 0 north\n", "^pad.txt:1: expected"},
        {"a button 0 1\n", "^pad.txt:1: expected"},
        {"deadzone 40000\n", "^pad.txt:1: the dead zone"},
    };
    // SetPadLayout takes the name to print in front of each message, and a bad layout ends the
    // process with status 1.
    for (const Case& c : cases)
        EXPECT_EXIT(SetPadLayout(c.text, "pad.txt"), testing::ExitedWithCode(1), c.said) << c.text;
}

}  // namespace
