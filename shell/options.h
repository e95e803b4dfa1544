// The command line: the game starts with no options at all; these record a
// game, play one back, or check one headless.
#ifndef ZX_SHELL_OPTIONS_H
#define ZX_SHELL_OPTIONS_H

struct Options {
    const char* recordPath = nullptr;  // --record FILE
    const char* playPath = nullptr;    // --play FILE
    const char* verifyPath = nullptr;  // --verify FILE
};

// Parses argv. Returns -1 to go on and start the game, or an exit status
// (2 after a one-line message on stderr for a bad option).
int ParseOptions(int argc, char** argv, Options* options);

#endif
