// The malformed-files drill: every data file of the game, damaged in the ways
// a disk, a copy or a prankster damages files, tried against the real
// start-up in a child process. Each damage has its expected ending: start-up
// ends with status 1 and one line naming the file, or, for a sound or a
// track, the game starts with that sound silent and one line naming it.
#include "game/level.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "sound/sound.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum Kind { ARCHIVE, LEVEL, SCORES, FONT, EFFECT, TRACK };

struct DataFile {
    const char* name;
    Kind kind;
};

const DataFile DATA_FILES[] = {
    {"zentarix1.lcb", ARCHIVE}, {"zentarix2.lcb", ARCHIVE}, {"zentarix3.lcb", ARCHIVE},
    {"zentarix4.lcb", ARCHIVE}, {"zentarix5.lcb", ARCHIVE}, {"l1.dat", LEVEL},
    {"hiscores.dat", SCORES},   {"zentarix.ttf", FONT},     {"nav.wav", EFFECT},
    {"laser.wav", EFFECT},      {"laser1.wav", EFFECT},     {"laser2.wav", EFFECT},
    {"laser3.wav", EFFECT},     {"d1.wav", EFFECT},         {"charged.wav", EFFECT},
    {"shield.wav", EFFECT},     {"title.ogg", TRACK},       {"main.ogg", TRACK},
    {"comms.ogg", TRACK},
};

// Names the file where a test's parameter is shown.
void PrintTo(const DataFile& file, std::ostream* out)
{
    *out << file.name;
}

enum Ending {
    ENDS,    // start-up ends with status 1 and one line naming the file
    SILENT,  // the game starts, the sound or track silent, one line naming it
    STARTS,  // the game starts without a word
};

// What the child reports when start-up returned.
enum { STARTED = 0, SOUND_LOADED = 3, CANNOT_DENY_READING = 4 };

bool IsSound(Kind kind)
{
    return kind == EFFECT || kind == TRACK;
}

// How a file the game cannot use ends: start-up for the files it cannot do
// without, silence for a sound or a track.
Ending Refused(Kind kind)
{
    return IsSound(kind) ? SILENT : ENDS;
}

// Makes the damaged file at `path` from the good file's bytes.
typedef std::function<void(const std::string& path, const std::string& good)> Maker;

struct Damage {
    std::string name;
    Maker make;
    Ending ending;
};

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int k = 0; k < 4; k++)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return value;
}

std::string PutByte(std::string bytes, size_t at, int value)
{
    bytes[at] = static_cast<char>(value);
    return bytes;
}

std::string PutLe32(std::string bytes, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; k++)
        bytes[at + k] = static_cast<char>(value >> (8 * k));
    return bytes;
}

Maker Cut(std::function<size_t(const std::string&)> size)
{
    return [size](const std::string& path, const std::string& good) { WriteFileBytes(path, good.substr(0, size(good))); };
}

Maker CutAt(size_t size)
{
    return Cut([size](const std::string&) { return size; });
}

Maker Changed(std::function<std::string(const std::string&)> change)
{
    return [change](const std::string& path, const std::string& good) { WriteFileBytes(path, change(good)); };
}

// The RIFF chunk `id` of a WAV file: the offset of its header.
size_t WavChunk(const std::string& wav, const char* id)
{
    size_t at = 12;
    while (at + 8 <= wav.size() && wav.compare(at, 4, id) != 0)
        at += 8 + Le32(wav, at + 4) + (Le32(wav, at + 4) & 1);
    return at;
}

// The checksum of an Ogg page: CRC-32 with polynomial 0x04C11DB7, no
// reflection, computed with the checksum field zeroed.
uint32_t OggCrc(const std::string& page)
{
    uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; bit++)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Changes the Vorbis identification header in the first page of an Ogg file
