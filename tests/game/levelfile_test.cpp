// The level file reader, and the shipped level that the game plays.
#include "game/formation.h"
#include "game/level.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Byte image of a level file, built by hand in the tests below.
typedef std::vector<unsigned char> Bytes;

// Parses from a heap copy of exactly the file's size, so that any read past
// the end is caught by the sanitizer build.
bool Parse(const Bytes& file, std::string* why)
{
    // Asks for one byte when the file is empty, so malloc is never called with a size of zero; the
    // size handed to the parser stays 0, so it still sees an empty file.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(file.size() + (file.empty() ? 1 : 0)));
    if (!file.empty())
        std::memcpy(copy, file.data(), file.size());
    // Starts empty so that a parse writing no message leaves `why` empty instead of holding an
    // earlier test's text.
    char text[128] = "";
    // The buffer size bounds the message the parser may write; what it fills is the global Waves
    // table and iWaves, which the tests read back afterwards.
    bool ok = ParseLevel(copy, file.size(), text, sizeof text);
    std::free(copy);
    *why = text;
    return ok;
}

bool WavesAllZero()
{
    // Reads the table as raw bytes, so every field of every record must be zero for a refused or
    // empty file to pass.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(Waves);
    for (size_t i = 0; i < sizeof(Waves); i++)
        if (bytes[i] != 0)
            return false;
    // The count is checked as well, so a zeroed table with a stale wave count still fails.
    return iWaves == 0;
}

// A file of `waves` waves of `enemies` entries each, all ship 1 on path 1.
Bytes Level(int waves, int enemies)
{
    // Layout written here: one count byte, then for each wave a 4-byte header whose last byte is
    // the enemy count, then 7 bytes per enemy; Level(2, 3) is 1 + 2 × (4 + 21) = 51 bytes.
    Bytes file = {static_cast<unsigned char>(waves)};
    for (int j = 0; j < waves; j++) {
        // The header's first three bytes, wave type, music and backdrop as the tests read them,
        // stay zero.
        Bytes header = {0, 0, 0, static_cast<unsigned char>(enemies)};
        file.insert(file.end(), header.begin(), header.end());
        for (int k = 0; k < enemies; k++) {
            // Fields in order: ship type, x, y, fire type, path, reserved, health; x steps by 10
            // so entries can be told apart, entry 15 sitting at x 150.
            Bytes entry = {1, static_cast<unsigned char>(10 * k), 20, 0, 1, 0, 3};
            file.insert(file.end(), entry.begin(), entry.end());
        }
    }
    return file;
}

TEST(ParseLevel, ReadsTheWorkedExample)
{
    // One wave of one entry: count 1, header 0, 0, 0, 1, then ship 2 at (0x28, 0x1E) = (40, 30),
    // fire 1, path 1, reserved 0, health 0x0A = 10.
    Bytes file = {0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x28, 0x1E, 0x01, 0x01, 0x00, 0x0A};
    std::string why;
    ASSERT_TRUE(Parse(file, &why)) << why;
    EXPECT_EQ(iWaves, 1);
    const WaveRecord& w = Waves[0];
    EXPECT_EQ(w.iWaveType, 0);
    EXPECT_EQ(w.iMusic, 0);
    EXPECT_EQ(w.iBackground, 0);
    ASSERT_EQ(w.iEnemyCount, 1);
    const WaveEntry& e = w.entries[0];
    EXPECT_EQ(e.iType, 2);
    EXPECT_EQ(e.iX, 40);
    EXPECT_EQ(e.iY, 30);
    EXPECT_EQ(e.iFireType, 1);
    EXPECT_EQ(e.iPath, 1);
    EXPECT_EQ(e.iReserved, 0);
    EXPECT_EQ(e.iHealth, 10);
    // Records the file does not fill stay empty.
    EXPECT_EQ(Waves[1].iEnemyCount, 0);
    // The second entry slot of the described wave must also read empty, not only the waves after
    // it.
    EXPECT_EQ(Waves[0].entries[1].iHealth, 0);
}

TEST(ParseLevel, KeepsEveryByteUnsignedAndInItsField)
{
    // Bytes such as 0xFF, 0xFE and 0x80 would turn negative if read through a signed char; the
    // checks below expect 255, 254 and 128.
    Bytes file = {0x01, 0x02, 0xFF, 0x07, 0x01, 0x06, 0xC8, 0xFE, 0x09, 0x03, 0x80, 0xFF};
    std::string why;
    ASSERT_TRUE(Parse(file, &why)) << why;
    const WaveRecord& w = Waves[0];
    EXPECT_EQ(w.iWaveType, 2);
    EXPECT_EQ(w.iMusic, 255);
    // 0x07 is the highest backdrop number the parser accepts; 8 is refused in the Malformed table.
    EXPECT_EQ(w.iBackground, BACKDROPS) << "the last backdrop";
    const WaveEntry& e = w.entries[0];
    EXPECT_EQ(e.iType, 6);
    EXPECT_EQ(e.iX, 200);
    EXPECT_EQ(e.iY, 254);
    EXPECT_EQ(e.iFireType, 9);
    EXPECT_EQ(e.iPath, 3);
    EXPECT_EQ(e.iReserved, 128);
    EXPECT_EQ(e.iHealth, 255);
}

