/*
 * Property checks that the fuzz targets and the replay test run on one input each; each returns an
 * empty string when all hold, else a message built by Say. CheckArchive decodes up to 64 listed
 * images through CheckImage, which decodes each again from shorter lengths of the same buffer and
 * from a re-encoded copy, and compares the pixels. CheckLevel and CheckScores first run the game's
 * loaders, which fill the globals iWaves, Waves and HighScores, and then judge those globals. The
 * level table must pass range checks and write back to the input's bytes. The score table must
 * format back to its bytes and survive a trial insertion that changes it in place.
 */
#include "tests/fuzz/properties.h"

#include "assets/lcb.h"
#include "game/level.h"
#include "scores/highscores.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// At most this many images of one archive are decoded, however many the index lists.
enum { ARCHIVE_IMAGES_CHECKED = 64 };

// Formats into a 160-byte buffer, so longer messages are cut short; the format attribute lets the
// compiler check the arguments against the format string.
__attribute__((format(printf, 1, 2))) std::string Say(const char* format, ...)
{
    char text[160];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// libFuzzer hands each input over in a heap buffer of exactly its size, so
// that a read past its end is caught by the sanitizer; the shorter files
// below are the same buffer with a smaller size.
struct Decoded {
    LcbResult result;
    LcbImage image;
    const char* why = "";

    Decoded(const unsigned char* data, size_t size, int index)
    {
        result = DecodeLcb(data, size, index, &image, &why);
    }
    ~Decoded() { std::free(image.pixels); }
    // Widens to size_t before multiplying, so where size_t is wider than 32 bits the product of
    // two 32-bit sides is not cut short.
    size_t Pixels() const { return static_cast<size_t>(image.width) * image.height; }
    // False unless both decodes succeeded; then the sides must match and the pixel bytes compare
    // equal.
    bool SamePixels(const Decoded& other) const
    {
        return result == LCB_OK && other.result == LCB_OK && image.width == other.image.width &&
               image.height == other.image.height &&
               std::memcmp(image.pixels, other.image.pixels, Pixels() * sizeof(Uint16)) == 0;
    }
};

std::string CheckImage(const unsigned char* data, size_t size, int index)
{
    Decoded d(data, size, index);
    // A refusal passes only with a non-empty reason and a null buffer.
    if (d.result != LCB_OK) {
        if (d.image.pixels || !d.why || !*d.why)
            return Say("image %d: refused without a reason, or with a buffer left", index);
        return "";
    }
    // These bounds are checked whatever the decoder said, so an image accepted beyond them is a
    // fault.
    if (d.image.width > 16383 || d.image.height > 32767 || d.Pixels() > LCB_PIXELS_MAX)
        return Say("image %d: accepted at %zu pixels, beyond the limits", index, d.Pixels());
    if (d.image.end > size)
        return Say("image %d: its codes end at %zu, past the end of the file", index, d.image.end);
    // The file cut after the image's codes (and never before its index
    // entry, wherever the record lies) holds all the image is made of.
    size_t entryEnd = LCB_INDEX_START + static_cast<size_t>(LCB_ENTRY_SIZE) * index + 4;
    // Cut at image.end, or at entryEnd when the record's codes end before the image's index entry.
    Decoded cut(data, d.image.end > entryEnd ? d.image.end : entryEnd, index);
    if (!d.SamePixels(cut))
        return Say("image %d: decodes differently once the file ends after its codes", index);
    // Only an image with pixels has a last code byte to drop, and dropping it must not cut into
    // the index entry, or the refusal would say nothing about the codes.
    if (d.Pixels() > 0 && d.image.end > entryEnd) {
        Decoded shorter(data, d.image.end - 1, index);
        if (shorter.result != LCB_BAD)
            return Say("image %d: decodes without the last byte of its codes", index);
    }
    // The decoded pixels, encoded as a one-image archive and decoded as image 0, must come back
    // unchanged.
    LcbPicture picture = {d.image.width, d.image.height, std::vector<Uint16>(d.image.pixels, d.image.pixels + d.Pixels())};
    Bytes again = EncodeLcb({picture});
    Decoded round(again.data(), again.size(), 0);
    if (!d.SamePixels(round))
        return Say("image %d: re-encoded, it decodes to other pixels", index);
    return "";
}

// Whether `count` wave records or entries from `first` on are all zero.
template <typename Record>
bool AllZero(const Record* first, int count)
{
    // One value-initialised Record per type serves as the zero pattern compared bytewise.
    static const Record EMPTY = {};
    for (int i = 0; i < count; i++)
        if (std::memcmp(&first[i], &EMPTY, sizeof EMPTY) != 0)
            return false;
    return true;
}

bool InByte(int value)
{
    // LevelBytes writes each level field back as one byte, so a value outside 0..255 could not
    // reproduce the file.
    return value >= 0 && value <= 255;
}

std::string CheckEntry(const WaveEntry& e, int wave, int k)
{
    if (e.iType < 0 || e.iType >= ENEMY_TYPES)
        return Say("wave %d, entry %d: ship type outside the ship images", wave, k);
    if (e.iPath < 0 || e.iPath >= PATHS)
        return Say("wave %d, entry %d: path outside the path tables", wave, k);
    if (!InByte(e.iX) || !InByte(e.iY) || !InByte(e.iFireType) || !InByte(e.iReserved) || !InByte(e.iHealth))
        return Say("wave %d, entry %d: a value outside 0..255", wave, k);
    return "";
}

std::string CheckWave(const WaveRecord& w, int j)
{
    if (w.iEnemyCount < 0 || w.iEnemyCount > MAX_ENEMIES)
        return Say("wave %d: %d enemies do not fit the enemy slots", j, w.iEnemyCount);
    if (w.iBackground < 0 || w.iBackground > BACKDROPS)
        return Say("wave %d: backdrop %d does not exist", j, w.iBackground);
    if (!InByte(w.iWaveType) || !InByte(w.iMusic))
        return Say("wave %d: a value outside 0..255", j);
    for (int k = 0; k < w.iEnemyCount; k++) {
        std::string fault = CheckEntry(w.entries[k], j, k);
        if (!fault.empty())
            return fault;
    }
    // Entries past iEnemyCount get no range checks but must be all zero.
    if (!AllZero(w.entries + w.iEnemyCount, MAX_ENEMIES - w.iEnemyCount))
        return Say("wave %d: entries beyond its %d enemies are not empty", j, w.iEnemyCount);
    return "";
}

// The bytes a level file holding the loaded table would have.
Bytes LevelBytes()
{
    // A count byte, then per wave its type, music, backdrop and enemy count, then seven bytes per
    // enemy; one wave with two enemies gives 1 + 4 + 14 = 19 bytes.
    Bytes out = {static_cast<unsigned char>(iWaves)};
    for (int j = 0; j < iWaves; j++) {
        const WaveRecord& w = Waves[j];
        for (int value : {w.iWaveType, w.iMusic, w.iBackground, w.iEnemyCount})
            out.push_back(static_cast<unsigned char>(value));
        for (int k = 0; k < w.iEnemyCount; k++) {
            const WaveEntry& e = w.entries[k];
            for (int value : {e.iType, e.iX, e.iY, e.iFireType, e.iPath, e.iReserved, e.iHealth})
                out.push_back(static_cast<unsigned char>(value));
        }
    }
    return out;
}

bool InOrder()
{
    // Points may repeat but never rise further down the table.
    for (int k = 1; k < HIGH_SCORES; k++)
        if (HighScores[k].lPoints > HighScores[k - 1].lPoints)
            return false;
    return true;
}

}  // namespace

