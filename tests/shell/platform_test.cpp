// The seam to the outside world: the driven clock, file reads and safe writes.
#include "shell/platform.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string sWatchedFile;                 // the file whose saving is watched
std::vector<std::string> sAtFolderFlush;  // what it held at each flush of a folder

}  // namespace

// fsync is replaced in this test program by one that notes each flush of a
// folder while a save is watched, then hands on to the system's.
extern "C" int fsync(int fd)
{
    struct stat info;
    if (!sWatchedFile.empty() && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        sAtFolderFlush.push_back(ReadFileBytes(sWatchedFile));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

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
    mkfifo("pipe", 0644);
    symlink("loop-b", "loop-a");
    symlink("loop-a", "loop-b");
    size_t size;
    EXPECT_EXIT(ReadWholeFile("nothing.bin", &size), ::testing::ExitedWithCode(1), "^nothing.bin: cannot open\n$");
    EXPECT_EXIT(ReadWholeFile("loop-a", &size), ::testing::ExitedWithCode(1), "^loop-a: cannot open\n$");
    EXPECT_EXIT(ReadWholeFile("folder", &size), ::testing::ExitedWithCode(1), "^folder: not a regular file\n$");
    EXPECT_EXIT(ReadWholeFile("/dev/zero", &size), ::testing::ExitedWithCode(1), "^/dev/zero: not a regular file\n$");
    // A pipe without a writer must be refused, not waited on; the alarm only
    // ends the child if it does wait.
    EXPECT_EXIT((alarm(60), ReadWholeFile("pipe", &size)), ::testing::ExitedWithCode(1),
                "^pipe: not a regular file\n$");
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

TEST(Files, SafeWriteFlushesTheFolderAfterTheRename)
{
    EnterTestFolder();
    WriteFileBytes("scores.dat", "old");
    sWatchedFile = "scores.dat";
    sAtFolderFlush.clear();
    EXPECT_TRUE(WriteFileSafely("scores.dat", "new", 3));
    sWatchedFile.clear();
    EXPECT_EQ(sAtFolderFlush, std::vector<std::string>{"new"}) << "one flush of the folder, once the new file is in place";
    RestoreWorkingFolder();
}

// A save killed half-way leaves "scores.dat.new" behind; whatever stands
// there, the next save starts afresh and never writes through it.
TEST(Files, SafeWriteClearsWhatAnInterruptedSaveLeftBehind)
{
    struct Leftover {
        const char* name;
        void (*make)(const char* temporary);
    };
    const Leftover leftovers[] = {
        {"a half-written temporary file", [](const char* t) { WriteFileBytes(t, "ne"); }},
        {"a symbolic link to another file", [](const char* t) { symlink("other.dat", t); }},
        {"a pipe", [](const char* t) { mkfifo(t, 0644); }},
    };
    for (const Leftover& leftover : leftovers) {
        EnterTestFolder();
        WriteFileBytes("scores.dat", "old");
        WriteFileBytes("other.dat", "not the scores");
        leftover.make("scores.dat.new");
        // The save runs in a child, so that one waiting on the pipe for ever
        // fails here, ended by the alarm, instead of hanging the test.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            _exit(WriteFileSafely("scores.dat", "new", 3) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << leftover.name << ": status " << status;
        struct stat info;
        EXPECT_TRUE(lstat("scores.dat", &info) == 0 && S_ISREG(info.st_mode)) << leftover.name;
        EXPECT_EQ(ReadFileBytes("scores.dat"), "new") << leftover.name;
        EXPECT_NE(lstat("scores.dat.new", &info), 0) << leftover.name << " is still there";
        EXPECT_EQ(ReadFileBytes("other.dat"), "not the scores") << leftover.name;
        RestoreWorkingFolder();
    }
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
