// The starting high-score table and the tool that writes it.
#include "game/level.h"
#include "scores/highscores.h"

#include "tests/support/harness.h"

#include "tests/support/files.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The source that the build compiles into the starting table; the first and third tests run the
// tool on it.
const std::string SHIPPED_SOURCE = ZX_DATA_DIR "/../content/hiscores.txt";

// The source path goes first and the table path second, the order every test here passes them in.
ToolRun Hiscorec(const std::string& source, const std::string& out)
{
    return RunTool("hiscorec", source + " " + out);
}

class HiscorecTest : public ::testing::Test {
protected:
    std::string source = ScratchFolder() + "hiscorec_source.txt";
    std::string table = ScratchFolder() + "hiscorec_table.dat";
    // Any table left by an earlier test is removed first. The tool leaves an existing table alone,
    // so a stale file would otherwise be read back in place of a freshly written one.
    void SetUp() override { std::remove(table.c_str()); }
    void TearDown() override
    {
        std::remove(source.c_str());
        std::remove(table.c_str());
    }
};

// The points for killing every ship of waves first..last of the shipped level.
Sint32 KillPoints(int first, int last)
{
    // Loads the compiled shipped level into the global Waves, which the loop below reads.
    LoadLevel(ZX_DATA_DIR "/l1.dat");
    Sint32 points = 0;
    // Each ship counts 100 points, so three waves of 5, 6 and 7 ships give 1800.
    for (int j = first; j <= last; j++)
        points += 100 * Waves[j].iEnemyCount;
    return points;
}

// The bottom is within a newcomer's first game, who clears the first three
// waves; the top takes nearly three whole rounds, more than the playtest's
// expert scores in a typical game, yet not out of reach.
TEST_F(HiscorecTest, TheShippedTableIsSortedBeatableAtTheBottomAndHardAtTheTop)
{
    ASSERT_EQ(Hiscorec(SHIPPED_SOURCE, table).status, 0);
    std::string bytes = ReadFileBytes(table);
    ASSERT_EQ(bytes.size(), size_t(HIGH_SCORE_FILE_SIZE));
    // Fills the global HighScores from the written bytes; every check below reads that array.
    ParseScores(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    for (int k = 1; k < HIGH_SCORES; k++)
        EXPECT_GE(HighScores[k - 1].lPoints, HighScores[k].lPoints) << "entry " << k;
    // A round is taken as waves 0 to 13, fourteen waves in all.
    Sint32 round = KillPoints(0, 13);
    EXPECT_LE(HighScores[HIGH_SCORES - 1].lPoints, KillPoints(0, 2)) << "a first game should get into the table";
    // The second-lowest entry is held to the same bound, so a first game that clears three waves
    // can also climb past the lowest entry.
    EXPECT_LE(HighScores[HIGH_SCORES - 2].lPoints, KillPoints(0, 2)) << "and past its lowest entry";
    EXPECT_GT(HighScores[HIGH_SCORES - 1].lPoints, 0);
    EXPECT_GE(HighScores[0].lPoints, 3 * round);
    EXPECT_LE(HighScores[0].lPoints, 4 * round);
    // Each of the three initials of every entry must be an uppercase letter or a digit.
    for (const HighScoreRecord& entry : HighScores)
        for (int c = 0; c < 3; c++)
            EXPECT_TRUE(std::isupper(entry.szInitials[c]) || std::isdigit(entry.szInitials[c])) << entry.szInitials;
}

TEST_F(HiscorecTest, WritesRecordsOfInitialsAndLittleEndianScores)
{
    // 305419896 is 0x12345678, chosen so each of its four bytes is different and their order shows
    // in the file. The '#' line must be skipped.
    std::string text = "# best first\nABC 305419896\n";
    // Entries XY1 to XY9 score 999 down to 991, which keeps the list best first.
    for (int k = 1; k < HIGH_SCORES; k++)
        text += "XY" + std::to_string(k) + " " + std::to_string(1000 - k) + "\n";
    WriteFileBytes(source, text);
    ASSERT_EQ(Hiscorec(source, table).status, 0);
    std::string bytes = ReadFileBytes(table);
    ASSERT_EQ(bytes.size(), size_t(HIGH_SCORE_FILE_SIZE));
    // A record is seven bytes: the three initials, then the score with its least significant byte
    // first.
    EXPECT_EQ(bytes.substr(0, 7), std::string("ABC\x78\x56\x34\x12", 7));
    // The tenth record starts at 9 * 7 = 63. Its score 991 is 0x3DF, which gives the bytes DF 03
    // 00 00.
    EXPECT_EQ(bytes.substr(63, 7), std::string("XY9\xDF\x03\x00\x00", 7));  // 991
}

// The file holds the player's scores once it exists: running the build's
// command again must leave it byte for byte as it was.
TEST_F(HiscorecTest, NeverOverwritesAnExistingTable)
{
    // A table of the right size that holds a record no source here could produce.
    std::string players(HIGH_SCORE_FILE_SIZE, '\0');
    players.replace(0, 7, std::string("ME!\x01\x02\x03\x04", 7));
    WriteFileBytes(table, players);
    ASSERT_EQ(Hiscorec(SHIPPED_SOURCE, table).status, 0);
    EXPECT_EQ(ReadFileBytes(table), players);

    // A file that is not a valid table is also left as it is, rather than being replaced.
    std::string odd = "not a table at all";
    WriteFileBytes(table, odd);
    ASSERT_EQ(Hiscorec(SHIPPED_SOURCE, table).status, 0);
    EXPECT_EQ(ReadFileBytes(table), odd);
}

struct BadTable {
    const char* name;
    std::string text;
    const char* message;
};

// Reuses the fixture's scratch paths and cleanup for each bad source.
class HiscorecRefuses : public HiscorecTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(HiscorecRefuses, WritingNothing)
{
    WriteFileBytes(source, GetParam().text);
    ToolRun run = Hiscorec(source, table);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // SetUp removed any old table, so a table here can only have been written by a run that also
    // reported failure.
    EXPECT_FALSE(std::ifstream(table).good());
}

// Well-formed lines whose scores fall strictly from 10000, so only the number of entries can be
// wrong.
std::string Entries(int count)
{
    std::string text;
    for (int k = 0; k < count; k++)
        text += "AAA " + std::to_string(10000 - k) + "\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    BadTables, HiscorecRefuses,
    ::testing::Values(BadTable{"TooFew", Entries(9), "9 entries, the table needs ten"},
                      BadTable{"TooMany", Entries(11), ":11: more than ten entries"},
                      BadTable{"Unsorted", "AAA 100\nBBB 200\n", ":2: entries must be listed best first"},
                      BadTable{"LongInitials", "ABCD 100\n", ":1: initials must be three characters"},
                      BadTable{"NoScore", "ABC\n", ":1: expected three initials and a score"},
                      BadTable{"BadScore", "ABC 12x\n", ":1: the score must be a number"}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

}  // namespace
