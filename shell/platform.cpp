#include "shell/platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

enum ClockMode { CLOCK_REAL, CLOCK_HELD, CLOCK_DRIVEN };
static ClockMode clockMode = CLOCK_REAL;
static Uint32 lClockTicks = 0;  // the held or driven reading

static const char* LAUNCHER_DIR = "/usr/gp2x";
static const char* LAUNCHER_PROGRAM = "/usr/gp2x/gp2xmenu";
static const char* sLauncherDir = LAUNCHER_DIR;
static const char* sLauncherProgram = LAUNCHER_PROGRAM;

Uint32 GetTicks()
{
    return clockMode == CLOCK_REAL ? SDL_GetTicks() : lClockTicks;
}

void DriveClock(Uint32 ticks)
{
    clockMode = CLOCK_DRIVEN;
    lClockTicks = ticks;
}

void AdvanceClock(Uint32 ms)
{
    lClockTicks += ms;
}

void UseRealClock()
{
    clockMode = CLOCK_REAL;
}

bool ClockDriven()
{
    return clockMode == CLOCK_DRIVEN;
}

void HoldClock()
{
    if (clockMode == CLOCK_DRIVEN)
        return;
    clockMode = CLOCK_HELD;
    lClockTicks = SDL_GetTicks();
}

void ReleaseClock()
{
    if (clockMode == CLOCK_HELD)
        clockMode = CLOCK_REAL;
}

Uint32 WallClock()
{
    return SDL_GetTicks();
}

void Wait(Uint32 ms)
{
    SDL_Delay(ms);
}

void Fatal(int status, const char* path, const char* format, ...)
{
    std::fprintf(stderr, "%s: ", path);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    // Let SDL stop its threads and give back the display before the process
    // ends; some SDL builds crash in their exit handlers otherwise.
    SDL_Quit();
    std::exit(status);
}

unsigned char* ReadWholeFile(const char* path, size_t* size)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        Fatal(1, path, "cannot open");
    struct stat info;
    long length = -1;
    // fopen happily opens a folder; only a regular file has a size to read.
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        Fatal(1, path, "cannot read");
    }
    // One spare byte so that an empty file still gets a real buffer.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!buffer) {
        std::fclose(file);
        Fatal(2, path, "out of memory");
    }
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (got != static_cast<size_t>(length)) {
        std::free(buffer);
        Fatal(1, path, "cannot read");
    }
    *size = got;
    return buffer;
}

static bool Complain(const char* path, const char* what)
{
    std::fprintf(stderr, "%s: %s: %s\n", path, what, std::strerror(errno));
    return false;
}

bool WriteFileSafely(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return Complain(path, "cannot write");
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            Complain(path, "cannot write");
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    if (fsync(fd) != 0) {
        Complain(path, "cannot flush");
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    if (close(fd) != 0) {
        unlink(temporary.c_str());
        return Complain(path, "cannot write");
    }
    if (rename(temporary.c_str(), path) != 0) {
        Complain(path, "cannot replace");
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void ScreenDump(SDL_Surface* surface)
{
    SDL_SaveBMP(surface, "screen.bmp");
}

void RunLauncher()
{
    // A folder that cannot be entered is no reason not to try the launcher.
    if (chdir(sLauncherDir) != 0) {
    }
    execl(sLauncherProgram, sLauncherProgram, static_cast<char*>(nullptr));
}

void SetLauncherPath(const char* folder, const char* program)
{
    sLauncherDir = folder ? folder : LAUNCHER_DIR;
    sLauncherProgram = program ? program : LAUNCHER_PROGRAM;
}
