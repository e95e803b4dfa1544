// The high-score table: ranking, insertion, and the file that keeps it.
#include "scores/highscores.h"
#include "tests/support/harness.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// Fills entries from points in rank order, so points must hold at least HIGH_SCORES values; entry
// k gets three copies of the letter 'A' + k (entry 1 is "BBB"), which the insertion checks use to
// see which old entry moved where.
void SetTable(const std::vector<int32_t>& points)
{
    for (int k = 0; k < HIGH_SCORES; k++) {
        HighScores[k].lPoints = points[k];
        std::snprintf(HighScores[k].szInitials, 4, "%c%c%c", 'A' + k, 'A' + k, 'A' + k);
    }
}

std::vector<int32_t> TablePoints()
{
    std::vector<int32_t> points;
    for (const HighScoreRecord& entry : HighScores)
        points.push_back(entry.lPoints);
    return points;
}

// Byte-vector wrappers around the string-based file helpers, so file contents compare element by
// element with the records built below.
Bytes ReadBytes(const char* path)
{
    std::string bytes = ReadFileBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

void WriteBytes(const char* path, const Bytes& bytes)
{
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A descending table whose lowest entry is 0, the threshold the qualifying cases are measured
// against.
const std::vector<int32_t> HUNDREDS = {900, 800, 700, 600, 500, 400, 300, 200, 100, 0};

}  // namespace

// Only a score greater than at least one entry qualifies: equalling the lowest (0 against
// HUNDREDS, 500 against ten 500s) fails while one point more passes, and -5 beats a table of -10s,
// so scores compare as signed values.
TEST(HighScores, QualifyingIsStrictlyAboveSomeEntry)
{
    struct Case {
        std::vector<int32_t> table;
        int32_t score;
        int expected;
    };
    const Case cases[] = {
        {HUNDREDS, 0, 0},
        {HUNDREDS, 1, 1},
        {HUNDREDS, 901, 1},
        {std::vector<int32_t>(10, 500), 500, 0},
        {std::vector<int32_t>(10, 500), 501, 1},
        {std::vector<int32_t>(10, 0), -5, 0},
        {std::vector<int32_t>(10, -10), -5, 1},
    };
    for (const Case& c : cases) {
        SetTable(c.table);
        EXPECT_EQ(IsHighScore(c.score), c.expected) << c.score;
    }
}

TEST(HighScores, InsertionTakesItsRankBelowTies)
{
    SetTable(HUNDREDS);
    // InsertHighScore takes its initials from the global Initials; copying four bytes brings the
    // terminator along.
    std::memcpy(Initials, "NEW", 4);
    // 1 beats only the last entry, 0, so it takes rank 9 and the 0 falls off.
    InsertHighScore(1);
    EXPECT_EQ(TablePoints(), (std::vector<int32_t>{900, 800, 700, 600, 500, 400, 300, 200, 100, 1}));
    EXPECT_STREQ(HighScores[9].szInitials, "NEW");

    SetTable(HUNDREDS);
    // A tie with 900 ranks below the existing 900: AAA stays first, NEW is second, BBB moves to
    // third and 100 is pushed off the end.
    InsertHighScore(900);
    EXPECT_EQ(TablePoints(), (std::vector<int32_t>{900, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    EXPECT_STREQ(HighScores[0].szInitials, "AAA");
    EXPECT_STREQ(HighScores[1].szInitials, "NEW");
    EXPECT_STREQ(HighScores[2].szInitials, "BBB");

    SetTable(std::vector<int32_t>(10, 500));
    // Against ten equal 500s the new entry would rank below all of them, past the last place, so
    // the table is unchanged and JJJ still holds entry 9.
    InsertHighScore(500);
    EXPECT_EQ(TablePoints(), std::vector<int32_t>(10, 500));
    EXPECT_STREQ(HighScores[9].szInitials, "JJJ");
}

TEST(HighScores, FileRoundTripsAndIgnoresExtraBytes)
{
    Bytes file;
    // Ten 7-byte records of three initial bytes and a 4-byte score; record k's score bytes are k,
    // 0x01, 0x80, 0xFF, so record 3 read little-endian is 0xFF800103, negative as an int32.
    for (int k = 0; k < 10; k++) {
        const unsigned char record[] = {'X', static_cast<unsigned char>('0' + k), 0xFF,
                                        static_cast<unsigned char>(k), 0x01, 0x80, 0xFF};
        file.insert(file.end(), record, record + 7);
    }
    Bytes withTail = file;
    // Ten bytes past the 70 of the records; parsing must stop after the records and formatting
    // must not bring the extra bytes back.
    withTail.insert(withTail.end(), 10, 0x55);
    ParseScores(withTail.data(), withTail.size());
    EXPECT_EQ(HighScores[3].lPoints, static_cast<int32_t>(0xFF800103u)) << "little-endian and signed";
    // The file holds no terminator after the three initial bytes, so parsing must add one.
    EXPECT_EQ(HighScores[3].szInitials[3], 0);
    unsigned char out[HIGH_SCORE_FILE_SIZE];
    FormatScores(out);
    EXPECT_EQ(Bytes(out, out + sizeof out), file);
}

TEST(HighScores, AShortFileLeavesTheMissingEntriesEmpty)
{
    // One whole record (ABC, 100) followed by five bytes of a second; the partial record is not
    // taken.
    const unsigned char data[] = {'A', 'B', 'C', 100, 0, 0, 0, 'D', 'E', 'F', 50, 0};
    // The table starts full, so the checks below show that entries missing from the file are
    // cleared to 0 and three spaces rather than kept.
    SetTable(HUNDREDS);
    ParseScores(data, sizeof data);
    EXPECT_EQ(HighScores[0].lPoints, 100);
    EXPECT_STREQ(HighScores[0].szInitials, "ABC");
    for (int k = 1; k < HIGH_SCORES; k++) {
        EXPECT_EQ(HighScores[k].lPoints, 0) << k;
        EXPECT_STREQ(HighScores[k].szInitials, "   ") << k;
    }
}

TEST(HighScores, SavingWritesSeventyBytesAndReplacesTheFile)
{
    EnterTestFolder();
    // Longer than the ten records: loading takes the first 70 bytes' worth and saving writes back
    // just those 70.
    Bytes eighty(80, 0x41);
    unlink("data/hiscores.dat");
    WriteBytes("data/hiscores.dat", eighty);
    LoadScores();
    SaveScores();
    Bytes saved = ReadBytes("data/hiscores.dat");
    EXPECT_EQ(saved, Bytes(eighty.begin(), eighty.begin() + 70));
    struct stat info;
    // The save goes through data/hiscores.dat.new, which must be gone once the file is replaced.
    EXPECT_NE(stat("data/hiscores.dat.new", &info), 0) << "no temporary file is left behind";
    RestoreWorkingFolder();
}

TEST(HighScores, AFailedSaveKeepsTheOldFileAndTheNewTable)
{
    EnterTestFolder();
    // Read first so the failed save can be shown to leave the file untouched.
    Bytes old = ReadBytes("data/hiscores.dat");
    LoadScores();
    HighScores[0].lPoints = 123456789;
    // A folder where the temporary file should go makes the write fail, even for root.
    mkdir("data/hiscores.dat.new", 0755);
    testing::internal::CaptureStderr();
    SaveScores();
    std::string said = testing::internal::GetCapturedStderr();
    // Removed before the checks so the folder cannot get in the way of later saves.
    rmdir("data/hiscores.dat.new");
    EXPECT_NE(said.find("data/hiscores.dat: cannot write"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes("data/hiscores.dat"), old);
    // The in-memory change survives the failed write.
    EXPECT_EQ(HighScores[0].lPoints, 123456789);
    RestoreWorkingFolder();
}

TEST(HighScoresDeathTest, AMissingFileEndsStartUp)
{
    // The threadsafe style runs the death test in a fresh run of the test program; LoadScores must
    // end it with code 1 and print the open error when the score file is missing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnterTestFolder();
    unlink("data/hiscores.dat");
    EXPECT_EXIT(LoadScores(), ::testing::ExitedWithCode(1), "data/hiscores.dat: cannot open");
    RestoreWorkingFolder();
}