TEST(ParseLevel, TakesTheTablesToTheirLimitsAndIgnoresTrailingBytes)
{
    // Fills every wave and every entry slot, so the parser must accept counts equal to MAX_WAVES
    // and MAX_ENEMIES, not only counts below them.
    Bytes file = Level(MAX_WAVES, MAX_ENEMIES);
    // Two bytes past the last entry; the parse must still succeed, reading only what the counts
    // describe.
    file.push_back(0xAA);
    file.push_back(0x55);
    std::string why;
    ASSERT_TRUE(Parse(file, &why)) << why;
    EXPECT_EQ(iWaves, MAX_WAVES);
    EXPECT_EQ(Waves[MAX_WAVES - 1].iEnemyCount, MAX_ENEMIES);
    // The last entry is k = 15 in Level, so its x is 10 × 15 = 150; a wrong entry stride would
    // land on a different value.
    EXPECT_EQ(Waves[MAX_WAVES - 1].entries[MAX_ENEMIES - 1].iX, 150);
    EXPECT_EQ(Waves[MAX_WAVES - 1].entries[MAX_ENEMIES - 1].iHealth, 3);
}

TEST(ParseLevel, AFileOfNoWavesIsEmpty)
{
    std::string why;
    // A lone count byte of zero is a whole file: no waves, so no headers follow.
    ASSERT_TRUE(Parse(Bytes{0}, &why)) << why;
    // An accepted empty level leaves the table as clear as a refusal does.
    EXPECT_TRUE(WavesAllZero());
}

// One row of the refusal table: the test's name, the bytes to parse, and text that must appear in
// the parser's message.
struct BadFile {
    const char* name;
    Bytes file;
    const char* reason;  // a part of the message
};

class ParseLevelRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(ParseLevelRefuses, WithAReasonAndAClearedTable)
{
    // A good level first, so that a refusal has something to clear.
    std::string why;
    // Loading three waves first means the zero check after the refusal shows the parser wiped an
    // existing table.
    ASSERT_TRUE(Parse(Level(3, 4), &why)) << why;
    ASSERT_FALSE(WavesAllZero());

    EXPECT_FALSE(Parse(GetParam().file, &why));
    // Only a substring is required, so the message may carry more text around it.
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_TRUE(WavesAllZero());
}

// Copies the file and sets one byte, planting a single bad field at a known offset.
Bytes WithByte(Bytes file, size_t at, unsigned char value)
{
    file[at] = value;
    return file;
}

// Copies the file and truncates it to `size` bytes, cutting a header or an entry part way.
Bytes Cut(Bytes file, size_t size)
{
    file.resize(size);
    return file;
}

