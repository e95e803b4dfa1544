// The install: everything in its place under a fresh prefix, a desktop entry
// that desktop-file-validate accepts, and an installed game that finds its
// data from any working folder.
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// Runs a shell command; its exit status, and what it printed.
int RunCommand(const std::string& command, std::string* output = nullptr)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, got);
    int status = pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPrefix = ScratchFolder() + "prefix";
        std::string said;
        ASSERT_EQ(RunCommand("'" ZX_CMAKE "' --install '" ZX_BUILD_DIR "' --prefix '" + sPrefix + "'", &said), 0) << said;
    }
    static std::string sPrefix;
};
std::string InstallTest::sPrefix;

TEST_F(InstallTest, PutsEveryPartInItsPlace)
{
    const char* files[] = {"bin/zentarix", "share/zentarix/zentarix.ttf", "share/zentarix/zentarix1.lcb",
                           "share/zentarix/zentarix5.lcb", "share/zentarix/l1.dat", "share/zentarix/title.ogg",
                           "share/zentarix/nav.wav", "share/zentarix/hiscores.dat",
                           "share/icons/hicolor/48x48/apps/zentarix.png", "share/applications/zentarix.desktop",
                           "share/man/man6/zentarix.6"};
    for (const char* file : files)
        EXPECT_FALSE(ReadFileBytes(sPrefix + "/" + file).empty()) << file;
    // The starting table, never the scores of whoever played in the repository.
    std::string starting = ReadFileBytes(sPrefix + "/share/zentarix/hiscores.dat");
    EXPECT_EQ(starting.size(), 70u);
    EXPECT_EQ(RunCommand("'" ZX_BUILD_DIR "/hiscorec' '" ZX_SOURCE_DIR "/content/hiscores.txt' '" + ScratchFolder() +
                  "fresh.dat'"),
              0);
    EXPECT_EQ(starting, ReadFileBytes(ScratchFolder() + "fresh.dat"));
    // A PNG of the ship at twice its 24 x 24 size.
    std::string icon = ReadFileBytes(sPrefix + "/share/icons/hicolor/48x48/apps/zentarix.png");
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x30\0\0\0\x30", 8));
}

TEST_F(InstallTest, TheDesktopEntryIsValid)
{
    std::string said;
    EXPECT_EQ(RunCommand("desktop-file-validate '" + sPrefix + "/share/applications/zentarix.desktop'", &said), 0) << said;
    EXPECT_EQ(said, "");
}

TEST_F(InstallTest, TheInstalledGameStartsFromAnyFolder)
{
    std::string program = sPrefix + "/bin/zentarix";
    std::string said;
    EXPECT_EQ(RunCommand("cd / && '" + program + "' --version", &said), 0);
    EXPECT_EQ(said, std::string("zentarix ") + ZX_VERSION + "\n");
    // From / the game finds its data before it brings up SDL, which is asked
    // for a display that does not exist: the failure it reports is SDL's.
    EXPECT_EQ(RunCommand("cd / && SDL_VIDEODRIVER=no-such-display '" + program + "'", &said), 1);
    EXPECT_EQ(said.find("cannot find the game's data"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot open"), std::string::npos) << said;
    EXPECT_NE(said.find("available"), std::string::npos) << said;
    // Without the installed data, it says where it looked.
    EXPECT_EQ(RunCommand("mv '" + sPrefix + "/share/zentarix' '" + sPrefix + "/share/moved'"), 0);
    EXPECT_EQ(RunCommand("cd / && '" + program + "'", &said), 1);
    EXPECT_NE(said.find("cannot find the game's data; looked in data/, " + sPrefix + "/bin/data/"),
              std::string::npos)
        << said;
    EXPECT_EQ(RunCommand("mv '" + sPrefix + "/share/moved' '" + sPrefix + "/share/zentarix'"), 0);
}

}  // namespace
