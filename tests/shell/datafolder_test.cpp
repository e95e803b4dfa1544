// Where the data is found, and where an installed game keeps the player's
// scores.
#include "scores/highscores.h"
#include "shell/datafolder.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

TEST(DataFolder, TheWorkingFoldersDataComesFirst)
{
    std::string folder = EnterTestFolder();
    ChooseDataFolder(nullptr);
    EXPECT_EQ(DataPath(""), "data/");
    // --data names any folder that holds the data, with or without the slash.
    ChooseDataFolder((folder + "/data").c_str());
    EXPECT_EQ(DataPath(""), folder + "/data/");
    RestoreWorkingFolder();
}

TEST(DataFolderDeathTest, NoDataSaysWhereItLookedAndHowToPointElsewhere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = EnterTestFolder();
    EXPECT_EXIT(ChooseDataFolder(folder.c_str()), testing::ExitedWithCode(1), "no game data here");
    // Nothing under the working folder, nor beside the test program.
    ASSERT_EQ(chdir("data"), 0);
    EXPECT_EXIT(ChooseDataFolder(nullptr), testing::ExitedWithCode(1),
                "cannot find the game's data; looked in data/, .*/data/, .*share/zentarix/.*--data DIR");
    RestoreWorkingFolder();
}

TEST(InstalledScores, AreReadFromTheDataFolderAndWrittenToThePlayers)
{
    EnterTestFolder();
    std::string shipped = ReadFileBytes("data/hiscores.dat");
    UseDataFolder("data/", true);
    EXPECT_EQ(ScoreFileToRead(), "data/hiscores.dat");
    LoadScores();

    std::memcpy(Initials, "NEW", 4);
    InsertHighScore(HighScores[0].lPoints + 1);
    SaveScores();
    std::string own = PlayerDataFolder() + "hiscores.dat";
    EXPECT_EQ(own.compare(0, 1, "/"), 0);
    EXPECT_EQ(ReadFileBytes("data/hiscores.dat"), shipped) << "the shipped table is never written";
    std::string saved = ReadFileBytes(own);
    ASSERT_EQ(saved.size(), 70u);
    EXPECT_EQ(saved.substr(0, 3), "NEW");
    EXPECT_EQ(saved.substr(7), shipped.substr(0, 63)) << "seeded from the shipped table";

    // From now on the player's file is the one read.
    EXPECT_EQ(ScoreFileToRead(), own);
    HighScores[0].lPoints = 0;
    LoadScores();
    EXPECT_STREQ(HighScores[0].szInitials, "NEW");
    RestoreWorkingFolder();
}

TEST(InstalledScores, AWorkingCopyKeepsItsScoresInItsDataFolder)
{
    EnterTestFolder();
    EXPECT_EQ(ScoreFileToRead(), "data/hiscores.dat");
    EXPECT_EQ(ScoreFileToWrite(), "data/hiscores.dat");
    EXPECT_FALSE(IsFile(PlayerDataFolder() + "hiscores.dat"));
    RestoreWorkingFolder();
}

}  // namespace
