#include "shell/platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

enum { NOT_KNOWN = -1 };
static int iPretendDesktop = NOT_KNOWN;
static int iLauncherMissing = NOT_KNOWN;  // asked once per launcher path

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

// One line on stderr: "<path>: " and the formatted rest.
static void SayLine(const char* path, const char* format, va_list arguments)
{
    std::fprintf(stderr, "%s: ", path);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

void Fatal(int status, const char* path, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SayLine(path, format, arguments);
    va_end(arguments);
    // Let SDL stop its threads and give back the display before the process
    // ends; some SDL builds crash in their exit handlers otherwise.
    SDL_Quit();
    std::exit(status);
}

void Warn(const char* path, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SayLine(path, format, arguments);
    va_end(arguments);
}

FILE* OpenDataFile(const char* path, const char** why)
{
    // Opening a pipe for reading waits for a writer unless it is opened
    // non-blocking; the kind of file is then taken from the open file itself.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot open";
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *why = "not a regular file";
        return nullptr;
    }
    FILE* file = nullptr;
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        *why = "cannot open";
    }
    return file;
}

unsigned char* ReadDataFile(const char* path, size_t* size, int* status, const char** why)
{
    *status = 1;
    FILE* file = OpenDataFile(path, why);
    if (!file)
        return nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        *why = "cannot read";
        return nullptr;
    }
    // One spare byte so that an empty file still gets a real buffer.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!buffer) {
        std::fclose(file);
        *status = 2;
        *why = "out of memory";
        return nullptr;
    }
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (got != static_cast<size_t>(length)) {
        std::free(buffer);
        *why = "cannot read";
        return nullptr;
    }
    *size = got;
    return buffer;
}

unsigned char* ReadWholeFile(const char* path, size_t* size)
{
    int status = 0;
    const char* why = "";
    unsigned char* data = ReadDataFile(path, size, &status, &why);
    if (!data)
        Fatal(status, path, "%s", why);
    return data;
}

static bool Complain(const char* path, const char* what)
{
    Warn(path, "%s: %s", what, std::strerror(errno));
    return false;
}

// Flushes the folder that holds `path`, so that a rename into it is kept.
static bool FlushFolder(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

bool WriteFileSafely(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + ".new";
    // A save that was killed half-way leaves its temporary file behind. It is
    // removed and made afresh, never written through: whatever stands there
    // (a symbolic link, a pipe) is not ours to follow.
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return Complain(path, "cannot write");
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
    // The new file is in place; only a power cut could still undo the rename.
    if (!FlushFolder(path))
        Complain(path, "cannot flush the folder");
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
    iLauncherMissing = NOT_KNOWN;
}


bool OnDesktop()
{
    if (iPretendDesktop != NOT_KNOWN)
        return iPretendDesktop != 0;
    if (iLauncherMissing == NOT_KNOWN)
        iLauncherMissing = access(sLauncherProgram, X_OK) != 0;
    return iLauncherMissing != 0;
}

void PretendDesktop(bool desktop)
{
    iPretendDesktop = desktop ? 1 : 0;
}

void UseRealMachine()
{
    iPretendDesktop = NOT_KNOWN;
}

// A little over the menu's 21 ms ripple step, so that the menu and the game
// pass only when they change; input is still read at least this often.
enum { LONGEST_REST_MS = 25 };
static bool bWakeAsked = false;
static Uint32 lWake = 0;

void WakeAt(Uint32 tick)
{
    if (!bWakeAsked || static_cast<Sint32>(tick - lWake) < 0)
        lWake = tick;
    bWakeAsked = true;
}

void RestUntilDue()
{
    Uint32 now = GetTicks();
    Sint32 wait = LONGEST_REST_MS;
    if (bWakeAsked && static_cast<Sint32>(lWake - now) < wait)
        wait = static_cast<Sint32>(lWake - now);
    bWakeAsked = false;
    if (clockMode != CLOCK_DRIVEN && wait > 0)
        SDL_Delay(static_cast<Uint32>(wait));
}

std::string ProgramFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    path[length] = 0;
    std::string program = path;
    return program.substr(0, program.rfind('/'));
}

// $variable, or $HOME/fallback; only absolute paths count.
static std::string PlayerFolder(const char* variable, const char* fallback)
{
    const char* base = std::getenv(variable);
    if (base && base[0] == '/')
        return std::string(base) + "/zentarix/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + fallback + "/zentarix/";
    return "";
}

std::string PlayerConfigFolder()
{
    return PlayerFolder("XDG_CONFIG_HOME", "/.config");
}

std::string PlayerDataFolder()
{
    return PlayerFolder("XDG_DATA_HOME", "/.local/share");
}

bool GraphicsCardPresent()
{
    DIR* folder = opendir("/dev/dri");
    if (!folder)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return Complain(part.c_str(), "cannot make the folder");
        if (slash == std::string::npos)
            return true;
    }
}

int SilenceStderr()
{
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) {
        dup2(nothing, STDERR_FILENO);
        close(nothing);
    }
    return saved;
}

void RestoreStderr(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}