// and mends the page's checksum, so that only the changed value is wrong.
Maker VorbisIdChanged(int channels, uint32_t rate)
{
    return Changed([channels, rate](std::string ogg) {
        size_t segments = static_cast<unsigned char>(ogg[26]), id = 27 + segments, pageEnd = id;
        for (size_t k = 0; k < segments; k++)
            pageEnd += static_cast<unsigned char>(ogg[27 + k]);
        ogg[id + 11] = static_cast<char>(channels);
        ogg = PutLe32(ogg, id + 12, rate);
        ogg = PutLe32(ogg, 22, 0);
        return PutLe32(ogg, 22, OggCrc(ogg.substr(0, pageEnd)));
    });
}

// The table directory entry of TrueType table `tag`.
size_t FontTable(const std::string& font, const char* tag)
{
    size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
    for (size_t k = 0; k < tables; k++)
        if (font.compare(12 + 16 * k, 4, tag) == 0)
            return 12 + 16 * k;
    return 0;
}

std::string PutBe32(std::string bytes, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; k++)
        bytes[at + k] = static_cast<char>(value >> (24 - 8 * k));
    return bytes;
}

// 49 bytes: index entry 0 points at byte 37, where a record claims 16383 x
// 32767 pixels, a gigabyte, and holds no codes at all.
std::string TinyArchiveClaimingAGigabyte()
{
    char bytes[49] = {};
    bytes[29] = 37;
    bytes[41] = static_cast<char>(0xFF);
    bytes[42] = 0x3F;
    bytes[45] = static_cast<char>(0xFF);
    bytes[46] = 0x7F;
    return std::string(bytes, sizeof bytes);
}

// The damages that suit each kind of file, beyond the ones every file gets.
std::vector<Damage> DamagesOf(Kind kind)
{
    switch (kind) {
    case ARCHIVE: {
        auto record = [](const std::string& lcb) { return static_cast<size_t>(Le32(lcb, 29)); };
        return {
            {"cut in the leading bytes", CutAt(20), ENDS},
            {"cut in the index", CutAt(31), ENDS},
            {"cut in the first image's header", Cut([record](const std::string& g) { return record(g) + 6; }), ENDS},
            {"cut in the first image's codes", Cut([record](const std::string& g) { return record(g) + 16; }), ENDS},
            {"first image past the end", Changed([](const std::string& g) { return PutLe32(g, 29, g.size() + 64); }), ENDS},
            {"first image larger than anything", Changed([record](const std::string& g) {
                 return PutLe32(PutLe32(g, record(g) + 4, 16383), record(g) + 8, 32767);
             }), ENDS},
            {"49 bytes claiming a gigabyte", Changed([](std::string) { return TinyArchiveClaimingAGigabyte(); }), ENDS},
        };
    }
    case LEVEL:
        return {
            {"cut after the wave count", CutAt(1), ENDS},
            {"cut in the first wave's header", CutAt(3), ENDS},
            {"cut in the first enemy", CutAt(1 + WAVE_HEADER_BYTES + 3), ENDS},
            {"cut in the last enemy", Cut([](const std::string& g) { return g.size() - 1; }), ENDS},
            {"more waves than it holds", Changed([](const std::string& g) { return PutByte(g, 0, MAX_WAVES); }), ENDS},
            {"a backdrop that does not exist", Changed([](const std::string& g) { return PutByte(g, 3, BACKDROPS + 1); }), ENDS},
        };
    case SCORES:
        // Entries a short table does not hold are left empty.
        return {
            {"cut in the fifth entry", CutAt(33), STARTS},
            {"cut before its last byte", CutAt(69), STARTS},
        };
    case FONT:
        return {
            {"cut in the table directory", CutAt(20), ENDS},
            {"cut in half", Cut([](const std::string& g) { return g.size() / 2; }), ENDS},
            {"head table past the end", Changed([](const std::string& g) {
                 return PutBe32(g, FontTable(g, "head") + 8, static_cast<uint32_t>(g.size() + 64));
             }), ENDS},
        };
    case EFFECT: {
        auto fmt = [](const std::string& wav) { return WavChunk(wav, "fmt ") + 8; };
        return {
            {"cut in the RIFF header", CutAt(6), SILENT},
            {"cut in the format chunk", Cut([fmt](const std::string& g) { return fmt(g) + 6; }), SILENT},
            {"cut in the samples", Cut([](const std::string& g) { return g.size() - 1; }), SILENT},
            {"data chunk past the end", Changed([](const std::string& g) {
                 size_t data = WavChunk(g, "data");
                 return PutLe32(g, data + 4, Le32(g, data + 4) + 1000);
             }), SILENT},
            {"no channels", Changed([fmt](const std::string& g) { return PutByte(g, fmt(g) + 2, 0); }), SILENT},
            {"24-bit samples", Changed([fmt](const std::string& g) { return PutByte(g, fmt(g) + 14, 24); }), SILENT},
            {"no sample rate", Changed([fmt](const std::string& g) { return PutLe32(g, fmt(g) + 4, 0); }), SILENT},
        };
    }
    case TRACK:
        return {
            {"cut in the magic", CutAt(3), SILENT},
            {"cut in the first page", CutAt(40), SILENT},
            {"cut in the headers", CutAt(200), SILENT},
            {"no channels", VorbisIdChanged(0, 44100), SILENT},
            {"a rate of 1 Hz", VorbisIdChanged(2, 1), SILENT},
        };
    }
    return {};
}

