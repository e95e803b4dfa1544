#include "sound/sound.h"

#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/soundfiles.h"

#include <cstdio>
#include <cstdlib>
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

// A sound or track that is missing or unfit leaves its handle empty, so it
// stays silent, with one line on stderr.
static void Silent(const std::string& path, const char* why)
{
    Warn(path.c_str(), "%s; it stays silent", why);
}

bool MixerIsOpen()
{
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

// The whole file is read and checked before the mixer sees a byte of it.
static Mix_Chunk* LoadChunk(const char* file)
{
    std::string path = DataPath(file);
    size_t size = 0;
    int status = 0;
    const char* why = nullptr;
    unsigned char* data = ReadDataFile(path.c_str(), &size, &status, &why);
    Mix_Chunk* chunk = nullptr;
    if (data && !(why = WavFault(data, size))) {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
        // Without an audio device the mixer loads nothing; the start-up has
        // already said that the game runs silent.
        if (!chunk && MixerIsOpen())
            why = "the mixer cannot load it";
    }
    std::free(data);
    if (!chunk && why)
        Silent(path, why);
    return chunk;
}

// The mixer streams a track from its file while it plays, so the file stays
// open; only its first bytes are looked at beforehand.
static Mix_Music* OpenTrack(const char* file)
{
    std::string path = DataPath(file);
    const char* why = nullptr;
    FILE* stream = OpenDataFile(path.c_str(), &why);
    if (!stream) {
        Silent(path, why);
        return nullptr;
    }
    unsigned char head[OGG_HEAD_BYTES];
    size_t got = std::fread(head, 1, sizeof head, stream);
    why = OggFault(head, got);
    SDL_RWops* rw = nullptr;
    if (!why && std::fseek(stream, 0, SEEK_SET) == 0)
        rw = SDL_RWFromFP(stream, 1);
    if (!rw) {
        std::fclose(stream);
        Silent(path, why ? why : "cannot read");
        return nullptr;
    }
    // The mixer closes the stream when it lets go of the track, or at once
    // when it cannot load it.
    Mix_Music* track = Mix_LoadMUSType_RW(rw, MUS_OGG, 1);
    if (!track && MixerIsOpen())
        Silent(path, "the mixer cannot load it");
    return track;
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
    music = OpenTrack("title.ogg");
    mainmusic = OpenTrack("main.ogg");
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
    track = OpenTrack(file);
}

void StartMusic(Mix_Music* track)
{
    Mix_HaltMusic();
    if (track)
        Mix_PlayMusic(track, 999);
}
