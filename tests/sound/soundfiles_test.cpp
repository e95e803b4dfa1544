// The look the game takes at a WAV effect or an Ogg track before the mixer
// sees it.
#include "sound/soundfiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Little-endian bytes of the low `bytes` bytes of value, as every RIFF number is stored:
// Le(0x1234, 2) is 0x34 then 0x12.
std::string Le(uint32_t value, int bytes)
{
    std::string out;
    for (int k = 0; k < bytes; k++)
        out += static_cast<char>(value >> (8 * k));
    return out;
}

// The size field counts the body without the pad byte, so a 3-byte body has a size of 3 and takes
// 12 bytes in all.
std::string Chunk(const char* id, const std::string& body)
{
    std::string padding(body.size() % 2, '\0');
    return std::string(id) + Le(static_cast<uint32_t>(body.size()), 4) + body + padding;
}

struct Format {
    uint32_t tag = 1, channels = 1, rate = 22050, bits = 16;
};

// Block align and byte rate are derived from the other fields: the defaults give align 1 * 16 / 8
// = 2 and byte rate 44100, in a 16-byte body.
std::string FormatChunk(const Format& f)
{
    uint32_t align = f.channels * f.bits / 8;
    return Chunk("fmt ", Le(f.tag, 2) + Le(f.channels, 2) + Le(f.rate, 4) + Le(f.rate * align, 4) + Le(align, 2) +
                             Le(f.bits, 2));
}

