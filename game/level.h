// The level file, the wave records it fills and the enemy ships of a wave.
#ifndef ZX_GAME_LEVEL_H
#define ZX_GAME_LEVEL_H

#include <SDL/SDL.h>
#include <cstddef>

enum { MAX_WAVES = 32, MAX_ENEMIES = 16, ENEMY_TYPES = 7, PATHS = 4, ENEMY_ENTRY_BYTES = 7, WAVE_HEADER_BYTES = 4 };

// A wave's backdrop n > 0 is picture n + 5 of the backdrop archive, which
// holds backdrops 1 to 7.
enum { BACKDROPS = 7 };

// One enemy of a wave as the level file gives it.
struct WaveEntry {
    int iX;
    int iY;
    int iType;  // 0-based: the ship's type is this + 1
    int iFireType;
    int iPath;
    int iReserved;
    int iHealth;
};

struct WaveRecord {
    int iWaveType;   // 2: open space, anything else over the backdrop
    int iMusic;      // non-zero: comms.ogg
    int iBackground; // n > 0: picture FIRST_BACKDROP_PICTURE + n
    int iEnemyCount;
    WaveEntry entries[MAX_ENEMIES];
};

class CEnemySprite {
public:
    int iType;
    int iX;
    int iY;
    int iHealth;
    bool bActive;
    int iWidth;
    int iHeight;
    int iTargetX;
    int iTargetY;
    int iFireType;
    int iPath;
    int iPathStep;
    int iDiveX;
    int iDiveY;
    int iDiveTargetX;
    int iDiveTargetY;
    int iMode;  // 1 in formation, 2 diving
    Uint32 lLastFire;
    int iFireDelay;
    int iBurstCount;
    int iBurstSize;
    int iBurstPause;
    bool bReturning;

    void Init();
    bool CanFire();
    void MoveToVector();
    // Where the ship is now: its formation place or its dive position.
    int CurrentX() const { return iMode == 1 ? iX : iDiveX; }
    int CurrentY() const { return iMode == 1 ? iY : iDiveY; }
};

extern WaveRecord Waves[MAX_WAVES];
extern int iWaves;
extern int iCurrentWave;
extern int iCurrentTrack;
extern CEnemySprite Enemy[MAX_ENEMIES];

// Fills Waves and iWaves from a level file's bytes. A file that breaks the
// tables' limits, asks for a backdrop that does not exist or is shorter than
// its counts claim is refused: false, with `why` describing the wave and
// entry at fault. Waves is left cleared then.
bool ParseLevel(const unsigned char* data, size_t size, char* why, size_t whySize);

// Reads the level file; a file that is missing or refused ends the program.
void LoadLevel(const char* path);

// Puts the wave and track numbers and the enemies back to their start-up
// values, for a fresh start within one process (the tests). The wave table is
// the level file's.
void ResetLevelGlobals();

// Sets up the enemies, the music and the backdrop of wave iCurrentWave.
void InitWave();

// The enemies that the current wave uses (its iEnemyCount).
int WaveEnemyCount();

#endif
