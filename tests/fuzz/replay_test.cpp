// The fuzz targets' properties, replayed on the inputs that matter most: the
// game's own data files (the seeds the fuzzers start from) and every input
// kept in tests/fuzz/regressions/<target>/, which once broke a loader.
#include "tests/fuzz/properties.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Target {
    const char* name;  // as in fuzz_<name> and regressions/<name>
    std::string (*check)(const unsigned char* data, size_t size);
    std::vector<const char*> seeds;  // files of the data folder
};

const Target TARGETS[] = {
    {"archive", CheckArchive, {"zentarix1.lcb", "zentarix2.lcb", "zentarix3.lcb", "zentarix4.lcb", "zentarix5.lcb"}},
    {"level", CheckLevel, {"l1.dat"}},
    {"scores", CheckScores, {"hiscores.dat"}},
};

// Names the target where a test's parameter is shown.
void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

std::string Check(const Target& target, const std::string& path)
{
    // A buffer of exactly the file's size, as the checks want it.
    std::string file = ReadFileBytes(path);
    std::vector<unsigned char> bytes(file.begin(), file.end());
    return target.check(bytes.data(), bytes.size());
}

TEST_P(FuzzReplay, TheGamesOwnDataKeepsEveryProperty)
{
    for (const char* seed : GetParam().seeds) {
        std::string path = std::string(ZX_DATA_DIR) + "/" + seed;
        ASSERT_FALSE(ReadFileBytes(path).empty()) << path;
        EXPECT_EQ(Check(GetParam(), path), "") << path;
    }
}

TEST_P(FuzzReplay, KeptInputsKeepEveryProperty)
{
    std::filesystem::path folder = std::filesystem::path(ZX_FUZZ_REGRESSIONS) / GetParam().name;
    std::vector<std::string> kept;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept.push_back(entry.path().string());
    if (kept.empty())
        GTEST_SKIP() << "no inputs kept in " << folder.string() << " yet";
    for (const std::string& path : kept)
        EXPECT_EQ(Check(GetParam(), path), "") << path;
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzReplay, ::testing::ValuesIn(TARGETS),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
