// The game's one seam to the outside world: the millisecond clock, whole-file
// reads and safe writes, fatal errors, and the hand-over to the console's
// launcher. Tests drive the clock and stand in for the launcher through here.
#ifndef ZX_SHELL_PLATFORM_H
#define ZX_SHELL_PLATFORM_H

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdio>
#include <string>

// Every read of the millisecond clock in the game goes through GetTicks.
Uint32 GetTicks();

// Tests take over the clock: once driven, GetTicks returns the set value and
// only moves when told to. UseRealClock hands it back to SDL.
void DriveClock(Uint32 ticks);
void AdvanceClock(Uint32 ms);
void UseRealClock();
bool ClockDriven();

// A recording holds the clock still through each pass of the mode loop:
// HoldClock takes a fresh reading of SDL's clock, which GetTicks returns
// until ReleaseClock, so every read within a pass agrees. Both leave a
// driven clock as it is.
void HoldClock();
void ReleaseClock();

// The wall clock, driven or not, and a real wait: a playback shown in real
// time keeps pace with them.
Uint32 WallClock();
void Wait(Uint32 ms);

// Ends the program with `status` after one line on stderr: "<path>: <what>",
// where `what` is formatted from `format` and the rest as by printf.
__attribute__((noreturn, format(printf, 3, 4))) void Fatal(int status, const char* path, const char* format, ...);

// One line on stderr, as Fatal's, for a fault the game lives with.
__attribute__((format(printf, 2, 3))) void Warn(const char* path, const char* format, ...);

// Opens a data file for reading. Anything but a regular file (a folder, a
// pipe, a device) is refused before a byte is read, so that a pipe in the
// data folder cannot stall start-up; the check and the read use the same
// open file. Returns nullptr with `why` saying what is wrong.
FILE* OpenDataFile(const char* path, const char** why);

// Reads a whole data file, opened by OpenDataFile, into a malloc'd buffer
// (free it with free()). On failure returns nullptr with `why` set and
// `status` the exit status the fault deserves: 1 for a file that cannot be
// opened or read, 2 when the buffer cannot be allocated.
unsigned char* ReadDataFile(const char* path, size_t* size, int* status, const char** why);

// ReadDataFile for the files the game cannot do without: a failure ends the
// program with its status and one line naming the file.
unsigned char* ReadWholeFile(const char* path, size_t* size);

// Writes `size` bytes to `path` through a temporary file in the same folder
// that is flushed to disk and renamed over the old one, so a crash leaves
// either the old file or the new one; the folder is flushed after the rename.
// A temporary file that an interrupted save left behind is removed first.
// Returns false (and says why on stderr) when any step up to the rename
// fails; the old file is then untouched.
bool WriteFileSafely(const char* path, const void* data, size_t size);

// Writes `surface` as "screen.bmp" in the working folder.
void ScreenDump(SDL_Surface* surface);

// Changes to the launcher's folder and replaces the process with it. Returns
// only when that fails (as on a desktop, where the launcher does not exist).
void RunLauncher();

// Tests point the launcher somewhere harmless; nullptr restores the console's.
void SetLauncherPath(const char* folder, const char* program);

// True on a desktop system: the console's launcher is not there. The console
// keeps its own ways; the desktop answers the quit event, the fullscreen keys
// and a gamepad, and lets its loop rest between frames.
bool OnDesktop();

// Tests choose the machine instead of asking for the launcher; after
// UseRealMachine the launcher decides again.
void PretendDesktop(bool desktop);
void UseRealMachine();

// A screen that will change by the clock at `tick` asks for a pass then; the
// earliest tick asked for since the last rest counts.
void WakeAt(Uint32 tick);

// The desktop's rest between two passes: sleeps until the tick asked for with
// WakeAt, but 25 ms at most, so input is read at least that often. Never
// sleeps while tests drive the clock.
void RestUntilDue();

// The folder of the running program, without a trailing '/'; empty when it
// cannot be found.
std::string ProgramFolder();

// The player's own folder for this game under $XDG_CONFIG_HOME (config) or
// $XDG_DATA_HOME (data), falling back to ~/.config and ~/.local/share; ends in
// '/'. Empty when neither the variable nor $HOME gives an absolute path.
std::string PlayerConfigFolder();
std::string PlayerDataFolder();

// Whether the machine has a graphics card that renders: a DRM render node
// in /dev/dri.
bool GraphicsCardPresent();

bool IsFile(const std::string& path);
// Whether anything at all stands at `path` (a link is not followed).
bool Exists(const std::string& path);

// Sends stderr to /dev/null until RestoreStderr gets the returned value back,
// to keep a library's own complaints off the player's terminal.
int SilenceStderr();
void RestoreStderr(int saved);

// Makes `folder` and any missing folders above it. False (and why on stderr)
// when one cannot be made.
bool MakeFolders(const std::string& folder);

#endif
