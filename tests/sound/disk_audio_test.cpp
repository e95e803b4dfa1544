// The game's real mixer output, captured with SDL's disk audio driver: the
// music is heard, and a laser fired at the left of the screen sounds left.
#include "game/level.h"
#include "game/player.h"
#include "shell/globals.h"
#include "sound/sound.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

enum { BYTES_A_SECOND = 22050 * 2 * 2 };  // 22050 Hz, stereo, 16-bit

long FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// The audio thread writes the file in real time, not by the game's clock:
// wait (a bounded while) until it holds `bytes`.
bool WaitForBytes(const std::string& path, long bytes)
{
    for (int tries = 0; tries < 2000 && FileSize(path) < bytes; tries++)
        SDL_Delay(5);
    return FileSize(path) >= bytes;
}

struct Energy {
    double left = 0, right = 0;
};

Energy Measure(const std::string& path, long from, long bytes)
{
    std::vector<Sint16> samples(static_cast<size_t>(bytes / 2));
    FILE* file = std::fopen(path.c_str(), "rb");
    Energy e;
    if (!file)
        return e;
    std::fseek(file, from, SEEK_SET);
    size_t got = std::fread(samples.data(), 2, samples.size(), file);
    std::fclose(file);
    for (size_t i = 0; i + 1 < got; i += 2) {
        e.left += static_cast<double>(samples[i]) * samples[i];
        e.right += static_cast<double>(samples[i + 1]) * samples[i + 1];
    }
    return e;
}

class DiskAudio : public ::testing::Test {
protected:
    std::string capture = ScratchFolder() + "zentarix_audio.raw";
    void SetUp() override
    {
        std::remove(capture.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer every millisecond
        StartGame();
    }
    void TearDown() override
    {
        StopGame();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::remove(capture.c_str());
    }
};

TEST_F(DiskAudio, TheTitleMusicIsHeardAndALeftLaserSoundsLeft)
{
    // The title music plays from start-up.
    long start = FileSize(capture);
    ASSERT_TRUE(WaitForBytes(capture, start + BYTES_A_SECOND));
    Energy title = Measure(capture, start, BYTES_A_SECOND);
    EXPECT_GT(title.left + title.right, 0.0);
    double musicRms = std::sqrt((title.left + title.right) / (BYTES_A_SECOND / 2));
    EXPECT_GT(musicRms, 300.0) << "the title music is all but silent";

    SkipSplash();
    TapKey(SDLK_z);  // "New Game"
    Pass();
    ASSERT_EQ(PlayMode, MODE_GAME);

    // Fly to the left edge.
    PressKey(SDLK_LEFT);
    RunFrames(80);
    ReleaseKey(SDLK_LEFT);
    RunFrames(1);
    ASSERT_LE(Player.iX, 4);

    // Only the laser should be heard: no music, no enemy guns.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (CEnemySprite& enemy : Enemy)
        enemy.iFireType = 2;
    // Give what was already mixed time to drain: SDL2 under the SDL 1.2 API
    // buffers more than the classic library.
    ASSERT_TRUE(WaitForBytes(capture, FileSize(capture) + BYTES_A_SECOND / 3));
    long before = FileSize(capture);
    Energy quiet = Measure(capture, before - BYTES_A_SECOND / 20, BYTES_A_SECOND / 20);
    EXPECT_EQ(quiet.left + quiet.right, 0.0) << "something still sounds before the shot";

    PressKey(SDLK_z);
    RunFrames(1);
    ReleaseKey(SDLK_z);
    RunFrames(1);
    ASSERT_TRUE(WaitForBytes(capture, before + BYTES_A_SECOND / 2));
    Energy shot = Measure(capture, before, BYTES_A_SECOND / 2);
    EXPECT_GT(shot.left, 0.0) << "the laser was not heard";
    EXPECT_GT(shot.left, 20.0 * shot.right) << "left " << shot.left << ", right " << shot.right;
}

}  // namespace