std::string CheckArchive(const unsigned char* data, size_t size)
{
    Uint32 listed = LcbCount(data, size);
    // The loop runs at least once, so an archive listing no images, or with an unreadable index,
    // still has index 0 checked.
    int images = listed < ARCHIVE_IMAGES_CHECKED ? static_cast<int>(listed) : ARCHIVE_IMAGES_CHECKED;
    for (int index = 0; index < (images > 0 ? images : 1); index++) {
        std::string fault = CheckImage(data, size, index);
        if (!fault.empty())
            return fault;
    }
    return "";
}

std::string CheckLevel(const unsigned char* data, size_t size)
{
    char why[128] = "";
    if (!ParseLevel(data, size, why, sizeof why)) {
        // A refused file must leave a reason, zero waves and every wave slot all zero.
        if (why[0] == 0 || iWaves != 0 || !AllZero(Waves, MAX_WAVES))
            return "refused without a reason, or with the table left filled";
        return "";
    }
    // The accepted count must fit the table and match the file's first byte.
    if (iWaves < 0 || iWaves > MAX_WAVES || iWaves != data[0])
        return Say("accepted with %d waves", iWaves);
    // Walks every slot: those below iWaves get the range checks, the rest must be all zero.
    for (int j = 0; j < MAX_WAVES; j++) {
        std::string fault = j < iWaves ? CheckWave(Waves[j], j) : "";
        if (j >= iWaves && !AllZero(&Waves[j], 1))
            fault = Say("wave %d: not in the file, yet not empty", j);
        if (!fault.empty())
            return fault;
    }
    Bytes back = LevelBytes();
    // The written-back bytes must be a prefix of the file; trailing bytes are allowed, and the
    // size test keeps memcmp inside data.
    if (back.size() > size || std::memcmp(back.data(), data, back.size()) != 0)
        return "the table written back differs from the file's own bytes";
    return "";
}

