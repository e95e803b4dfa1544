#include "sound/sound.h"

#include "shell/globals.h"

#include <string>

Mix_Chunk* navsound;
Mix_Chunk* lasersound;
Mix_Chunk* lasersound1;
Mix_Chunk* lasersound2;
Mix_Chunk* lasersound3;
Mix_Chunk* d1;
Mix_Chunk* wavshield_done;
Mix_Chunk* wavshield_ready;
Mix_Music* music;
Mix_Music* mainmusic;

// A sound file that is missing leaves its handle empty: that sound is silent.
static Mix_Chunk* LoadChunk(const char* file)
{
    SDL_RWops* stream = SDL_RWFromFile(DataPath(file).c_str(), "rb");
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

void LoadAudio()
{
    navsound = LoadChunk("nav.wav");
    lasersound = LoadChunk("laser.wav");
    lasersound1 = LoadChunk("laser1.wav");
    lasersound2 = LoadChunk("laser2.wav");
    lasersound3 = LoadChunk("laser3.wav");
    d1 = LoadChunk("d1.wav");
    wavshield_done = LoadChunk("charged.wav");
    wavshield_ready = LoadChunk("shield.wav");
    music = Mix_LoadMUS(DataPath("title.ogg").c_str());
    mainmusic = Mix_LoadMUS(DataPath("main.ogg").c_str());
}

static void FreeChunk(Mix_Chunk*& chunk)
{
    if (chunk)
        Mix_FreeChunk(chunk);
    chunk = nullptr;
}

static void FreeTrack(Mix_Music*& track)
{
    if (track)
        Mix_FreeMusic(track);
    track = nullptr;
}

void FreeAudio()
{
    FreeChunk(navsound);
    FreeChunk(lasersound);
    FreeChunk(lasersound1);
    FreeChunk(lasersound2);
    FreeChunk(lasersound3);
    FreeChunk(d1);
    FreeChunk(wavshield_done);
    FreeChunk(wavshield_ready);
    FreeTrack(music);
    FreeTrack(mainmusic);
}

// A side's volume from its distance to the far edge; off-screen positions
// take the volume of the nearest edge.
static Uint8 SideVolume(int distance)
{
    if (distance < 0)
        distance = 0;
    if (distance > SCREEN_WIDTH)
        distance = SCREEN_WIDTH;
    return static_cast<Uint8>(static_cast<unsigned>(distance * 0.798));
}

void PanVolumes(int x, Uint8* left, Uint8* right)
{
    *right = SideVolume(x);
    *left = SideVolume(SCREEN_WIDTH - x);
}

static Mix_Chunk* SoundChunk(int soundId)
{
    switch (soundId) {
    case SOUND_LASER: return lasersound;
    case SOUND_ENEMY_LASER: return lasersound1;
    case SOUND_EXPLOSION: return d1;
    case SOUND_AIMED_SHOT: return lasersound2;
    case SOUND_REFLECT: return lasersound3;
    default: return nullptr;
    }
}

void PlaySound(int soundId, int x)
{
    Uint8 left, right;
    PanVolumes(x, &left, &right);
    Mix_Chunk* chunk = SoundChunk(soundId);
    if (!chunk)
        return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0)
        Mix_SetPanning(channel, left, right);
}

void PlayCentred(Mix_Chunk* chunk)
{
    if (chunk)
        Mix_PlayChannel(-1, chunk, 0);
}

void NavSound()
{
    PlayCentred(navsound);
}

void LoadTrack(Mix_Music*& track, const char* file)
{
    FreeTrack(track);
    track = Mix_LoadMUS(DataPath(file).c_str());
}

void StartMusic(Mix_Music* track)
{
    Mix_HaltMusic();
    if (track)
        Mix_PlayMusic(track, 999);
}