// Level(2, 3): wave 1's header is at 1 + 25 = 26, its entry k at 30 + 7k.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseLevelRefuses,
    ::testing::Values(BadFile{"Empty", Bytes{}, "empty"},
                      BadFile{"TooManyWaves", Level(33, 0), "33 waves is more than 32"},
                      BadFile{"TooManyWavesClaimed", Bytes{255}, "255 waves is more than 32"},
                      BadFile{"TooManyEnemies", WithByte(Level(2, 3), 29, 17), "wave 1: 17 enemies is more than 16"},
                      BadFile{"ShipTypeSeven", WithByte(Level(2, 3), 30 + 14, 7),
                              "wave 1, entry 2: ship type 7 is above 6"},
                      BadFile{"PathFour", WithByte(Level(2, 3), 30 + 7 + 4, 4), "wave 1, entry 1: path 4 is above 3"},
                      BadFile{"NoSuchBackdrop", WithByte(Level(2, 3), 26 + 2, 8), "wave 1: backdrop 8 is above 7"},
                      BadFile{"TruncatedHeader", Cut(Level(2, 3), 28), "wave 1: header cut short"},
                      BadFile{"MissingWave", Cut(Level(2, 3), 26), "wave 1: header cut short"},
                      BadFile{"TruncatedEntry", Cut(Level(2, 3), 30 + 7 + 6), "wave 1, entry 1: entry cut short"},
                      BadFile{"MissingEntry", Cut(Level(2, 3), 30 + 14), "wave 1, entry 2: entry cut short"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(LoadLevelDeathTest, EndsTheProgramNamingTheFileAndTheFault)
{
    // The threadsafe style re-executes the test binary for the child, rather than forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Level(1, 3) puts wave 0's header at 1 and its entries at 5 + 7k, so offset 5 + 14 is entry
    // 2's ship type, set to 9.
    Bytes file = WithByte(Level(1, 3), 5 + 14, 9);
    std::string path = ::testing::TempDir() + "bad_level.dat";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    // The pattern is matched against what the child writes to stderr, so the file's name must come
    // before the parser's message.
    EXPECT_EXIT(LoadLevel(path.c_str()), ::testing::ExitedWithCode(1),
                "bad_level.dat: wave 0, entry 2: ship type 9 is above 6");
    std::remove(path.c_str());
}

TEST(LoadLevelDeathTest, EndsTheProgramWhenTheFileIsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A path that cannot be opened also ends the program with code 1, and the output must name the
    // path.
    EXPECT_EXIT(LoadLevel("/nonexistent/l1.dat"), ::testing::ExitedWithCode(1), "/nonexistent/l1.dat");
}

// --- The shipped level -----------------------------------------------------

enum { GAME_WAVES = 14, SCREEN_W = 320, ENEMY_FLOOR_Y = 170, SHIP_W_MAX = 48, SHIP_H_MAX = 32 };

class ShippedLevel : public ::testing::Test {
protected:
    // Each test loads the level from the data directory, replacing whatever table an earlier test
    // left.
    void SetUp() override { LoadLevel(ZX_DATA_DIR "/l1.dat"); }
};

TEST_F(ShippedLevel, HasTheFourteenWavesOfARound)
{
    EXPECT_EQ(iWaves, GAME_WAVES);
    // Every wave must hold at least one enemy.
    for (int j = 0; j < GAME_WAVES; j++)
        EXPECT_GT(Waves[j].iEnemyCount, 0) << "wave " << j;
}

// Walks each ship's path leg by leg with the game's own tables; a ship of the
// largest size must stay on the screen and above the player's part of it.
TEST_F(ShippedLevel, EveryShipStaysOnTheScreenAlongItsWholePath)
{
    for (int j = 0; j < GAME_WAVES; j++) {
        for (int k = 0; k < Waves[j].iEnemyCount; k++) {
            const WaveEntry& e = Waves[j].entries[k];
            int x = e.iX, y = e.iY;
            // Running to PATH_LEGS inclusive checks the start and the position after every leg;
            // the last pass checks without moving.
            for (int leg = 0; leg <= PATH_LEGS; leg++) {
                EXPECT_GE(x, 0) << "wave " << j << ", entry " << k << ", leg " << leg;
                EXPECT_LE(x + SHIP_W_MAX, SCREEN_W) << "wave " << j << ", entry " << k << ", leg " << leg;
                EXPECT_GE(y, 0) << "wave " << j << ", entry " << k << ", leg " << leg;
                // The ship's bottom must stay at or above ENEMY_FLOOR_Y (170); the rows below
                // belong to the player.
                EXPECT_LE(y + SHIP_H_MAX, ENEMY_FLOOR_Y) << "wave " << j << ", entry " << k << ", leg " << leg;
                if (leg < PATH_LEGS) {
                    // The vector tables hold PATH_LEGS steps per path in a row, so path p's leg l
                    // sits at p × PATH_LEGS + l.
                    x += VECTOR_X[e.iPath * PATH_LEGS + leg];
                    y += VECTOR_Y[e.iPath * PATH_LEGS + leg];
                }
            }
        }
    }
}

// Open-space waves alternate with waves over a backdrop, and each backdrop
// wave after open space brings in a backdrop of its own.
TEST_F(ShippedLevel, AlternatesOpenSpaceWithNewBackdrops)
{
    EXPECT_EQ(Waves[0].iBackground, 7) << "the first wave loads the splash picture afresh";
    std::vector<int> seen;
    for (int j = 1; j < GAME_WAVES; j++) {
        // Wave type 2 counts as open space; any other type is a wave over a backdrop.
        bool space = Waves[j].iWaveType == 2;
        // Each wave must differ from the one before in being open space or not.
        EXPECT_NE(space, Waves[j - 1].iWaveType == 2) << "wave " << j;
        if (space) {
            EXPECT_EQ(Waves[j].iBackground, 0) << "an open-space wave must not swap the leaving backdrop, wave " << j;
        } else {
            // Backdrop waves use 1 to 6 with no repeats; alternating over waves 1 to 13, seven
            // backdrop waves would need seven numbers, so wave 0 must be a backdrop wave and the
            // odd waves open space.
            EXPECT_GE(Waves[j].iBackground, 1) << "wave " << j;
            EXPECT_LE(Waves[j].iBackground, 6) << "wave " << j;
            for (int b : seen)
                EXPECT_NE(b, Waves[j].iBackground) << "wave " << j;
            seen.push_back(Waves[j].iBackground);
        }
    }
}

// Every ship type, path and kind of fire appears, each ship type first in
// small numbers, the comms music marks some waves and the last wave is the
// hardest.
TEST_F(ShippedLevel, TeachesEveryShipBeforeMassingIt)
{
    // Only fire types 0 and 1 are counted; higher types are passed over by the check below.
    int firstWave[ENEMY_TYPES], paths[PATHS] = {}, fire[2] = {};
    for (int t = 0; t < ENEMY_TYPES; t++)
        firstWave[t] = -1;
    int musicWaves = 0;
    for (int j = 0; j < GAME_WAVES; j++) {
        int count[ENEMY_TYPES] = {};
        for (int k = 0; k < Waves[j].iEnemyCount; k++) {
            const WaveEntry& e = Waves[j].entries[k];
            // Indexing by iType and iPath relies on the parser having refused types and paths
            // beyond these tables.
            count[e.iType]++;
            paths[e.iPath]++;
            if (e.iFireType < 2)
                fire[e.iFireType]++;
        }
        for (int t = 0; t < ENEMY_TYPES; t++) {
            // firstWave keeps the wave in which each type first flies; only that wave's count for
            // the type is held to 4.
            if (count[t] > 0 && firstWave[t] < 0) {
                firstWave[t] = j;
                EXPECT_LE(count[t], 4) << "ship " << t << " is massed in the wave that introduces it, wave " << j;
            }
        }
        musicWaves += Waves[j].iMusic != 0;
    }
    for (int t = 0; t < ENEMY_TYPES; t++)
        EXPECT_GE(firstWave[t], 0) << "ship " << t << " never flies";
    for (int p = 0; p < PATHS; p++)
        EXPECT_GT(paths[p], 0) << "path " << p << " is never flown";
    EXPECT_GT(fire[0], 0);
    EXPECT_GT(fire[1], 0);
    EXPECT_GE(musicWaves, 1);
    EXPECT_NE(Waves[GAME_WAVES - 1].iMusic, 0) << "the last wave is a climax";

    // A wave's cost is the hits its ships take, health n needing n + 1, so three ships of health 2
    // cost 9.
    auto hits = [](int j) {
        int sum = 0;
        for (int k = 0; k < Waves[j].iEnemyCount; k++)
            sum += Waves[j].entries[k].iHealth + 1;
        return sum;
    };
    // Strictly less: no other wave may even equal the last wave's total.
    for (int j = 0; j < GAME_WAVES - 1; j++)
        EXPECT_LT(hits(j), hits(GAME_WAVES - 1)) << "wave " << j << " is harder than the last";
    EXPECT_LE(Waves[0].iEnemyCount, 6) << "the first wave teaches";
}

// A newcomer learns to aim before anything shoots back, and to dodge
// straight shots before aimed ones and bursts come.
TEST_F(ShippedLevel, FirstWaveNeverFiresAndAimedShotsAndBurstsComeLater)
{
    // FIRE_NEVER is a fire type while BURST_OF_FOUR and BURST_OF_FOURTEEN are ship types, so
    // sharing the value 2 is no clash.
    enum { FIRE_NEVER = 2, BURST_OF_FOUR = 2, BURST_OF_FOURTEEN = 4, FIRST_WAVES = 3 };
    // Fire types 2 and above never fire, so every first-wave entry must have one of them.
    for (int k = 0; k < Waves[0].iEnemyCount; k++)
        EXPECT_GE(Waves[0].entries[k].iFireType, FIRE_NEVER) << "entry " << k << " of the first wave fires";
    for (int j = 0; j < FIRST_WAVES; j++) {
        for (int k = 0; k < Waves[j].iEnemyCount; k++) {
            const WaveEntry& e = Waves[j].entries[k];
            if (e.iFireType >= FIRE_NEVER)
                continue;
            // Fire type 1 is the aimed shot, so only type 0 may fire in the first three waves, and
            // no ship of a burst type may fire then.
            EXPECT_NE(e.iFireType, 1) << "an aimed shot in wave " << j << ", entry " << k;
            EXPECT_NE(e.iType, BURST_OF_FOUR) << "a burst in wave " << j << ", entry " << k;
            EXPECT_NE(e.iType, BURST_OF_FOURTEEN) << "a burst in wave " << j << ", entry " << k;
        }
    }
}

}  // namespace
