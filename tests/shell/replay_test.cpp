// Recorded games: made while a scripted player plays through the real mode
// loop, played back headless and in "real time", and refused when damaged.
#include "game/level.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "shell/replayfile.h"
#include "sound/sound.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const Uint8* Bytes(const std::string& bytes)
{
    return reinterpret_cast<const Uint8*>(bytes.data());
}

// A short game from the menu: cursor moves before New Game, fire and
// movement at a player's pace (many passes between frames), the shield, a
// screenshot, a pause with passes at one tick and a refused second pause, a
// volume step, and Escape back to the menu.
struct ShortGame {
    int passes = 0;  // every pass of the mode loop from New Game on
    Sint32 score = 0;
};

ShortGame RecordShortGame(const std::string& path)
{
    ShortGame game;
    StartGame(5);
    ResetProgramState();
    StartRecording(path.c_str());
    SkipSplash();
    TapKey(SDLK_DOWN);
    RunFor(40);
    TapKey(SDLK_UP);
    TapKey(SDLK_z);
    Pass();
    game.passes++;
    EXPECT_EQ(PlayMode, MODE_GAME);
    PressKey(SDLK_z);
    PressKey(SDLK_LEFT);
    RunFor(1500, 1);
    ReleaseKey(SDLK_LEFT);
    PressKey(SDLK_RIGHT);
    RunFor(2500, 1);
    ReleaseKey(SDLK_RIGHT);
    TapKey(SDLK_SPACE);
    PressButton(BUTTON_L);
    PressButton(BUTTON_R);
    RunFrames(1);
    ReleaseButton(BUTTON_L);
    ReleaseButton(BUTTON_R);
    RunFrames(60);
    TapKey(SDLK_p);
    RunFrames(30);
    EXPECT_EQ(PlayMode, MODE_PAUSE);
    for (int i = 0; i < 25; i++)
        Pass();  // the clock stands still: passes at one tick
    TapKey(SDLK_p);
    RunFrames(2);
    TapKey(SDLK_p);  // within 500 ms of the resume: refused
    RunFrames(400);
    EXPECT_EQ(PlayMode, MODE_GAME);
    TapKey(SDLK_EQUALS);
    RunFrames(100);
    game.passes += 1500 + 2500 + 1 + 60 + 30 + 25 + 2 + 400 + 100;
    TapKey(SDLK_ESCAPE);
    RunFrames(1);
    game.passes++;
    EXPECT_EQ(PlayMode, MODE_MENU);
    game.score = lScore;
    StopRecording();
    StopGame();
    return game;
}

// Reads a recording back into memory (a big structure: one, kept static).
Recording& Parsed(const std::string& path)
{
    static Recording recording;
    std::string bytes = ReadFileBytes(path);
    char why[128] = "";
    EXPECT_TRUE(ParseRecording(Bytes(bytes), bytes.size(), &recording, why, sizeof why)) << why;
    return recording;
}

void Save(const Recording& recording, const std::string& path)
{
    std::string bytes(RecordingFileSize(recording), '\0');
    FormatRecording(recording, reinterpret_cast<Uint8*>(&bytes[0]));
    WriteFileBytes(path, bytes);
}

struct Verdict {
    bool loaded;
    bool ok;
    std::string line;
};

// Plays a recording headless in a fresh session; `beforePlay` may change
// the game first.
template <class Change>
Verdict VerifyInSession(const std::string& path, Change beforePlay)
{
    StartGame(9);
    ResetProgramState();
    Verdict verdict{LoadRecording(path.c_str()), false, ""};
    if (verdict.loaded) {
        beforePlay();
        StartPlayback(true);
        for (int i = 0; i < 1000000 && IsPlayingBack(); i++)
            Pass();
        char line[300];
        verdict.ok = PlaybackVerdict(line, sizeof line);
        verdict.line = line;
    }
    StopGame();
    return verdict;
}

Verdict VerifyInSession(const std::string& path)
{
    return VerifyInSession(path, [] {});
}

class RecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPath = ScratchFolder() + "short.zxr";
        sGame = RecordShortGame(sPath);
    }
    static std::string sPath;
    static ShortGame sGame;
};

std::string RecordingTest::sPath;
ShortGame RecordingTest::sGame;

}  // namespace

