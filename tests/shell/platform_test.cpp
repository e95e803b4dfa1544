// The seam to the outside world: the driven clock, file reads and safe writes.
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

TEST(Clock, DrivenClockMovesOnlyWhenTold)
{
    DriveClock(5000);
    EXPECT_EQ(GetTicks(), 5000u);
    EXPECT_EQ(GetTicks(), 5000u);
    AdvanceClock(17);
    EXPECT_EQ(GetTicks(), 5017u);
    UseRealClock();
}

// A recording holds SDL's clock still through a pass; a driven clock is left
// driven. (The real clock is watched until it moves, a millisecond or two.)
TEST(Clock, AHeldClockStandsStillUntilReleased)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    HoldClock();
    Uint32 held = GetTicks();
    Uint32 start = WallClock();
    while (WallClock() < start + 3) {
    }
    EXPECT_EQ(GetTicks(), held);
    EXPECT_FALSE(ClockDriven());
    ReleaseClock();
    EXPECT_GE(GetTicks(), held + 3);

    DriveClock(700);
    HoldClock();
    AdvanceClock(5);
    ReleaseClock();
    EXPECT_EQ(GetTicks(), 705u);
    EXPECT_TRUE(ClockDriven());
    UseRealClock();
    SDL_Quit();
}

TEST(Files, ReadWholeFileHandlesEmptyAndFullFiles)
{
    EnterTestFolder();
    { std::ofstream("empty.bin"); }
    { std::ofstream("three.bin") << "abc"; }
    size_t size = 99;
    unsigned char* data = ReadWholeFile("empty.bin", &size);
    EXPECT_EQ(size, 0u);
    std::free(data);
    data = ReadWholeFile("three.bin", &size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(data[2], 'c');
    std::free(data);
    RestoreWorkingFolder();
}

TEST(FilesDeathTest, UnreadableFilesEndTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnterTestFolder();
    mkdir("folder", 0755);
    size_t size;
    EXPECT_EXIT(ReadWholeFile("nothing.bin", &size), ::testing::ExitedWithCode(1), "^nothing.bin: cannot open\n$");
    EXPECT_EXIT(ReadWholeFile("folder", &size), ::testing::ExitedWithCode(1), "folder: cannot");
    RestoreWorkingFolder();
}

TEST(Files, SafeWriteReplacesWholeOrNotAtAll)
{
    EnterTestFolder();
    { std::ofstream("keep.bin") << "old contents"; }
    ASSERT_TRUE(WriteFileSafely("keep.bin", "new", 3));
    std::ifstream in("keep.bin");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileSafely("no-such-folder/file.bin", "x", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-folder/file.bin: cannot write"),
              std::string::npos);
    RestoreWorkingFolder();
}

TEST(Launcher, AMissingLauncherReturnsToTheCaller)
{
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    SetLauncherPath("/nonexistent", "/nonexistent/launcher");
    RunLauncher();  // returns: nothing to execute
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
    SetLauncherPath(nullptr, nullptr);
}

TEST(LauncherDeathTest, TheLauncherReplacesTheProcessInItsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = EnterTestFolder();
    std::string program = folder + "/menu";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\necho \"launched in $(pwd)\" >&2\nexit 7\n";
    }
    chmod(program.c_str(), 0755);
    SetLauncherPath(folder.c_str(), program.c_str());
        // The child of a death test makes its own folder, so only the prefix is known here.
    EXPECT_EXIT(RunLauncher(), ::testing::ExitedWithCode(7), "launched in /tmp/zentarix-test-");
    SetLauncherPath(nullptr, nullptr);
    RestoreWorkingFolder();
}
