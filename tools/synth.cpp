// synth: renders the game's sound effects and music from small text scores
// into 16-bit WAV files.
//
//   synth SCORE.song OUT.wav
//
// A score is read line by line; "#" at the start of a word starts a comment.
//
//   tempo 140                 beats a minute
//   steps 4                   steps a beat (4: one step is a sixteenth note)
//   rate 44100                samples a second of the output
//   channels 2                1 mono, 2 stereo
//   loop yes                  render for seamless looping (see below)
//   rms -17                   scale the whole to this RMS level in dBFS, or
//   peak -3                   scale the whole so its loudest sample is here
//   echo steps=3 feedback=0.35 mix=1   the echo that voices can send to
//   voice NAME WAVE key=value ...      an instrument, see VoiceKey
//   pattern NAME              starts a pattern; its lines are "VOICE steps..."
//   song NAME NAME*2 ...      the order of patterns (may span several lines)
//
// Waves: square, saw, triangle, sine, noise (its hold rate follows the note,
// so low notes rumble and high notes hiss), kick, snare, hat.
//
// In a pattern line each word is one step: a note (C4, F#3, Bb5), "-" to
// hold the note before, "." for silence, "x" / "X" a hit (drums) at normal /
// accented strength; "|" bar lines are ignored. A voice may take several
// lines, which follow on from each other; every voice of a pattern fills the
// same number of steps.
//
// A looped score is rendered twice over and the second pass is kept, so the
// echoes and release tails of its end sound again at its start: the file
// restarts without a seam. Every note starts its oscillator, noise and
// filters afresh, so both passes are the same sound.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

enum Wave { W_SQUARE, W_SAW, W_TRIANGLE, W_SINE, W_NOISE, W_KICK, W_SNARE, W_HAT };
static const char* const WAVE_NAMES[] = {"square", "saw", "triangle", "sine", "noise", "kick", "snare", "hat"};
enum { WAVE_COUNT = 8 };

struct Voice {
    std::string name;
    Wave wave;
    double vol = 0.5;
    double pan = 0;         // -1 left .. 1 right
    double attack = 0.003;  // seconds
    double decay = 0.1;
    double sustain = 0.7;   // level while held
    double release = 0.05;
    double gate = 1;        // fraction of the written length the note is held
    double duty = 0.5;      // square
    double cutoff = 0;      // low-pass corner in Hz, 0 none
    double slide = 0;       // semitones above the note at its start
    double slideTime = 0.05;  // seconds for the slide to fall to 1/e
    double vib = 0;         // vibrato depth in semitones
    double vibRate = 5.5;   // Hz
    double vibDelay = 0.15; // seconds before vibrato starts
    double detune = 0;      // cents of a second oscillator, 0 none
    double echo = 0;        // send to the echo
};

struct Note {
    int voice;
    double start;   // seconds
    double length;  // seconds, as written
    double freq;    // Hz; drums ignore it
    double level;   // 1 normal, more for an accent
};

struct Pattern {
    std::string name;
    int steps = 0;            // the longest voice's
    std::vector<Note> notes;  // start relative to the pattern's start
    std::vector<int> written; // steps written so far, per voice
    std::vector<int> held;    // per voice, the note that "-" extends, or -1
};

struct Score {
    const char* path;
    int line = 0;
    double tempo = 120;
    int stepsPerBeat = 4;
    int rate = 44100;
    int channels = 2;
    bool loop = false;
    bool byRms = false;
    double level = -3;
    double echoSteps = 3;
    double echoFeedback = 0.3;
    double echoMix = 1;
    std::vector<Voice> voices;
    std::vector<Pattern> patterns;
    std::vector<int> order;
    int openPattern = -1;
};

[[noreturn]] static void Fail(const Score& score, const char* what, const char* detail)
{
    std::fprintf(stderr, "%s:%d: %s%s%s\n", score.path, score.line, what, detail ? " " : "", detail ? detail : "");
    std::exit(1);
}

static double Number(const Score& score, const char* text)
{
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != 0)
        Fail(score, "not a number:", text);
    return value;
}

static void VoiceKey(const Score& score, Voice& voice, const char* key, const char* text)
{
    const struct {
        const char* name;
        double* field;
    } keys[] = {{"vol", &voice.vol},         {"pan", &voice.pan},         {"a", &voice.attack},
                {"d", &voice.decay},         {"s", &voice.sustain},       {"r", &voice.release},
                {"gate", &voice.gate},       {"duty", &voice.duty},       {"cutoff", &voice.cutoff},
                {"slide", &voice.slide},     {"slidetime", &voice.slideTime}, {"vib", &voice.vib},
                {"vibrate", &voice.vibRate}, {"vibdelay", &voice.vibDelay}, {"detune", &voice.detune},
                {"echo", &voice.echo}};
    for (auto& k : keys) {
        if (std::strcmp(k.name, key) == 0) {
            *k.field = Number(score, text);
            return;
        }
    }
    Fail(score, "unknown voice setting:", key);
}