TEST_F(RecordingTest, AGamePlayedBackHeadlessMatchesEveryCheckpoint)
{
    const Recording& r = Parsed(sPath);
    // New Game's pass, the game's frames and the pause's passes; the game's
    // passes between its frames are not kept.
    EXPECT_GT(r.frames, 300u);
    EXPECT_LT(r.frames, static_cast<Uint32>(sGame.passes) / 4);
    EXPECT_GE(r.checkpointCount, r.frames / REPLAY_CHECKPOINT_GAP);
    EXPECT_EQ(r.checkpoints[r.checkpointCount - 1].frame, r.frames - 1) << "the end is checked";
    EXPECT_EQ(r.checkpoints[r.checkpointCount - 1].mode, MODE_MENU) << "after the frame that took Escape";

    Verdict verdict = VerifyInSession(sPath);
    ASSERT_TRUE(verdict.loaded);
    EXPECT_TRUE(verdict.ok) << verdict.line;
    EXPECT_EQ(verdict.line, "ok, " + std::to_string(r.frames) + " frames, score " + std::to_string(sGame.score));
}

TEST_F(RecordingTest, PassesAtOneTickAreKeptAsOneFrameThatRepeats)
{
    const Recording& r = Parsed(sPath);
    size_t position = 0;
    Uint32 tick = r.startTick;
    Uint32 frames = 0;
    Uint32 longestRepeat = 0;
    FrameRecord frame;
    while (position < r.streamBytes) {
        ReadFrame(r, &position, tick, &frame);
        tick = frame.tick;
        frames += 1 + frame.repeats;
        if (frame.repeats > longestRepeat)
            longestRepeat = frame.repeats;
    }
    EXPECT_EQ(frames, r.frames);
    EXPECT_EQ(longestRepeat, 25u) << "the pause's passes at one tick";
    // A game frame takes about two bytes.
    EXPECT_LT(r.streamBytes, r.frames * 3);
}

TEST_F(RecordingTest, AChangedGameFailsAtTheFirstFrameThatDiffers)
{
    // Another seed: the stars of the very first frame are elsewhere.
    Recording& reseeded = Parsed(sPath);
    reseeded.seed += 1;
    std::string path = ScratchFolder() + "reseeded.zxr";
    Save(reseeded, path);
    Verdict seed = VerifyInSession(path);
    ASSERT_TRUE(seed.loaded);
    EXPECT_FALSE(seed.ok);
    EXPECT_EQ(seed.line.rfind("frame 30 differs:", 0), 0u) << seed.line;
    EXPECT_NE(seed.line.find(" picture "), std::string::npos) << seed.line;

    // A tougher first ship (the level as the game holds it, not its file):
    // its health bar is longer from the first frame on.
    Verdict tougher = VerifyInSession(sPath, [] { Waves[0].entries[0].iHealth += 3; });
    ASSERT_TRUE(tougher.loaded);
    EXPECT_FALSE(tougher.ok);
    EXPECT_EQ(tougher.line.rfind("frame 30 differs:", 0), 0u) << tougher.line;
}

TEST_F(RecordingTest, APlaybackIgnoresThePlayersKeysAndLeavesTheirStateAlone)
{
    StartGame(11);
    ResetProgramState();
    SkipSplash();
    TapKey(SDLK_DOWN);
    TapKey(SDLK_DOWN);
    TapKey(SDLK_MINUS);
    RunFor(30);
    ASSERT_EQ(iOption, 3);
    ASSERT_EQ(iVolume, 56);
    unlink("screen.bmp");
    std::string scoresBefore = ReadFileBytes("data/hiscores.dat");
    unsigned char tableBefore[HIGH_SCORE_FILE_SIZE];
    FormatScores(tableBefore);

    ASSERT_TRUE(LoadRecording(sPath.c_str()));
    StartPlayback(false);
    const SDLKey keys[] = {SDLK_z, SDLK_x, SDLK_p, SDLK_LEFT, SDLK_RETURN, SDLK_SPACE, SDLK_EQUALS, SDLK_d};
    for (int i = 0; i < 100000 && IsPlayingBack(); i++) {
        if (i % 7 == 0)
            TapKey(keys[i / 7 % 8]);
        if (i % 50 == 0)
            TapButton(BUTTON_SELECT);
        AdvanceClock(1);  // the driven clock: the playback does not wait
        Pass();
    }
    ASSERT_FALSE(IsPlayingBack());
    char line[300];
    EXPECT_TRUE(PlaybackVerdict(line, sizeof line)) << line;
    EXPECT_EQ(lScore, sGame.score);

    // Back at the menu as the player left it: nothing written, nothing changed.
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(iOption, 3);
    EXPECT_EQ(iVolume, 56);
    EXPECT_EQ(Mix_VolumeMusic(-1), 56);
    EXPECT_FALSE(bQuit);
    EXPECT_NE(access("screen.bmp", F_OK), 0) << "the recorded screenshot is not taken again";
    EXPECT_EQ(ReadFileBytes("data/hiscores.dat"), scoresBefore);
    unsigned char tableAfter[HIGH_SCORE_FILE_SIZE];
    FormatScores(tableAfter);
    EXPECT_EQ(std::memcmp(tableAfter, tableBefore, sizeof tableAfter), 0);
    StopGame();
}

