/*
 * Checks the headers of WAV and Ogg Vorbis files byte by byte and returns a short reason for the
 * first fault found, or nullptr when the file is fit. WavFault walks the RIFF chunk list and hands
 * the format chunk's fields to FormatFault. OggFault reads the first page header, skips its
 * segment table and inspects the Vorbis identification packet behind it. Both read little-endian
 * fields and apply the same sample-rate bounds.
 */
#include "sound/soundfiles.h"

#include <cstdint>
#include <cstring>

// Little-endian: the bytes 0x44, 0xAC give 0xAC44, which is 44100.
static uint32_t Read16(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

// Two little-endian halves, low half first, so 0x44 0xAC 0x00 0x00 also gives 44100.
static uint32_t Read32(const unsigned char* at)
{
    return Read16(at) | Read16(at + 2) << 16;
}

static bool RateFits(uint32_t rate)
{
    return rate >= SOUND_RATE_MIN && rate <= SOUND_RATE_MAX;
}

enum { WAVE_PCM = 1, FORMAT_BYTES = 16 };

// The offsets follow the PCM format chunk: tag at 0, channels at 2, rate at 4, bits per sample at
// 14. WavFault has already checked that FORMAT_BYTES are there.
static const char* FormatFault(const unsigned char* format)
{
    uint32_t tag = Read16(format), channels = Read16(format + 2), rate = Read32(format + 4);
    uint32_t bits = Read16(format + 14);
    if (tag != WAVE_PCM || (bits != 8 && bits != 16))
        return "not 8- or 16-bit PCM";
    if (channels != 1 && channels != 2)
        return "neither mono nor stereo";
    if (!RateFits(rate))
        return "implausible sample rate";
    return nullptr;
}

// Walks the RIFF chunks: the format chunk must come first among the two and
// the data chunk must end inside the file. Chunks of other kinds are skipped.
const char* WavFault(const unsigned char* data, size_t size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    bool formatSeen = false;
    size_t at = 12;
    // The loop needs 8 bytes for a chunk's name and length. size - at cannot wrap, because at
    // starts at 12 (which is at most size) and the walk stops once at passes size.
    while (size - at >= 8) {
        const unsigned char* chunk = data + at;
        size_t length = Read32(chunk + 4);
        size_t body = at + 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        // The length is compared with the bytes left, not with body + length, so a length near
        // 2^32 cannot wrap past the check. A cut-short chunk of another kind only ends the walk.
        if (length > size - body) {
            if (isData)
                return "data chunk runs past the end of the file";
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < FORMAT_BYTES)
                return "format chunk cut short";
            if (const char* fault = FormatFault(data + body))
                return fault;
            formatSeen = true;
        } else if (isData) {
            return formatSeen ? nullptr : "data chunk before the format chunk";
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
        if (at > size)
            break;
    }
    return formatSeen ? "no data chunk inside the file" : "no format chunk inside the file";
}

enum { OGG_PAGE_HEADER = 27, VORBIS_ID_BYTES = 16, VORBIS_ID_PACKET = 1 };

const char* OggFault(const unsigned char* head, size_t size)
{
    if (size < 4 || std::memcmp(head, "OggS", 4) != 0)
        return "not an Ogg file";
    // head[26] is the page's segment count, and the identification packet starts after that many
    // table bytes. With one segment it starts at byte 28 and needs 16 bytes, so size must be at
    // least 44.
    if (size < OGG_PAGE_HEADER || size - OGG_PAGE_HEADER < static_cast<size_t>(head[26]) + VORBIS_ID_BYTES)
        return "Ogg header cut short";
    const unsigned char* id = head + OGG_PAGE_HEADER + head[26];
    if (id[0] != VORBIS_ID_PACKET || std::memcmp(id + 1, "vorbis", 6) != 0)
        return "not Ogg Vorbis";
    // Byte 11 is the channel count, after the packet type (1 byte), "vorbis" (6) and the version
    // (4); the rate follows at byte 12.
    if (id[11] != 1 && id[11] != 2)
        return "neither mono nor stereo";
    if (!RateFits(Read32(id + 12)))
        return "implausible sample rate";
    return nullptr;
}
