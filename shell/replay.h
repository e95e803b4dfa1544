// Recorded games. With --record every game started from the main menu is
// recorded, from the menu's pass that chose "New Game" to the return to the
// menu, and written to a file when it ends. --play shows a recording again
// in real time; --verify plays it headless as fast as it can and checks it
// against the checkpoints stored in it. The format: docs/replays.md.
#ifndef ZX_SHELL_REPLAY_H
#define ZX_SHELL_REPLAY_H

#include "shell/options.h"

#include <SDL/SDL.h>

// From now on each game started from the menu is recorded; when it ends the
// recording replaces the file at `path`.
void StartRecording(const char* path);
// The game being recorded now, if any, is dropped and no more are recorded.
void StopRecording();

// Reads a recording for a playback and checks that it was made with this
// game's data. False after one line on stderr: "<path>: <why>".
bool LoadRecording(const char* path);

// Plays the loaded recording from its first frame, the main menu's pass that
// started the game. `verify`: as fast as the machine runs, checking every
// checkpoint and stopping at the first that differs. Otherwise in real time
// (unless the clock is driven), with the player's Escape or Start ending it;
// then the main menu, with the player's high scores and volume as they were.
void StartPlayback(bool verify);
bool IsPlayingBack();
// After a verifying playback: "ok, N frames, score S", or the first frame
// that differs and how. Returns true for a match.
bool PlaybackVerdict(char* line, size_t size);

// --verify: the whole headless run of options.verifyPath, from start-up to
// release. Prints one line and returns the program's exit status, 0 for a
// match, 1 otherwise.
int VerifyRecording(const Options& options);

// The mode loop's hooks around each pass. BeginPass returns false while a
// real-time playback waits for its next frame's time: the pass is skipped.
bool BeginPass();
void EndPass();
// The mode loop has ended, the player having quit: a game being recorded is
// written as it stands, and a playback gives the player's state back (so
// that no recorded score is kept as theirs).
void EndReplays();

// New Game calls this before anything random happens: a recorded or played
// game seeds the generator with the recording's seed.
void SeedNewGame();

// The input the screens read: noted while a game is being recorded, and
// during a playback served from the recording instead of SDL's queue.
void NoteInput(const SDL_Event& event);
bool NextPlayedEvent(SDL_Event* event);

// A hash of the screen's pixel values, the same on every machine.
Uint32 ScreenChecksum();

// No recording and no playback, as at start-up, for a fresh start within one
// process (the tests).
void ResetReplayGlobals();

#endif