TEST_F(RecordingTest, EscapeEndsAPlaybackAtTheMenu)
{
    StartGame(12);
    ResetProgramState();
    ASSERT_TRUE(LoadRecording(sPath.c_str()));
    StartPlayback(false);
    RunFrames(200);
    ASSERT_TRUE(IsPlayingBack());
    EXPECT_EQ(PlayMode, MODE_GAME);
    TapKey(SDLK_ESCAPE);
    Pass();
    EXPECT_FALSE(IsPlayingBack());
    EXPECT_EQ(PlayMode, MODE_MENU);
    // The menu is the player's again.
    TapKey(SDLK_DOWN);
    RunFor(30);
    EXPECT_EQ(iOption, 2);
    StopGame();
}

// Each damaged file is refused with one line naming it, before any frame.
TEST_F(RecordingTest, DamagedForeignAndTruncatedFilesAreRefusedWithOneLine)
{
    const std::string good = ReadFileBytes(sPath);
    ASSERT_GT(good.size(), 200u);
    auto changed = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto cut = [&](size_t size) { return good.substr(0, size); };
    // Sound checksums over wrong contents: what a faulty writer could make.
    auto rewritten = [&](void (*change)(Recording&)) {
        static Recording r;
        char why[128];
        EXPECT_TRUE(ParseRecording(Bytes(good), good.size(), &r, why, sizeof why));
        change(r);
        std::string bytes(RecordingFileSize(r), '\0');
        FormatRecording(r, reinterpret_cast<Uint8*>(&bytes[0]));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a recording of this game"},
        {"a score file", ReadFileBytes(std::string(ZX_DATA_DIR) + "/hiscores.dat"), "not a recording of this game"},
        {"header only", cut(20), "truncated"},
        {"cut in the frames", cut(good.size() / 2), "truncated"},
        {"last byte missing", cut(good.size() - 1), "truncated"},
        {"a byte more", good + '\0', "damaged (bytes after its end)"},
        {"a frame's byte changed", changed(good.size() / 2, good[good.size() / 2] ^ 0x10), "damaged (checksum)"},
        {"format 2", changed(4, 2), "recording format 2, this game reads format 1"},
        {"one frame more", rewritten([](Recording& r) { r.frames++; }), "damaged (frames)"},
        {"no frames", rewritten([](Recording& r) { r.frames = 0; }), "damaged (sizes)"},
        {"a ripple phase past the table",
         rewritten([](Recording& r) { r.carried.iWaveOffset = 24; }), "damaged (starting state)"},
        {"a grid column past the menu",
         rewritten([](Recording& r) { r.carried.iOption = 0; }), "damaged (starting state)"},
        {"checkpoints out of order",
         rewritten([](Recording& r) { std::swap(r.checkpoints[0], r.checkpoints[1]); }), "damaged (checkpoints)"},
        {"a checkpoint past the end",
         rewritten([](Recording& r) { r.checkpoints[r.checkpointCount - 1].frame = r.frames; }),
         "damaged (checkpoints)"},
        {"a key SDL never sends",
         rewritten([](Recording& r) {
             FrameRecord frame = {r.startTick + 17, 0, 1, {}};
             frame.events[0] = EventCode(EVENT_KEY_DOWN, SDLK_LAST);
             AppendFrame(&r, frame, r.startTick);
             r.frames++;
         }),
         "damaged (frames)"},
        {"other data", rewritten([](Recording& r) { r.dataIdentity ^= 1; }), "recorded with other game data"},
    };
    StartGame(3);
    for (const Case& c : cases) {
        std::string path = ScratchFolder() + "damaged.zxr";
        WriteFileBytes(path, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadRecording(path.c_str())) << c.name;
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, path + ": " + c.why + "\n") << c.name;
    }
    StopGame();
}

// The program itself: --verify prints its one line and gives its status.
TEST_F(RecordingTest, VerifyExitsWithOneForADamagedFileAndZeroForAGoodOne)
{
    std::string damaged = ScratchFolder() + "cut.zxr";
    std::string bytes = ReadFileBytes(sPath);
    WriteFileBytes(damaged, bytes.substr(0, bytes.size() - 10));
    EnterTestFolder();
    for (const std::string& path : {damaged, sPath}) {
        std::string command = ZX_GAME_COMMAND " --verify " + path + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        bool good = path == sPath;
        EXPECT_EQ(WEXITSTATUS(status), good ? 0 : 1) << command;
        std::string out = ReadFileBytes("out.txt");
        std::string err = ReadFileBytes("err.txt");
        EXPECT_EQ(good ? err : out, "");
        std::string line = good ? out : err;
        EXPECT_EQ(line.rfind(path + ": " + (good ? "ok, " : "truncated"), 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
    RestoreWorkingFolder();
}
