// Wave set-up: the enemies of a wave record, its music and its backdrop.
#include "game/level.h"

#include "assets/images.h"
#include "game/formation.h"
#include "sound/sound.h"

#include <SDL/SDL_mixer.h>

int iCurrentWave = 0;
int iCurrentTrack = 0;
CEnemySprite Enemy[MAX_ENEMIES];

// Firing rhythm of a ship type: gap between shots, shots per burst, pause.
struct FireRhythm {
    int iFireDelay;
    int iBurstSize;
    int iBurstPause;
};

static FireRhythm RhythmOf(int type)
{
    switch (type) {
    case 3: return {500, 4, 1000};
    case 5: return {175, 14, 2000};
    case 7: return {1000, 1, 5000};
    default: return {1000, 1, 1000};
    }
}

void CEnemySprite::Init()
{
    iX = 0;
    iY = 0;
    iHealth = 0;
    bActive = true;
    iPathStep = 0;
    iMode = 1;
    bReturning = false;
    lLastFire = 0;
    iFireDelay = 1000;
    iBurstCount = 0;
    iBurstSize = 1;
    iBurstPause = 1000;
}

void ResetLevelGlobals()
{
    iCurrentWave = 0;
    iCurrentTrack = 0;
    for (CEnemySprite& enemy : Enemy)
        enemy = CEnemySprite();
}

int WaveEnemyCount()
{
    int count = Waves[iCurrentWave].iEnemyCount;
    if (count < 0)
        return 0;
    return count > MAX_ENEMIES ? MAX_ENEMIES : count;
}

// Halts the music, swaps the in-game track for `file` and plays it.
static void SwitchTrack(const char* file)
{
    Mix_HaltMusic();
    LoadTrack(mainmusic, file);
    StartMusic(mainmusic);
}

// A wave with a music flag restarts comms.ogg even if it is already playing;
// a wave without one only goes back to main.ogg after a comms wave.
static void ChooseMusic(int musicFlag)
{
    if (musicFlag != 0) {
        iCurrentTrack = musicFlag;
        SwitchTrack("comms.ogg");
    } else if (iCurrentTrack != 0) {
        iCurrentTrack = 0;
        SwitchTrack("main.ogg");
    }
}

static void SetUpEnemy(CEnemySprite& enemy, const WaveEntry& entry)
{
    enemy.Init();
    enemy.iX = entry.iX;
    enemy.iY = entry.iY;
    enemy.iHealth = entry.iHealth;
    enemy.iFireType = entry.iFireType;
    enemy.iPath = entry.iPath;
    enemy.iTargetX = enemy.iX + VECTOR_X[enemy.iPath * PATH_LEGS];
    enemy.iTargetY = enemy.iY + VECTOR_Y[enemy.iPath * PATH_LEGS];
    enemy.iDiveX = enemy.iDiveY = 0;
    enemy.iDiveTargetX = enemy.iDiveTargetY = 0;
    enemy.iType = entry.iType + 1;
    FireRhythm rhythm = RhythmOf(enemy.iType);
    enemy.iFireDelay = rhythm.iFireDelay;
    enemy.iBurstSize = rhythm.iBurstSize;
    enemy.iBurstPause = rhythm.iBurstPause;
    enemy.iWidth = ShipsSurface[enemy.iType]->w;
    enemy.iHeight = ShipsSurface[enemy.iType]->h;
}

void InitWave()
{
    const WaveRecord& wave = Waves[iCurrentWave];
    if (wave.iBackground != 0)
        LoadBackground(wave.iBackground + FIRST_BACKDROP_PICTURE);
    ChooseMusic(wave.iMusic);
    for (CEnemySprite& enemy : Enemy)
        enemy.bActive = false;
    int count = WaveEnemyCount();
    for (int j = 0; j < count; j++)
        SetUpEnemy(Enemy[j], wave.entries[j]);
}
