// The level compiler, run as the build runs it.
#include "tests/support/harness.h"

#include "tests/support/files.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string SHIPPED_SOURCE = ZX_DATA_DIR "/../content/levels/l1.txt";

// True when the file can be opened for reading.
bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

ToolRun Levelc(const std::string& args)
{
    return RunTool("levelc", args);
}

// There is no SetUp to clear the level file; the refusal tests' check that none was written relies
// on every test's TearDown removing it.
class LevelcTest : public ::testing::Test {
protected:
    std::string dir = ScratchFolder();
    std::string source = dir + "levelc_source.txt";
    std::string level = dir + "levelc_level.dat";
    void TearDown() override
    {
        std::remove(source.c_str());
        std::remove(level.c_str());
    }
};

TEST_F(LevelcTest, CompilesTheWorkedExample)
{
    // Comments can fill a whole line or trail after a line's values.
    WriteFileBytes(source, "# one wave\nwave type=0 music=0 backdrop=0\n"
                      "enemy ship=2 x=40 y=30 fire=1 path=1 health=10   # a gunship\n");
    ToolRun run = Levelc(source + " " + level);
    EXPECT_EQ(run.status, 0);
    // One wave is short of a round, so the compiler warns but still writes the level and exits
    // with 0.
    EXPECT_NE(run.err.find("warning: 1 waves"), std::string::npos) << run.err;  // short of a round
    // Each source value lands as one byte, for example x 40 as 0x28, y 30 as 0x1E and health 10 as
    // 0x0A.
    const unsigned char expected[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x28, 0x1E, 0x01, 0x01, 0x00, 0x0A};
    EXPECT_EQ(ReadFileBytes(level), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(LevelcTest, TheShippedLevelCompilesCleanlyAndRoundTrips)
{
    ToolRun first = Levelc(SHIPPED_SOURCE + " " + level);
    ASSERT_EQ(first.status, 0) << first.err;
    // Any warning at all fails the test, as well as a difference from the checked-in data/l1.dat.
    EXPECT_EQ(first.err, "") << "the shipped level should compile without warnings";
    std::string bytes = ReadFileBytes(level);
    EXPECT_EQ(bytes, ReadFileBytes(ZX_DATA_DIR "/l1.dat")) << "data/l1.dat is not the compiled source";

    ToolRun back = Levelc("--decompile " + level + " " + source);
    ASSERT_EQ(back.status, 0) << back.err;
    std::string again = dir + "levelc_again.dat";
    ToolRun second = Levelc(source + " " + again);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadFileBytes(again), bytes);
    std::remove(again.c_str());
}

TEST_F(LevelcTest, DecompilesToStandardOutputKeepingTheReservedByte)
{
    WriteFileBytes(source, "wave type=2 music=1 backdrop=3\nenemy ship=6 x=80 y=20 fire=0 path=0 health=20 reserved=9\n");
    ASSERT_EQ(Levelc(source + " " + level).status, 0);
    std::string out = dir + "levelc_out.txt";
    // Without an output path the text goes to stdout. The ">" in the arguments wins because
    // RunTool puts its own redirection to /dev/null before them.
    ASSERT_EQ(Levelc("--decompile " + level + " >" + out).status, 0);
    std::string text = ReadFileBytes(out);
    std::remove(out.c_str());
    EXPECT_NE(text.find("wave type=2 music=1 backdrop=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("enemy ship=6 x=80 y=20 fire=0 path=0 health=20 reserved=9\n"), std::string::npos) << text;
}

TEST_F(LevelcTest, DecompileRefusesABrokenLevelFile)
{
    // The first entry of wave 0 has ship type 7, one above the largest allowed.
    WriteFileBytes(level, std::string("\x01\x00\x00\x00\x02\x07\x10\x10\x00\x00\x00\x01", 12));
    ToolRun run = Levelc("--decompile " + level);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("wave 0, entry 0: ship type 7 is above 6"), std::string::npos) << run.err;
}

TEST_F(LevelcTest, WarnsAboutAShipThatLeavesTheScreen)
{
    // Path 0 sweeps 120 to the right: from x 200 a 48-wide ship reaches 368.
    WriteFileBytes(source, "wave type=0 music=0 backdrop=0\n"
                      "enemy ship=0 x=200 y=30 fire=0 path=0 health=1\n"
                      "enemy ship=0 x=20 y=30 fire=0 path=3 health=1\n"
                      "enemy ship=0 x=20 y=150 fire=0 path=0 health=1\n"
                      "enemy ship=0 x=20 y=30 fire=0 path=1 health=1\n");
    ToolRun run = Levelc(source + " " + level);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(source + ":2: warning:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(source + ":3: warning:"), std::string::npos) << run.err;  // path 3 goes left first
    EXPECT_NE(run.err.find(source + ":4: warning:"), std::string::npos) << run.err;  // into the player's rows
    EXPECT_EQ(run.err.find(source + ":5:"), std::string::npos) << run.err;
    // Warnings do not stop the level from being written.
    EXPECT_TRUE(Exists(level));
}

struct BadSource {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

class LevelcRefuses : public LevelcTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(LevelcRefuses, NamingTheLineAndWritingNothing)
{
    WriteFileBytes(source, GetParam().text);
    ToolRun run = Levelc(source + " " + level);
    EXPECT_NE(run.status, 0);
    std::string expected = source + ":" + std::to_string(GetParam().line) + ": " + GetParam().message;
    EXPECT_NE(run.err.find(expected), std::string::npos) << "expected \"" << expected << "\" in:\n" << run.err;
    EXPECT_FALSE(Exists(level));
}

// One valid line of each kind; the cases repeat them to reach a limit or to surround a bad line.
const char* const WAVE = "wave type=0 music=0 backdrop=0\n";
const char* const ENEMY = "enemy ship=0 x=20 y=20 fire=0 path=0 health=1\n";

std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; i++)
        all += text;
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    BadSources, LevelcRefuses,
    ::testing::Values(
        BadSource{"TooManyWaves", Repeat(std::string(WAVE) + ENEMY, 33), 65, "more than 32 waves"},
        BadSource{"TooManyEnemies", WAVE + Repeat(ENEMY, 17), 18, "more than 16 enemies in this wave"},
        BadSource{"ShipType", std::string(WAVE) + "enemy ship=7 x=20 y=20 fire=0 path=0 health=1\n", 2,
                  "ship type 7 is outside 0..6"},
        BadSource{"Path", std::string(WAVE) + "\n# a comment\nenemy ship=1 x=20 y=20 fire=0 path=4 health=1\n", 4,
                  "path 4 is outside 0..3"},
        BadSource{"ValueTooBig", std::string(WAVE) + "enemy ship=1 x=256 y=20 fire=0 path=0 health=1\n", 2,
                  "x 256 is outside 0..255"},
        BadSource{"Negative", std::string(WAVE) + "enemy ship=1 x=20 y=20 fire=0 path=0 health=-1\n", 2,
                  "health -1 is outside 0..255"},
        BadSource{"WaveValue", "wave type=0 music=300 backdrop=0\n", 1, "music 300 is outside 0..255"},
        BadSource{"Backdrop", std::string(WAVE) + ENEMY + "wave type=0 music=0 backdrop=8\n", 3,
                  "backdrop 8 is outside 0..7"},
        BadSource{"NotANumber", std::string(WAVE) + "enemy ship=1 x=2O y=20 fire=0 path=0 health=1\n", 2,
                  "x: \"2O\" is not a number"},
        BadSource{"MissingKey", std::string(WAVE) + "enemy ship=1 x=20 y=20 fire=0 health=1\n", 2, "path is missing"},
        BadSource{"UnknownKey", std::string(WAVE) + "enemy ship=1 x=20 y=20 fire=0 path=0 health=1 speed=2\n", 2,
                  "unknown key \"speed\""},
        BadSource{"RepeatedKey", "wave type=0 music=0 backdrop=0 music=1\n", 1, "music is given twice"},
        BadSource{"EnemyFirst", std::string(ENEMY) + WAVE, 1, "enemy before the first wave line"},
        BadSource{"UnknownLine", std::string(WAVE) + "boss ship=1\n", 2, "expected \"wave\" or \"enemy\""}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });

}  // namespace
