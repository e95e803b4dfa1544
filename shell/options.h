// The command line: where the data lives, how the window opens, and the
// replay files.
#ifndef ZX_SHELL_OPTIONS_H
#define ZX_SHELL_OPTIONS_H

struct Options {
    const char* dataDir = nullptr;     // --data DIR
    bool fullscreen = false;           // --fullscreen
    bool window = false;               // --window
    int scale = 0;                     // --scale N (0: the largest whole scale that fits)
    const char* recordPath = nullptr;  // --record FILE
    const char* playPath = nullptr;    // --play FILE
    const char* verifyPath = nullptr;  // --verify FILE
};

// Parses argv. Returns -1 to go on and start the game, or an exit status
// (0 after --help/--version output, 2 after a one-line message for a bad option).
int ParseOptions(int argc, char** argv, Options* options);

#endif