// Every file gets these: nothing in it, and things that are not a file.
std::vector<Damage> Damages(const DataFile& file)
{
    Ending refused = Refused(file.kind);
    std::vector<Damage> damages = {
        {"empty", CutAt(0), file.kind == SCORES ? STARTS : refused},
        {"a folder", [](const std::string& path, const std::string&) { mkdir(path.c_str(), 0755); }, refused},
        {"a pipe", [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0644); }, refused},
        {"a symbolic link loop",
         [file](const std::string& path, const std::string&) {
             // Link targets are relative to the folder of the link.
             symlink((std::string(file.name) + ".loop").c_str(), path.c_str());
             symlink(file.name, (path + ".loop").c_str());
         },
         refused},
    };
    for (Damage& damage : DamagesOf(file.kind))
        damages.push_back(damage);
    return damages;
}

// Root reads any file whatever its mode; without these two capabilities it is
// held to the mode like anyone else.
bool DropReadOverride()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Where the child looks to see whether the damaged sound or track was
// loaded: its handle after start-up (comms.ogg is loaded by the first wave
// that asks for it).
bool SoundLoaded(const DataFile& file)
{
    const std::pair<const char*, Mix_Chunk**> effects[] = {
        {"nav.wav", &navsound}, {"laser.wav", &lasersound},   {"laser1.wav", &lasersound1},
        {"laser2.wav", &lasersound2}, {"laser3.wav", &lasersound3}, {"d1.wav", &d1},
        {"charged.wav", &wavshield_done}, {"shield.wav", &wavshield_ready},
    };
    for (const auto& effect : effects)
        if (std::strcmp(effect.first, file.name) == 0)
            return *effect.second != nullptr;
    if (std::strcmp(file.name, "title.ogg") == 0)
        return music != nullptr;
    if (std::strcmp(file.name, "comms.ogg") == 0) {
        for (int j = 0; j < iWaves; j++) {
            if (Waves[j].iMusic != 0) {
                iCurrentWave = j;
                InitWave();
                break;
            }
        }
    }
    return mainmusic != nullptr;
}

struct Outcome {
    int status;  // as waitpid gives it
    bool hung;   // still running after START_UP_LIMIT, and killed
    std::vector<std::string> lines;
};

// Far longer than any start-up takes, even under the sanitizers on a busy
// machine; only a start-up that waits for ever reaches it.
enum { START_UP_LIMIT = 60 };

// Waits for the child, but kills it once it has run START_UP_LIMIT seconds.
// (An alarm in the child would not do: SDL 1.2 ignores SIGALRM.) SIGCHLD is
// blocked from before the fork, so its arrival cannot be missed.
void WaitOrKill(pid_t child, const sigset_t& childSignal, Outcome* outcome)
{
    timespec limit = {START_UP_LIMIT, 0};
    int got;
    do
        got = sigtimedwait(&childSignal, nullptr, &limit);
    while (got < 0 && errno == EINTR);
    outcome->hung = got < 0;
    if (outcome->hung)
        kill(child, SIGKILL);
    waitpid(child, &outcome->status, 0);
}