static void ReadVoice(Score& score, char** words, int count)
{
    if (count < 3)
        Fail(score, "voice needs a name and a wave", nullptr);
    Voice voice;
    voice.name = words[1];
    int w = 0;
    while (w < WAVE_COUNT && std::strcmp(WAVE_NAMES[w], words[2]) != 0)
        w++;
    if (w == WAVE_COUNT)
        Fail(score, "unknown wave:", words[2]);
    voice.wave = static_cast<Wave>(w);
    if (voice.wave >= W_KICK) {  // drums: a fixed shape, only the decay is theirs
        voice.attack = 0.001;
        voice.decay = voice.wave == W_KICK ? 0.22 : voice.wave == W_SNARE ? 0.12 : 0.035;
    }
    for (int i = 3; i < count; i++) {
        char* eq = std::strchr(words[i], '=');
        if (!eq)
            Fail(score, "expected key=value:", words[i]);
        *eq = 0;
        VoiceKey(score, voice, words[i], eq + 1);
    }
    score.voices.push_back(voice);
}

static void ReadEcho(Score& score, char** words, int count)
{
    for (int i = 1; i < count; i++) {
        char* eq = std::strchr(words[i], '=');
        if (!eq)
            Fail(score, "expected key=value:", words[i]);
        *eq = 0;
        double value = Number(score, eq + 1);
        if (std::strcmp(words[i], "steps") == 0)
            score.echoSteps = value;
        else if (std::strcmp(words[i], "feedback") == 0)
            score.echoFeedback = value;
        else if (std::strcmp(words[i], "mix") == 0)
            score.echoMix = value;
        else
            Fail(score, "unknown echo setting:", words[i]);
    }
}

