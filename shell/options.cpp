#include "shell/options.h"

#include <cstdio>
#include <cstring>

// One option that takes a file: where its value goes.
struct PathOption {
    const char* name;
    const char* Options::*field;
};

static const PathOption PATH_OPTIONS[] = {
    {"--record", &Options::recordPath},
    {"--play", &Options::playPath},
    {"--verify", &Options::verifyPath},
};

static int Refuse(const char* program, const char* what, const char* option)
{
    std::fprintf(stderr, "%s: %s %s\n", program, what, option);
    return 2;
}

int ParseOptions(int argc, char** argv, Options* options)
{
    const char* program = argc > 0 ? argv[0] : "zentarix";
    int replays = 0;
    for (int i = 1; i < argc; i++) {
        const PathOption* match = nullptr;
        for (const PathOption& option : PATH_OPTIONS)
            if (std::strcmp(argv[i], option.name) == 0)
                match = &option;
        if (!match)
            return Refuse(program, "unknown option", argv[i]);
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            return Refuse(program, "a file must follow", argv[i]);
        options->*match->field = argv[++i];
        replays++;
    }
    if (replays > 1) {
        std::fprintf(stderr, "%s: only one of --record, --play and --verify at a time\n", program);
        return 2;
    }
    return -1;
}