std::string Riff(const std::string& chunks)
{
    // The RIFF size counts the WAVE tag's 4 bytes and the chunks, not the 8-byte RIFF header
    // itself.
    return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string Wav(const Format& f)
{
    // A format chunk then 8 silent data bytes: 12 + 24 + 16 = 52 bytes whatever the format.
    return Riff(FormatChunk(f) + Chunk("data", std::string(8, '\0')));
}

const char* Fault(const std::string& bytes)
{
    return WavFault(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

Format With(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits)
{
    Format f;
    f.tag = tag;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    return f;
}

}  // namespace

TEST(WavFault, TakesPcmOfEightOrSixteenBitsMonoOrStereo)
{
    // Rates exactly at SOUND_RATE_MIN and SOUND_RATE_MAX must pass, so both bounds are inclusive.
    const Format fit[] = {With(1, 1, 22050, 16), With(1, 2, 44100, 8), With(1, 2, SOUND_RATE_MIN, 16),
                          With(1, 1, SOUND_RATE_MAX, 8)};
    for (const Format& f : fit)
        EXPECT_EQ(Fault(Wav(f)), nullptr) << f.channels << " channels, " << f.rate << " Hz, " << f.bits << " bits";
    // The LIST body is 14 bytes and fact's 4, both even; only the 3-byte data body takes a pad
    // byte, and the file must still be fit.
    std::string listed = Riff(Chunk("LIST", "INFOISFT" + Le(3, 4) + "zx") + FormatChunk(Format()) +
                              Chunk("fact", Le(4, 4)) + Chunk("data", "odd"));
    EXPECT_EQ(Fault(listed), nullptr) << "other chunks, and a padded odd-sized one, are stepped over";
}

TEST(WavFault, RefusesWhatTheMixerCannotTakeOrTheFileDoesNotHold)
{
    std::string good = Wav(Format());
    // In the 52-byte Wav the data chunk's size field starts at byte 40, 12 from the end; only its
    // low byte changes.
    std::string dataPastTheEnd = good;
    dataPastTheEnd[good.size() - 12] = 9;  // the data chunk claims 9 bytes and holds 8
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // Cutting Wav at 40 bytes leaves the data id with no size after it; the junk chunk's 4 GB size
    // reaches beyond the file, so the data chunk after it must not be found.
    const Case cases[] = {
        {"no channels", Wav(With(1, 0, 22050, 16)), "neither mono nor stereo"},
        {"three channels", Wav(With(1, 3, 22050, 16)), "neither mono nor stereo"},
        {"24-bit samples", Wav(With(1, 1, 22050, 24)), "not 8- or 16-bit PCM"},
        {"floating point", Wav(With(3, 1, 22050, 16)), "not 8- or 16-bit PCM"},
        {"ADPCM", Wav(With(2, 1, 22050, 16)), "not 8- or 16-bit PCM"},
        {"no rate", Wav(With(1, 1, 0, 16)), "implausible sample rate"},
        {"rate below the least", Wav(With(1, 1, SOUND_RATE_MIN - 1, 16)), "implausible sample rate"},
        {"rate above the most", Wav(With(1, 1, SOUND_RATE_MAX + 1, 16)), "implausible sample rate"},
        {"empty", "", "not a WAV file"},
        {"not RIFF", "RIFX" + good.substr(4), "not a WAV file"},
        {"format chunk too short", Riff(Chunk("fmt ", Le(1, 2) + Le(1, 2)) + Chunk("data", "ab")),
         "format chunk cut short"},
        {"data before the format", Riff(Chunk("data", "ab") + FormatChunk(Format())),
         "data chunk before the format chunk"},
        {"no data chunk", Riff(FormatChunk(Format())), "no data chunk inside the file"},
        {"data chunk past the end", dataPastTheEnd, "data chunk runs past the end of the file"},
        {"cut in the data chunk's header", good.substr(0, good.size() - 12), "no data chunk inside the file"},
        {"a chunk claiming 4 GB", Riff(FormatChunk(Format()) + "junk" + Le(0xFFFFFFFF, 4) + Chunk("data", "ab")),
         "no data chunk inside the file"},
    };
    for (const Case& c : cases) {
        const char* fault = Fault(c.bytes);
        // A null result prints as (fit), so a file wrongly accepted fails with a readable message.
        EXPECT_STREQ(fault ? fault : "(fit)", c.fault) << c.name;
    }
}

namespace {

// The first page of an Ogg Vorbis file: the page header with one segment,
// then the identification header's first 16 bytes.
std::string OggHead(int channels, uint32_t rate, const char* codec = "vorbis")
{
    // The 4 + 22 bytes put the page's segment count at offset 26, which ends the 27-byte Ogg page
    // header; the one-entry segment table follows, and the identification packet starts at 28 with
    // its type byte 1.
    std::string page = "OggS" + std::string(22, '\0') + std::string(1, '\1') + std::string(1, '\36');
    // The channel count lands at byte 39 and the rate at 40 to 43, so cutting at 40 keeps the
    // channels and loses the rate; a six-letter codec name such as theora keeps those offsets.
    return page + '\1' + codec + Le(0, 4) + static_cast<char>(channels) + Le(rate, 4);
}

const char* OggFaultOf(const std::string& head)
{
    return OggFault(reinterpret_cast<const unsigned char*>(head.data()), head.size());
}

}  // namespace

TEST(OggFault, LooksAtTheVorbisIdentificationHeader)
{
    EXPECT_EQ(OggFaultOf(OggHead(2, 44100)), nullptr);
    EXPECT_EQ(OggFaultOf(OggHead(1, 22050)), nullptr);
    struct Case {
        const char* name;
        std::string head;
        const char* fault;
    };
    // Writing 0xFF at offset 26 claims 255 segments, a table far longer than the 44 bytes given.
    const Case cases[] = {
        {"empty", "", "not an Ogg file"},
        {"a WAV", Wav(Format()), "not an Ogg file"},
        {"cut in the page header", OggHead(2, 44100).substr(0, 20), "Ogg header cut short"},
        {"cut in the identification header", OggHead(2, 44100).substr(0, 40), "Ogg header cut short"},
        {"segment table past the end", OggHead(2, 44100).replace(26, 1, "\xFF"), "Ogg header cut short"},
        {"another codec", OggHead(2, 44100, "theora"), "not Ogg Vorbis"},
        {"no channels", OggHead(0, 44100), "neither mono nor stereo"},
        {"six channels", OggHead(6, 44100), "neither mono nor stereo"},
        {"a rate of 1 Hz", OggHead(2, 1), "implausible sample rate"},
        {"the largest rate", OggHead(2, 0x7FFFFFFF), "implausible sample rate"},
    };
    for (const Case& c : cases) {
        const char* fault = OggFaultOf(c.head);
        EXPECT_STREQ(fault ? fault : "(fit)", c.fault) << c.name;
    }
}