// A note name as a frequency, or a negative value if it is not one.
static double NoteFrequency(const char* text)
{
    static const int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text[0] < 'A' || text[0] > 'G')
        return -1;
    int semitone = SEMITONE[text[0] - 'A'];
    const char* p = text + 1;
    if (*p == '#')
        semitone++, p++;
    else if (*p == 'b')
        semitone--, p++;
    if (*p < '0' || *p > '8' || p[1] != 0)
        return -1;
    int midi = 12 * (*p - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

static int FindVoice(const Score& score, const char* name)
{
    for (size_t v = 0; v < score.voices.size(); v++)
        if (score.voices[v].name == name)
            return static_cast<int>(v);
    return -1;
}

// A voice's line adds its steps after those of the voice's earlier lines in
// the pattern, so a long pattern can be written a bar a line.
static void ReadPatternLine(Score& score, int voice, char** words, int count)
{
    Pattern& pattern = score.patterns[score.openPattern];
    pattern.written.resize(score.voices.size(), 0);
    pattern.held.resize(score.voices.size(), -1);
    double step = 60.0 / score.tempo / score.stepsPerBeat;
    bool drum = score.voices[voice].wave >= W_KICK;
    int& steps = pattern.written[voice];
    int& held = pattern.held[voice];
    for (int i = 1; i < count; i++) {
        const char* word = words[i];
        if (std::strcmp(word, "|") == 0)
            continue;
        if (std::strcmp(word, "-") == 0) {
            if (held < 0)
                Fail(score, "\"-\" holds no note", nullptr);
            pattern.notes[held].length += step;
        } else if (std::strcmp(word, ".") == 0) {
            held = -1;
        } else {
            double freq = NoteFrequency(word);
            double level = 1;
            if (drum && (std::strcmp(word, "x") == 0 || std::strcmp(word, "X") == 0)) {
                freq = 0;
                level = word[0] == 'X' ? 1.35 : 1;
            } else if (freq < 0) {
                Fail(score, "not a note:", word);
            }
            pattern.notes.push_back({voice, steps * step, step, freq, level});
            held = static_cast<int>(pattern.notes.size()) - 1;
        }
        steps++;
    }
    if (steps > pattern.steps)
        pattern.steps = steps;
}

// Every voice that a pattern uses must fill the whole pattern.
static void CheckPatterns(const Score& score)
{
    for (const Pattern& pattern : score.patterns)
        for (size_t v = 0; v < pattern.written.size(); v++)
            if (pattern.written[v] != 0 && pattern.written[v] != pattern.steps) {
                std::fprintf(stderr, "%s: pattern %s: voice %s has %d steps, the pattern %d\n", score.path,
                             pattern.name.c_str(), score.voices[v].name.c_str(), pattern.written[v], pattern.steps);
                std::exit(1);
            }
}

static void ReadSong(Score& score, char** words, int count)
{
    for (int i = 1; i < count; i++) {
        int times = 1;
        char* star = std::strchr(words[i], '*');
        if (star) {
            *star = 0;
            times = static_cast<int>(Number(score, star + 1));
        }
        int found = -1;
        for (size_t p = 0; p < score.patterns.size(); p++)
            if (score.patterns[p].name == words[i])
                found = static_cast<int>(p);
        if (found < 0)
            Fail(score, "no such pattern:", words[i]);
        for (int t = 0; t < times; t++)
            score.order.push_back(found);
    }
}

// Cuts a comment off: "#" at the start of the line or after a space (so
// that a sharp such as F#4 stays a note).
static void CutComment(char* line)
{
    for (char* p = line; *p; p++) {
        if (*p == '#' && (p == line || *(p - 1) == ' ' || *(p - 1) == '\t')) {
            *p = 0;
            return;
        }
    }
}

static void ReadLine(Score& score, char* line)
{
    CutComment(line);
    std::vector<char*> words;
    for (char* word = std::strtok(line, " \t\r\n"); word; word = std::strtok(nullptr, " \t\r\n"))
        words.push_back(word);
    if (words.empty())
        return;
    int count = static_cast<int>(words.size());
    const char* key = words[0];
    if (std::strcmp(key, "tempo") == 0 && count == 2)
        score.tempo = Number(score, words[1]);
    else if (std::strcmp(key, "steps") == 0 && count == 2)
        score.stepsPerBeat = static_cast<int>(Number(score, words[1]));
    else if (std::strcmp(key, "rate") == 0 && count == 2)
        score.rate = static_cast<int>(Number(score, words[1]));
    else if (std::strcmp(key, "channels") == 0 && count == 2)
        score.channels = static_cast<int>(Number(score, words[1])) == 1 ? 1 : 2;
    else if (std::strcmp(key, "loop") == 0 && count == 2)
        score.loop = std::strcmp(words[1], "yes") == 0;
    else if ((std::strcmp(key, "rms") == 0 || std::strcmp(key, "peak") == 0) && count == 2) {
        score.byRms = key[0] == 'r';
        score.level = Number(score, words[1]);
    } else if (std::strcmp(key, "echo") == 0)
        ReadEcho(score, words.data(), count);
    else if (std::strcmp(key, "voice") == 0)
        ReadVoice(score, words.data(), count);
    else if (std::strcmp(key, "pattern") == 0 && count == 2) {
        score.patterns.push_back(Pattern());
        score.patterns.back().name = words[1];
        score.openPattern = static_cast<int>(score.patterns.size()) - 1;
    } else if (std::strcmp(key, "song") == 0)
        ReadSong(score, words.data(), count);
    else if (score.openPattern >= 0 && FindVoice(score, key) >= 0)
        ReadPatternLine(score, FindVoice(score, key), words.data(), count);
    else
        Fail(score, "cannot read the line starting with", key);
}

// --- Sound generation ------------------------------------------------------

// A small, fast, repeatable noise source: every note seeds its own.
static double NextNoise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

// Removes the step of a hard edge at phase 0 (band-limits square and saw).
static double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

static double Oscillator(Wave wave, double phase, double dt, double duty)
{
    switch (wave) {
    case W_SQUARE: {
        double shifted = phase + 1.0 - duty;
        shifted -= std::floor(shifted);
        double value = phase < duty ? 1.0 : -1.0;
        return value + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    case W_SAW:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case W_TRIANGLE:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    default:
        return std::sin(2.0 * M_PI * phase);
    }
}

static double Envelope(const Voice& v, double t, double held)
{
    auto level = [&v](double at) {
        if (at < v.attack)
            return at / v.attack;
        if (at < v.attack + v.decay)
            return 1.0 - (1.0 - v.sustain) * (at - v.attack) / v.decay;
        return v.sustain;
    };
    if (t < held)
        return level(t);
    double after = t - held;
    return after >= v.release ? 0.0 : level(held) * (1.0 - after / v.release);
}

// The drums: their own pitch and level shapes, from the hit on.
static double Drum(const Voice& v, double t, uint32_t& noise, double& low)
{
    if (v.wave == W_KICK) {
        double phase = 2.0 * M_PI * (48.0 * t + 130.0 * 0.035 * (1.0 - std::exp(-t / 0.035)));
        double click = std::exp(-t / 0.004) * 0.4;
        return (std::sin(phase) + click) * std::exp(-t / v.decay);
    }
    double n = NextNoise(noise);
    low += 0.35 * (n - low);
    double hiss = n - low;  // the noise less its low end
    if (v.wave == W_SNARE) {
        double body = std::sin(2.0 * M_PI * 190.0 * t) * std::exp(-t / 0.045);
        return (0.8 * hiss * std::exp(-t / v.decay) + 0.6 * body);
    }
    return hiss * std::exp(-t / v.decay);
}

struct Render {
    int rate;
    std::vector<float> left, right, echoLeft, echoRight;
};

static void RenderNote(const Score& score, Render& out, const Note& note, double offset)
{
    const Voice& v = score.voices[note.voice];
    double held = note.length * v.gate;
    bool drum = v.wave >= W_KICK;
    double duration = drum ? v.decay * 7.0 : held + v.release;
    long first = std::lround((note.start + offset) * out.rate);
    long count = std::lround(duration * out.rate);
    uint32_t noise = 0x9E3779B9u ^ static_cast<uint32_t>(note.voice * 7919 + std::lround(note.freq * 16));
    double phase = 0, phase2 = 0, low1 = 0, low2 = 0, hold = 0, holdPhase = 1;
    double panLeft = std::cos((v.pan + 1.0) * M_PI / 4.0), panRight = std::sin((v.pan + 1.0) * M_PI / 4.0);
    double filter = v.cutoff > 0 ? 1.0 - std::exp(-2.0 * M_PI * v.cutoff / out.rate) : 1.0;
    for (long i = 0; i < count; i++) {
        long at = first + i;
        if (at < 0 || at >= static_cast<long>(out.left.size()))
            break;
        double t = static_cast<double>(i) / out.rate;
        double value;
        if (drum) {
            value = Drum(v, t, noise, low1);
        } else {
            double semis = v.slide * std::exp(-t / v.slideTime);
            if (v.vib > 0 && t > v.vibDelay)
                semis += v.vib * std::sin(2.0 * M_PI * v.vibRate * (t - v.vibDelay));
            double freq = note.freq * std::pow(2.0, semis / 12.0);
            double dt = freq / out.rate;
            if (v.wave == W_NOISE) {
                holdPhase += dt * 8.0;  // a fresh random value eight times a cycle
                if (holdPhase >= 1.0) {
                    holdPhase -= std::floor(holdPhase);
                    hold = NextNoise(noise);
                }
                value = hold;
            } else {
                value = Oscillator(v.wave, phase, dt, v.duty);
                phase += dt;
                phase -= std::floor(phase);
                if (v.detune != 0) {
                    double dt2 = dt * std::pow(2.0, v.detune / 1200.0);
                    value = 0.5 * (value + Oscillator(v.wave, phase2, dt2, v.duty));
                    phase2 += dt2;
                    phase2 -= std::floor(phase2);
                }
            }
            value *= Envelope(v, t, held);
        }
        low1 = drum ? low1 : low1 + filter * (value - low1);
        low2 += filter * ((drum ? value : low1) - low2);
        double sample = (v.cutoff > 0 ? low2 : value) * v.vol * note.level;
        float l = static_cast<float>(sample * (score.channels == 2 ? panLeft : 1.0));
        float r = static_cast<float>(sample * (score.channels == 2 ? panRight : 1.0));
        out.left[at] += l;
        out.right[at] += r;
        out.echoLeft[at] += static_cast<float>(l * v.echo);
        out.echoRight[at] += static_cast<float>(r * v.echo);
    }
}

// A ping-pong echo: each repeat crosses to the other side.
static void ApplyEcho(const Score& score, Render& out)
{
    long delay = std::lround(score.echoSteps * 60.0 / score.tempo / score.stepsPerBeat * out.rate);
    if (delay <= 0)
        return;
    long size = static_cast<long>(out.left.size());
    for (long i = delay; i < size; i++) {
        out.echoLeft[i] += static_cast<float>(out.echoRight[i - delay] * score.echoFeedback);
        out.echoRight[i] += static_cast<float>(out.echoLeft[i - delay] * score.echoFeedback);
    }
    for (long i = delay; i < size; i++) {
        out.left[i] += static_cast<float>(out.echoRight[i - delay] * score.echoMix);
        out.right[i] += static_cast<float>(out.echoLeft[i - delay] * score.echoMix);
    }
}

// Scales to the score's level, rounds the loudest peaks off softly, and gives
// an effect short fades at both ends.
static std::vector<int16_t> Master(const Score& score, const Render& out, long from, long count)
{
    double sum = 0, peak = 1e-9;
    for (long i = from; i < from + count; i++) {
        sum += out.left[i] * out.left[i] + out.right[i] * out.right[i];
        peak = std::fmax(peak, std::fmax(std::fabs(out.left[i]), std::fabs(out.right[i])));
    }
    double rms = std::sqrt(sum / (2.0 * count)) + 1e-12;
    double gain = std::pow(10.0, score.level / 20.0) / (score.byRms ? rms : peak);
    const double knee = 0.8;
    long fade = score.loop ? 0 : out.rate / 200;  // 5 ms
    std::vector<int16_t> pcm;
    for (long i = 0; i < count; i++) {
        for (int c = 0; c < score.channels; c++) {
            double x = (c == 0 ? out.left[from + i] : out.right[from + i]) * gain;
            double mag = std::fabs(x);
            if (mag > knee)
                mag = knee + (1.0 - knee) * std::tanh((mag - knee) / (1.0 - knee));
            x = x < 0 ? -mag : mag;
            if (i < fade)
                x *= static_cast<double>(i) / fade;
            if (count - 1 - i < fade)
                x *= static_cast<double>(count - 1 - i) / fade;
            pcm.push_back(static_cast<int16_t>(std::lround(x * 32767.0)));
        }
    }
    return pcm;
}

static void PutLE(FILE* f, uint32_t value, int bytes)
{
    for (int b = 0; b < bytes; b++)
        std::fputc(static_cast<int>((value >> (8 * b)) & 0xFF), f);
}

static bool WriteWav(const char* path, const Score& score, const std::vector<int16_t>& pcm)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLE(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLE(f, 16, 4);
    PutLE(f, 1, 2);  // PCM
    PutLE(f, static_cast<uint32_t>(score.channels), 2);
    PutLE(f, static_cast<uint32_t>(score.rate), 4);
    PutLE(f, static_cast<uint32_t>(score.rate * score.channels * 2), 4);
    PutLE(f, static_cast<uint32_t>(score.channels * 2), 2);
    PutLE(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLE(f, dataBytes, 4);
    for (int16_t s : pcm)
        PutLE(f, static_cast<uint16_t>(s), 2);
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

// The last sample that is still audible (above -70 dBFS before scaling to
// the level is close enough for trimming an effect's silent tail).
static long AudibleEnd(const Render& out, long from)
{
    double peak = 1e-9;
    for (size_t i = 0; i < out.left.size(); i++)
        peak = std::fmax(peak, std::fmax(std::fabs(out.left[i]), std::fabs(out.right[i])));
    long end = static_cast<long>(out.left.size());
    while (end > from + 1 && std::fabs(out.left[end - 1]) < peak * 3e-4 && std::fabs(out.right[end - 1]) < peak * 3e-4)
        end--;
    return end;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth SCORE.song OUT.wav\n");
        return 2;
    }
    Score score;
    score.path = argv[1];
    FILE* in = std::fopen(argv[1], "r");
    if (!in)
        Fail(score, "cannot open the score", nullptr);
    char line[1024];
    while (std::fgets(line, sizeof(line), in)) {
        score.line++;
        ReadLine(score, line);
    }
    std::fclose(in);
    if (score.order.empty())
        Fail(score, "the score has no song line", nullptr);
    CheckPatterns(score);

    double step = 60.0 / score.tempo / score.stepsPerBeat;
    double passSeconds = 0;
    for (int p : score.order)
        passSeconds += score.patterns[p].steps * step;
    long pass = std::lround(passSeconds * score.rate);
    int passes = score.loop ? 2 : 1;
    long total = pass * passes + score.rate * 4;  // room for tails and echoes
    Render out;
    out.rate = score.rate;
    out.left.assign(total, 0);
    out.right.assign(total, 0);
    out.echoLeft.assign(total, 0);
    out.echoRight.assign(total, 0);
    for (int n = 0; n < passes; n++) {
        double at = n * passSeconds;
        for (int p : score.order) {
            for (const Note& note : score.patterns[p].notes)
                RenderNote(score, out, note, at);
            at += score.patterns[p].steps * step;
        }
    }
    ApplyEcho(score, out);
    long from = score.loop ? pass : 0;
    long count = score.loop ? pass : AudibleEnd(out, 0);
    std::vector<int16_t> pcm = Master(score, out, from, count);
    if (!WriteWav(argv[2], score, pcm)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
