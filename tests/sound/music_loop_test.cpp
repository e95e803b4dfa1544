// The music tracks as the mixer loops them: when a track ends it starts
// again from its first sample, so its end must lead back into its beginning
// at the same level and without a break in the beat.
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Track {
    long rate = 0;
    std::vector<float> mono;  // the channels averaged

    long Size() const { return static_cast<long>(mono.size()); }
    // The track played over and over: sample i of the endless loop.
    float At(long i) const { return mono[((i % Size()) + Size()) % Size()]; }
};

bool Decode(const std::string& path, Track* track)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    track->rate = info->rate;
    int channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    long frames;
    while ((frames = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < frames; i++) {
            float sum = 0;
            for (int c = 0; c < channels; c++)
                sum += pcm[c][i];
            track->mono.push_back(sum / channels);
        }
    }
    ov_clear(&file);
    return frames == 0 && !track->mono.empty();
}

// The tempo and steps a beat of the track's score.
struct Beat {
    double tempo = 0;
    int steps = 0;
};

Beat ReadBeat(const std::string& score)
{
    Beat beat;
    std::ifstream in(score);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "tempo")
            words >> beat.tempo;
        else if (key == "steps")
            words >> beat.steps;
    }
    return beat;
}

double Db(double level)
{
    return 20.0 * std::log10(level + 1e-9);
}

// RMS of `count` samples of the loop from sample `from` (may be negative).
double Rms(const Track& track, long from, long count)
{
    double sum = 0;
    for (long i = from; i < from + count; i++)
        sum += double(track.At(i)) * track.At(i);
    return std::sqrt(sum / count);
}

// How sharply the sound rises at each beat of the loop: the largest rise of
// energy from one 5 ms block to the next within 20 ms of the beat.
double BeatOnset(const Track& track, double beatSeconds, long beat)
{
    long block = track.rate / 200;
    long centre = std::lround(beat * beatSeconds * track.rate);
    auto energy = [&](long start) {
        double sum = 0;
        for (long i = start; i < start + block; i++)
            sum += double(track.At(i)) * track.At(i);
        return sum;
    };
    double best = 0;
    for (long at = centre - 4 * block; at <= centre + 4 * block; at += block / 2)
        best = std::max(best, energy(at) - energy(at - block));
    return best;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class MusicLoop : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        std::string name = GetParam();
        ASSERT_TRUE(Decode(std::string(ZX_DATA_DIR "/") + name + ".ogg", &track)) << name;
        beat = ReadBeat(std::string(ZX_DATA_DIR "/../content/music/") + name + ".song");
        ASSERT_GT(beat.tempo, 0) << name;
        ASSERT_GT(beat.steps, 0) << name;
        beatSeconds = 60.0 / beat.tempo;
    }

    Track track;
    Beat beat;
    double beatSeconds = 0;
};

// The track is a whole number of steps long, so the beat runs on across the
// loop; the seconds either side of the loop point are equally loud.
TEST_P(MusicLoop, EndsAtTheLevelItStartsAt)
{
    double seconds = double(track.Size()) / track.rate;
    double steps = seconds / (beatSeconds / beat.steps);
    EXPECT_NEAR(steps, std::round(steps), 0.01) << GetParam() << " is " << seconds << " s long";

    long window = 2 * track.rate;
    double before = Db(Rms(track, -window, window)), after = Db(Rms(track, 0, window));
    EXPECT_LT(std::fabs(before - after), 3.0) << GetParam() << ": the last 2 s at " << before
                                              << " dBFS, the first 2 s at " << after;
    // No beat near the loop point falls quiet against the track's usual beat.
    long beatLength = std::lround(beatSeconds * track.rate);
    long beats = std::lround(track.Size() / (beatSeconds * track.rate));
    std::vector<double> levels;
    for (long b = 0; b < beats; b++)
        levels.push_back(Db(Rms(track, b * beatLength, beatLength)));
    double usual = Median(levels);
    for (long b = -4; b < 4; b++)
        EXPECT_GT(Db(Rms(track, b * beatLength, beatLength)), usual - 6.0)
            << GetParam() << ": beat " << b << " from the loop point, against the usual " << usual << " dBFS";
}

// Every beat from two bars before the loop point to two bars after it is
// struck: the pulse goes on through the wrap as it does everywhere else.
TEST_P(MusicLoop, KeepsTheBeatAcrossTheLoopPoint)
{
    long beats = std::lround(track.Size() / (beatSeconds * track.rate));
    std::vector<double> onsets;
    for (long b = 0; b < beats; b++)
        onsets.push_back(BeatOnset(track, beatSeconds, b));
    double usual = Median(onsets);
    ASSERT_GT(usual, 0) << GetParam();
    for (long b = -8; b < 8; b++)
        EXPECT_GT(BeatOnset(track, beatSeconds, b), 0.3 * usual)
            << GetParam() << ": no clear beat " << b << " beats from the loop point";
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicLoop, ::testing::Values("title", "main", "comms"));

}  // namespace
