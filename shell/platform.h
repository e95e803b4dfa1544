// The game's one seam to the outside world: the millisecond clock, whole-file
// reads and safe writes, fatal errors, and the hand-over to the console's
// launcher. Tests drive the clock and stand in for the launcher through here.
#ifndef ZX_SHELL_PLATFORM_H
#define ZX_SHELL_PLATFORM_H

#include <SDL/SDL.h>
#include <cstddef>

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

// Reads a whole file into a malloc'd buffer (free it with free()). A file
// that cannot be opened or read ends the program with status 1, a buffer that
// cannot be allocated with status 2; both name the file on stderr.
unsigned char* ReadWholeFile(const char* path, size_t* size);

// Writes `size` bytes to `path` through a temporary file in the same folder
// that is flushed to disk and renamed over the old one, so a crash leaves
// either the old file or the new one. Returns false (and says why on stderr)
// when any step fails; the old file is then untouched.
bool WriteFileSafely(const char* path, const void* data, size_t size);

// Writes `surface` as "screen.bmp" in the working folder.
void ScreenDump(SDL_Surface* surface);

// Changes to the launcher's folder and replaces the process with it. Returns
// only when that fails (as on a desktop, where the launcher does not exist).
void RunLauncher();

// Tests point the launcher somewhere harmless; nullptr restores the console's.
void SetLauncherPath(const char* folder, const char* program);

#endif
