// The level file: a count of waves, then each wave's four-byte header and its
// seven-byte enemy entries, read into the wave table.
#include "game/level.h"

#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

WaveRecord Waves[MAX_WAVES];
int iWaves;

// Says why the file is refused and leaves the table cleared.
static bool Refuse(char* why, size_t whySize, const char* text)
{
    std::memset(Waves, 0, sizeof(Waves));
    iWaves = 0;
    std::snprintf(why, whySize, "%s", text);
    return false;
}

// Checks one entry's limits; on a fault writes the reason into `text`.
static bool EntryFits(const unsigned char* entry, int wave, int index, char* text, size_t textSize)
{
    if (entry[0] >= ENEMY_TYPES) {
        std::snprintf(text, textSize, "wave %d, entry %d: ship type %d is above %d", wave, index, entry[0],
                      ENEMY_TYPES - 1);
        return false;
    }
    if (entry[4] >= PATHS) {
        std::snprintf(text, textSize, "wave %d, entry %d: path %d is above %d", wave, index, entry[4], PATHS - 1);
        return false;
    }
    return true;
}

static void StoreEntry(WaveEntry& out, const unsigned char* entry)
{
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
    char text[128];
    std::memset(Waves, 0, sizeof(Waves));
    iWaves = 0;
    if (size < 1)
        return Refuse(why, whySize, "empty file: no wave count");
    int waves = data[0];
    if (waves > MAX_WAVES) {
        std::snprintf(text, sizeof(text), "%d waves is more than %d", waves, MAX_WAVES);
        return Refuse(why, whySize, text);
    }
    size_t p = 1;
    for (int j = 0; j < waves; j++) {
        if (size - p < WAVE_HEADER_BYTES) {
            std::snprintf(text, sizeof(text), "wave %d: header cut short", j);
            return Refuse(why, whySize, text);
        }
        WaveRecord& wave = Waves[j];
        wave.iWaveType = data[p];
        wave.iMusic = data[p + 1];
        wave.iBackground = data[p + 2];
        wave.iEnemyCount = data[p + 3];
        p += WAVE_HEADER_BYTES;
        if (wave.iBackground > BACKDROPS) {
            std::snprintf(text, sizeof(text), "wave %d: backdrop %d is above %d", j, wave.iBackground, BACKDROPS);
            return Refuse(why, whySize, text);
        }
        if (wave.iEnemyCount > MAX_ENEMIES) {
            std::snprintf(text, sizeof(text), "wave %d: %d enemies is more than %d", j, wave.iEnemyCount,
                          MAX_ENEMIES);
            return Refuse(why, whySize, text);
        }
        for (int k = 0; k < wave.iEnemyCount; k++) {
            if (size - p < ENEMY_ENTRY_BYTES) {
                std::snprintf(text, sizeof(text), "wave %d, entry %d: entry cut short", j, k);
                return Refuse(why, whySize, text);
            }
            if (!EntryFits(data + p, j, k, text, sizeof(text)))
                return Refuse(why, whySize, text);
            StoreEntry(wave.entries[k], data + p);
            p += ENEMY_ENTRY_BYTES;
        }
    }
    iWaves = waves;
    return true;
}

void LoadLevel(const char* path)
{
    size_t size = 0;
    unsigned char* data = ReadWholeFile(path, &size);
    char why[128];
    bool ok = ParseLevel(data, size, why, sizeof(why));
    std::free(data);
    if (!ok)
        Fatal(1, path, why);
}
