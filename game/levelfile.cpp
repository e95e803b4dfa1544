// The level file: a count of waves, then each wave's four-byte header and its
// seven-byte enemy entries, read into the wave table.
#include "game/level.h"

#include "shell/platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The wave table that ParseLevel fills; iWaves is set only once the whole file has passed, so a
// refused file leaves zero waves and a cleared table.
WaveRecord Waves[MAX_WAVES];
int iWaves;

// Says why the file is refused, formatted as by printf, and leaves the table
// cleared. Returns false.
static bool Refuse(char* why, size_t whySize, const char* format, ...) __attribute__((format(printf, 3, 4)));

static bool Refuse(char* why, size_t whySize, const char* format, ...)
{
    std::memset(Waves, 0, sizeof(Waves));
    iWaves = 0;
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the message to whySize bytes, zero included, so LoadLevel's 128-byte buffer
    // holds at most 127 characters.
    std::vsnprintf(why, whySize, format, arguments);
    va_end(arguments);
    return false;
}

static void StoreEntry(WaveEntry& out, const unsigned char* entry)
{
    // The seven bytes in file order: type, x, y, fire type, path, reserved, health, each taken
    // unsigned as 0 to 255.
    out.iType = entry[0];
    out.iX = entry[1];
    out.iY = entry[2];
    out.iFireType = entry[3];
    out.iPath = entry[4];
    out.iReserved = entry[5];
    out.iHealth = entry[6];
}

bool ParseLevel(const unsigned char* data, size_t size, char* why, size_t whySize)
{
    // Clearing first means waves and entries beyond the new file's counts never keep values from
    // an earlier level.
    std::memset(Waves, 0, sizeof(Waves));
    iWaves = 0;
    if (size < 1)
        return Refuse(why, whySize, "empty file: no wave count");
    // The count is one byte, so 0 to 255; zero waves passes and returns true with an empty table.
    int waves = data[0];
    if (waves > MAX_WAVES)
        return Refuse(why, whySize, "%d waves is more than %d", waves, MAX_WAVES);
    size_t p = 1;
    for (int j = 0; j < waves; j++) {
        // The test is written as size - p because p only advances after a check, so p never
        // exceeds size and the subtraction cannot wrap; with size 5 and p 1 four bytes remain and
        // the header fits.
        if (size - p < WAVE_HEADER_BYTES)
            return Refuse(why, whySize, "wave %d: header cut short", j);
        WaveRecord& wave = Waves[j];
        wave.iWaveType = data[p];
        wave.iMusic = data[p + 1];
        wave.iBackground = data[p + 2];
        wave.iEnemyCount = data[p + 3];
        p += WAVE_HEADER_BYTES;
        // Backdrop values up to and including BACKDROPS pass.
        if (wave.iBackground > BACKDROPS)
            return Refuse(why, whySize, "wave %d: backdrop %d is above %d", j, wave.iBackground, BACKDROPS);
        if (wave.iEnemyCount > MAX_ENEMIES)
            return Refuse(why, whySize, "wave %d: %d enemies is more than %d", j, wave.iEnemyCount, MAX_ENEMIES);
        for (int k = 0; k < wave.iEnemyCount; k++) {
            // The pointer is formed before the length check but read only after it.
            const unsigned char* entry = data + p;
            if (size - p < ENEMY_ENTRY_BYTES)
                return Refuse(why, whySize, "wave %d, entry %d: entry cut short", j, k);
            // Only the type and path bytes are checked; the others are stored as they come.
            if (entry[0] >= ENEMY_TYPES)
                return Refuse(why, whySize, "wave %d, entry %d: ship type %d is above %d", j, k, entry[0],
                              ENEMY_TYPES - 1);
            if (entry[4] >= PATHS)
                return Refuse(why, whySize, "wave %d, entry %d: path %d is above %d", j, k, entry[4], PATHS - 1);
            StoreEntry(wave.entries[k], entry);
            p += ENEMY_ENTRY_BYTES;
        }
    }
    // Bytes after the last wave are ignored.
    iWaves = waves;
    return true;
}

void LoadLevel(const char* path)
{
    size_t size = 0;
    // The buffer is released with std::free once parsing is done.
    unsigned char* data = ReadWholeFile(path, &size);
    char why[128];
    bool ok = ParseLevel(data, size, why, sizeof(why));
    std::free(data);
    if (!ok)
        Fatal(1, path, "%s", why);
}
