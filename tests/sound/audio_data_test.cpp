// The effects and music that the build renders into data/: their formats,
// lengths, edges and loudness.
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadData(const std::string& name)
{
    return ReadFileBytes(std::string(ZX_DATA_DIR) + "/" + name);
}

uint32_t Le(const std::string& b, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; i++)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return value;
}

struct Wav {
    int rate = 0, channels = 0, bits = 0, format = 0;
    std::vector<double> samples;  // every channel's samples, -1..1, interleaved
};

// Walks the RIFF chunks for "fmt " and "data".
bool ReadWav(const std::string& b, Wav* wav)
{
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = Le(b, at + 4, 4);
        size_t body = at + 8;
        if (body + size > b.size())
            return false;
        if (id == "fmt ") {
            wav->format = static_cast<int>(Le(b, body, 2));
            wav->channels = static_cast<int>(Le(b, body + 2, 2));
            wav->rate = static_cast<int>(Le(b, body + 4, 4));
            wav->bits = static_cast<int>(Le(b, body + 14, 2));
        } else if (id == "data" && wav->bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2)
                wav->samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)) / 32768.0);
        }
        at = body + size + (size & 1);
    }
    return wav->rate > 0 && !wav->samples.empty();
}

double Db(double level)
{
    return 20.0 * std::log10(level + 1e-12);
}

// The loudest 50 ms of the sound, as an RMS level in dBFS.
double LoudestWindowDb(const Wav& wav)
{
    size_t window = static_cast<size_t>(wav.rate / 20 * wav.channels);
    window = std::min(window, wav.samples.size());
    double sum = 0, best = 0;
    for (size_t i = 0; i < wav.samples.size(); i++) {
        sum += wav.samples[i] * wav.samples[i];
        if (i >= window)
            sum -= wav.samples[i - window] * wav.samples[i - window];
        if (i + 1 >= window)
            best = std::max(best, sum);
    }
    return Db(std::sqrt(best / window));
}

const char* const EFFECTS[] = {"nav.wav", "laser.wav", "laser1.wav", "laser2.wav",
                               "laser3.wav", "d1.wav", "charged.wav", "shield.wav"};

TEST(AudioData, EffectsAreShortCleanBalancedWavs)
{
    std::vector<double> loudness;
    for (const char* name : EFFECTS) {
        Wav wav;
        ASSERT_TRUE(ReadWav(ReadData(name), &wav)) << name;
        EXPECT_EQ(wav.format, 1) << name;
        EXPECT_EQ(wav.rate, 22050) << name;
        EXPECT_EQ(wav.bits, 16) << name;
        double seconds = static_cast<double>(wav.samples.size()) / wav.channels / wav.rate;
        EXPECT_GT(seconds, 0.04) << name;
        EXPECT_LT(seconds, 1.5) << name << ": an effect should be short";

        // Faded in and out: no click where the sample starts or stops.
        for (int c = 0; c < wav.channels; c++) {
            EXPECT_LT(std::fabs(wav.samples[c]), 0.01) << name;
            EXPECT_LT(std::fabs(wav.samples[wav.samples.size() - wav.channels + c]), 0.01) << name;
        }
        double peak = 0;
        for (double s : wav.samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(Db(peak), -10.0) << name << " is too quiet";
        EXPECT_LT(peak, 0.999) << name << " clips";
        loudness.push_back(LoudestWindowDb(wav));
    }
    // No effect drowns the others.
    double loudest = *std::max_element(loudness.begin(), loudness.end());
    double quietest = *std::min_element(loudness.begin(), loudness.end());
    EXPECT_LT(loudest - quietest, 8.0);
}

struct Ogg {
    int channels = 0;
    long rate = 0;
    double seconds = 0;
};

// The stream's format from its identification header, its length from the
// granule position (the sample count) of its last page.
bool ReadOgg(const std::string& b, Ogg* ogg)
{
    size_t id = b.find("\x01vorbis");
    size_t last = b.rfind("OggS");
    if (b.compare(0, 4, "OggS") != 0 || id == std::string::npos || last == std::string::npos ||
        id + 16 > b.size() || last + 14 > b.size())
        return false;
    ogg->channels = static_cast<unsigned char>(b[id + 11]);
    ogg->rate = static_cast<long>(Le(b, id + 12, 4));
    uint64_t granule = Le(b, last + 6, 4) | static_cast<uint64_t>(Le(b, last + 10, 4)) << 32;
    ogg->seconds = ogg->rate > 0 ? static_cast<double>(granule) / ogg->rate : 0;
    return true;
}

TEST(AudioData, MusicTracksAreMinuteLongOggVorbis)
{
    for (const char* name : {"title.ogg", "main.ogg", "comms.ogg"}) {
        std::string bytes = ReadData(name);
        Ogg ogg;
        ASSERT_TRUE(ReadOgg(bytes, &ogg)) << name;
        EXPECT_EQ(ogg.channels, 2) << name;
        // At the mixer's rate: no conversion, and half the decoding of 44100 Hz.
        EXPECT_EQ(ogg.rate, 22050) << name;
        EXPECT_GE(ogg.seconds, 60.0) << name;
        EXPECT_LT(ogg.seconds, 120.0) << name;
        // Quality 3 keeps a minute or so of stereo near a megabyte.
        EXPECT_LT(bytes.size(), 1500000u) << name;
    }
}

}  // namespace
