// The recording file: a recorded game in memory, and the small binary format
// that keeps it on disk (docs/replays.md).
#ifndef ZX_SHELL_REPLAYFILE_H
#define ZX_SHELL_REPLAYFILE_H

#include "scores/highscores.h"

#include <SDL/SDL.h>
#include <cstddef>

enum {
    REPLAY_VERSION = 1,
    REPLAY_HEADER_BYTES = 32,
    REPLAY_CARRIED_BYTES = 40 + HIGH_SCORE_FILE_SIZE,
    REPLAY_CHECKPOINT_BYTES = 20,
    REPLAY_STREAM_BYTES = 4 << 20,  // about nine hours of play
    REPLAY_CHECKPOINTS = 1 << 16,
    REPLAY_CHECKPOINT_GAP = 30,     // frames between two checkpoints
    REPLAY_FRAME_EVENTS = 255,      // more presses than SDL 1.2's queue holds
    REPLAY_FRAME_MAX_BYTES = 15 + 2 * REPLAY_FRAME_EVENTS,
};

// What a game takes over from the play before it: the globals that New Game
// leaves alone but that the game, or the menu's pass that starts it, reads.
struct CarriedState {
    int iOption;
    int iWaveOffset;
    int iOptionRow;
    int iVolume;
    int iCommsFrame;
    int iCurrentTrack;
    bool bDoStatic;
    bool bShield;
    bool bShieldReady;
    Uint32 lLastWave;
    Uint32 lLastHighScoreScroll;
    Uint32 lLastPause;
    Uint32 lLastBGScroll;
    Uint32 lMissileLastFrame;
    int iLastCommsStatic;
    int iLastCommsFrame;
    unsigned char scores[HIGH_SCORE_FILE_SIZE];  // the high-score table, as its file holds it
};

// The game as it stood after a frame: what a playback must match.
struct Checkpoint {
    Uint32 frame;
    Sint32 score;
    int lives;
    int wave;
    int shipX;
    int mode;
    Uint32 screenHash;
};

struct Recording {
    Uint32 dataIdentity;
    Uint32 seed;
    Uint32 startTick;  // the clock in the menu's pass that started the game
    Uint32 frames;
    CarriedState carried;
    Uint32 streamBytes;
    Uint8 stream[REPLAY_STREAM_BYTES];  // the frames, encoded one after another
    Uint32 checkpointCount;
    Checkpoint checkpoints[REPLAY_CHECKPOINTS];
};

// One encoded frame: the clock, and the input events the screens read in
// it, each as kind << 14 | key or button. `repeats` more passes follow at
// the same tick that read nothing.
enum { EVENT_KEY_DOWN, EVENT_KEY_UP, EVENT_BUTTON_DOWN, EVENT_BUTTON_UP };
inline Uint16 EventCode(Uint32 kind, Uint32 value)
{
    return static_cast<Uint16>(kind << 14 | value);
}
inline Uint32 EventKind(Uint16 code)
{
    return code >> 14;
}
inline Uint32 EventValue(Uint16 code)
{
    return code & 0x3FFFu;
}
struct FrameRecord {
    Uint32 tick;
    Uint32 repeats;
    Uint32 eventCount;
    Uint16 events[REPLAY_FRAME_EVENTS];
};

// Appends `frame` to the stream, its tick counted from `previousTick`.
// False, with nothing written, when it does not fit.
bool AppendFrame(Recording* recording, const FrameRecord& frame, Uint32 previousTick);
// Reads the frame at *position of a stream already checked by
// ParseRecording, and moves past it.
void ReadFrame(const Recording& recording, size_t* position, Uint32 previousTick, FrameRecord* frame);

// The size of the file for `recording`, and its bytes.
size_t RecordingFileSize(const Recording& recording);
void FormatRecording(const Recording& recording, Uint8* out);

// Reads a file's bytes into `recording`, checking everything; false with a
// short reason in `why` for a file that is not a whole, sound recording.
bool ParseRecording(const Uint8* data, size_t size, Recording* recording, char* why, size_t whySize);

// A checksum of the data a recording depends on: the level file, the image
// archives and the font, as they are in the data folder.
Uint32 DataIdentity();

#endif
