// Sound effects panned by their place on the screen, and the music tracks.
#ifndef ZX_SOUND_SOUND_H
#define ZX_SOUND_SOUND_H

#include <SDL/SDL_mixer.h>

extern Mix_Chunk* navsound;         // nav.wav, the menu click
extern Mix_Chunk* lasersound;       // laser.wav, sound 0: the player's laser
extern Mix_Chunk* lasersound1;      // laser1.wav, sound 1: an enemy's straight shot
extern Mix_Chunk* lasersound2;      // laser2.wav, sound 3: an enemy's aimed shot
extern Mix_Chunk* lasersound3;      // laser3.wav, sound 4: a laser turned back
extern Mix_Chunk* d1;               // d1.wav, sound 2: an explosion
extern Mix_Chunk* wavshield_done;   // charged.wav: the shield goes up
extern Mix_Chunk* wavshield_ready;  // shield.wav: the shield is ready again
extern Mix_Music* music;            // title.ogg
extern Mix_Music* mainmusic;        // main.ogg or comms.ogg, as the waves choose

enum { SOUND_LASER = 0, SOUND_ENEMY_LASER = 1, SOUND_EXPLOSION = 2, SOUND_AIMED_SHOT = 3, SOUND_REFLECT = 4 };

// Whether the mixer has an audio device open: none is there when the machine
// has no sound, and none after the mixer is closed.
bool MixerIsOpen();

void LoadAudio();
void FreeAudio();  // the eight chunks, then both tracks

// Plays sound `soundId` on the first free channel, panned by screen x.
void PlaySound(int soundId, int x);
void NavSound();
// Plays a chunk once, centred, on the first free channel.
void PlayCentred(Mix_Chunk* chunk);

// The panning volumes for screen x: 0 at the left edge gives (255, 0).
// Positions off the screen are clamped to the nearest edge's volumes.
void PanVolumes(int x, Uint8* left, Uint8* right);

// Loads a track from the data folder into `track`, freeing the old one first.
void LoadTrack(Mix_Music*& track, const char* file);
// Halts whatever music plays, then starts `track` from its beginning.
void StartMusic(Mix_Music* track);

#endif