std::string CheckScores(const unsigned char* data, size_t size)
{
    // ParseScores returns nothing, so the properties are judged from the table it leaves in
    // HighScores.
    ParseScores(data, size);
    unsigned char out[HIGH_SCORE_FILE_SIZE];
    FormatScores(out);
    for (int k = 0; k < HIGH_SCORES; k++) {
        size_t at = static_cast<size_t>(k) * HIGH_SCORE_RECORD;
        const unsigned char* record = out + at;
        // A record the file holds in full must format back to exactly its bytes; one it does not
        // must format as the empty record, three spaces then four zero bytes.
        bool held = size >= at + HIGH_SCORE_RECORD;
        static const unsigned char EMPTY[HIGH_SCORE_RECORD] = {' ', ' ', ' ', 0, 0, 0, 0};
        if (std::memcmp(record, held ? data + at : EMPTY, HIGH_SCORE_RECORD) != 0)
            return Say(held ? "entry %d does not format back to its bytes" : "entry %d, not in the file, is not empty",
                       k);
        if (HighScores[k].szInitials[3] != 0)
            return Say("entry %d: the initials do not end in a zero byte", k);
    }
    // The insertion properties are checked only for a table already in order.
    if (!InOrder())
        return "";
    // A score to insert: the four bytes after the table, if the file has them.
    int32_t score = size >= HIGH_SCORE_FILE_SIZE + 4 ? static_cast<int32_t>(data[70] | data[71] << 8 |
                                                                            data[72] << 16 |
                                                                            static_cast<uint32_t>(data[73]) << 24)
                                                     : static_cast<int32_t>(size);
    bool qualifies = IsHighScore(score) != 0;
    // IsHighScore must agree with the score being strictly above the last entry.
    if (qualifies != (score > HighScores[HIGH_SCORES - 1].lPoints))
        return Say("score %d: qualifying disagrees with the lowest entry", score);
    HighScoreRecord before[HIGH_SCORES];
    std::memcpy(before, HighScores, sizeof before);
    // Initials FZZ, terminator included, mark the inserted entry so it can be found afterwards.
    std::memcpy(Initials, "FZZ", 4);
    InsertHighScore(score);
    if (!InOrder())
        return Say("inserting %d put the table out of order", score);
    if (!qualifies)
        return std::memcmp(before, HighScores, sizeof before) == 0 ? "" : Say("score %d: not high, yet inserted", score);
    bool found = false;
    // Some entry must now hold the score with the initials FZZ.
    for (const HighScoreRecord& entry : HighScores)
        found = found || (entry.lPoints == score && std::memcmp(entry.szInitials, "FZZ", 4) == 0);
    return found ? "" : Say("score %d: high, yet not in the table after inserting", score);
}
