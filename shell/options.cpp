/*
 * Reads argv left to right into an Options and stops at --help, --version or the first bad
 * argument. Of --fullscreen and --window, the later one wins. Each value option takes the next
 * argument whole.
 */
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* USAGE =
    "Usage: zentarix [OPTION]...\n"
    "A shoot-'em-up: hold the bottom row against the alien waves.\n"
    "\n"
    "  --data DIR      read the game's data from DIR (by default data/ in the\n"
    "                  working folder, then beside the program, then the\n"
    "                  installed share folder)\n"
    "  --fullscreen    start in fullscreen (Alt+Enter or F11 toggles it)\n"
    "  --window        start in a window (the default)\n"
    "  --scale N       open the window N times the game's 320x240 size\n"
    "                  (default: the largest that fits the desktop)\n"
    "  --record FILE   record the game's input to FILE\n"
    "  --play FILE     play back the input recorded in FILE\n"
    "  --verify FILE   check that the game recorded in FILE still plays out the same\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

// The upper bound that ParseScale accepts and that RefuseScale names in its message.
enum { LARGEST_SCALE = 16 };

static int Refuse(const char* what, const char* option)
{
    std::fprintf(stderr, "zentarix: %s '%s' (try --help)\n", what, option);
    return 2;
}

static int RefuseScale(const char* value)
{
    std::fprintf(stderr, "zentarix: --scale takes a whole number from 1 to %d, not '%s' (try --help)\n",
                 LARGEST_SCALE, value);
    return 2;
}

// A whole number from 1 to LARGEST_SCALE, or 0 when `text` is not one.
static int ParseScale(const char* text)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The whole text must be read: "3x" stops at 'x', "" leaves end at text, and "17" is over the
    // bound, so each gives 0.
    if (end == text || *end != 0 || value < 1 || value > LARGEST_SCALE)
        return 0;
    return static_cast<int>(value);
}

int ParseOptions(int argc, char** argv, Options* options)
{
    int replays = 0;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("zentarix %s\n", ZX_VERSION);
            return 0;
        }
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options->fullscreen = true;
            options->window = false;
            continue;
        }
        if (std::strcmp(arg, "--window") == 0) {
            options->window = true;
            options->fullscreen = false;
            continue;
        }
        // Only --scale leaves path null; any other unmatched argument is refused at once.
        const char** path = nullptr;
        if (std::strcmp(arg, "--data") == 0)
            path = &options->dataDir;
        else if (std::strcmp(arg, "--record") == 0)
            path = &options->recordPath;
        else if (std::strcmp(arg, "--play") == 0)
            path = &options->playPath;
        else if (std::strcmp(arg, "--verify") == 0)
            path = &options->verifyPath;
        else if (std::strcmp(arg, "--scale") != 0)
            return Refuse(arg[0] == '-' ? "unknown option" : "unexpected argument", arg);

        // A value option given last has no value after it.
        if (i + 1 >= argc)
            return Refuse("missing value after", arg);
        // The next argument is taken as the value even when it starts with "--", so "--play
        // --help" names a file "--help".
        const char* value = argv[++i];
        if (!path) {
            options->scale = ParseScale(value);
            if (options->scale == 0)
                return RefuseScale(value);
            continue;
        }
        // Only the first setting of each replay option counts. "--record a --play b" is refused at
        // --play, while "--record a --record b" just keeps b. --data never counts.
        if (path != &options->dataDir && !*path && ++replays > 1)
            return Refuse("choose one of --record, --play and --verify, not also", arg);
        *path = value;
    }
    // -1 tells the caller that no argument ended the run.
    return -1;
}