std::string Describe(const Outcome& outcome)
{
    std::ostringstream text;
    if (outcome.hung)
        text << "start-up hung, killed after " << START_UP_LIMIT << " s";
    else if (WIFEXITED(outcome.status))
        text << "exit status " << WEXITSTATUS(outcome.status);
    else if (WIFSIGNALED(outcome.status))
        text << "killed by signal " << WTERMSIG(outcome.status);
    text << ", stderr:";
    for (const std::string& line : outcome.lines)
        text << "\n  " << line;
    return text.str();
}

// Runs the real start-up in a child, in the current test folder, with its
// stderr kept in a file.
Outcome StartUpInChild(const DataFile& file, bool denyReading)
{
    sigset_t childSignal, before;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &before);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, 2);
        std::string path = std::string("data/") + file.name;
        if (denyReading && (!DropReadOverride() || open(path.c_str(), O_RDONLY | O_NONBLOCK) >= 0))
            _exit(CANNOT_DENY_READING);
        DriveClock(1000);
        SetLauncherPath("/nonexistent", "/nonexistent/launcher");
        StartUp();
        _exit(IsSound(file.kind) && SoundLoaded(file) ? SOUND_LOADED : STARTED);
    }
    Outcome outcome = {0, false, {}};
    WaitOrKill(child, childSignal, &outcome);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::istringstream errors(ReadFileBytes("stderr.txt"));
    for (std::string line; std::getline(errors, line);)
        outcome.lines.push_back(line);
    return outcome;
}

void ExpectEnding(const DataFile& file, const std::string& damage, Ending ending, const Outcome& outcome)
{
    std::string what = std::string(file.name) + ", " + damage + ": " + Describe(outcome);
    bool exited = WIFEXITED(outcome.status);
    int status = exited ? WEXITSTATUS(outcome.status) : -1;
    std::string named = std::string("data/") + file.name + ": ";
    switch (ending) {
    case ENDS:
        EXPECT_EQ(status, 1) << what;
        break;
    case SILENT:
        EXPECT_EQ(status, STARTED) << what;
        break;
    case STARTS:
        EXPECT_EQ(status, STARTED) << what;
        EXPECT_TRUE(outcome.lines.empty()) << what;
        return;
    }
    ASSERT_EQ(outcome.lines.size(), 1u) << what;
    EXPECT_EQ(outcome.lines[0].compare(0, named.size(), named), 0) << what;
}

// A fresh test folder with the damaged file in place of the good one (which
// is a link to the built data: it is removed, never written through).
std::string Place(const DataFile& file, const Maker& make)
{
    EnterTestFolder();
    std::string path = std::string("data/") + file.name;
    unlink(path.c_str());
    make(path, ReadFileBytes(std::string(ZX_DATA_DIR) + "/" + file.name));
    return path;
}

class MalformedFiles : public ::testing::TestWithParam<DataFile> {};

TEST_P(MalformedFiles, EachDamageEndsAsExpected)
{
    const DataFile& file = GetParam();
    for (const Damage& damage : Damages(file)) {
        Place(file, damage.make);
        ExpectEnding(file, damage.name, damage.ending, StartUpInChild(file, false));
        RestoreWorkingFolder();
    }
}

TEST_P(MalformedFiles, AFileItCannotReadEndsAsExpected)
{
    const DataFile& file = GetParam();
    std::string path = Place(file, [](const std::string& path, const std::string& good) {
        WriteFileBytes(path, good);
        chmod(path.c_str(), 0);
    });
    Outcome outcome = StartUpInChild(file, true);
    RestoreWorkingFolder();
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == CANNOT_DENY_READING)
        GTEST_SKIP() << "this process reads files whatever their mode and cannot give that up";
    ExpectEnding(file, "no read permission", Refused(file.kind), outcome);
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, MalformedFiles, ::testing::ValuesIn(DATA_FILES),
                         [](const ::testing::TestParamInfo<DataFile>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
