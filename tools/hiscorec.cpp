// hiscorec: writes the starting high-score table from its text source, but
// only when the table file does not exist yet: once the game has run, the file
// holds the player's own scores and is never overwritten.
//
//   hiscorec SOURCE.txt HISCORES.dat
//
// The source lists the ten entries best first, one a line: three initials and
// a score ("ACE 150000"); "#" starts a comment. Faults are reported as
// "file:line: message".
#include "scores/highscores.h"
#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Where a complaint points (levelc has a Source of its own).
struct Source {
    const char* path;
    int line;
};

}  // namespace

static bool Complain(const Source& src, const char* what)
{
    std::fprintf(stderr, "%s:%d: %s\n", src.path, src.line, what);
    return false;
}

// Reads one "III score" line into entry `count`; blank lines add nothing.
static bool ReadLine(const Source& src, char* line, int* count)
{
    char* hash = std::strchr(line, '#');
    if (hash)
        *hash = 0;
    char* initials = std::strtok(line, " \t\r\n");
    if (!initials)
        return true;
    char* score = std::strtok(nullptr, " \t\r\n");
    if (std::strlen(initials) != 3)
        return Complain(src, "initials must be three characters");
    if (!score || std::strtok(nullptr, " \t\r\n"))
        return Complain(src, "expected three initials and a score");
    char* end = nullptr;
    long points = std::strtol(score, &end, 10);
    if (*end != 0 || points < 0 || points > 2147483647L)
        return Complain(src, "the score must be a number from 0 to 2147483647");
    if (*count == HIGH_SCORES)
        return Complain(src, "more than ten entries");
    if (*count > 0 && HighScores[*count - 1].lPoints < points)
        return Complain(src, "entries must be listed best first");
    HighScoreRecord& entry = HighScores[(*count)++];
    std::memcpy(entry.szInitials, initials, 4);
    entry.lPoints = static_cast<int32_t>(points);
    return true;
}

static int Compile(const char* sourcePath, const char* outPath)
{
    size_t size = 0;
    unsigned char* text = ReadWholeFile(sourcePath, &size);
    text[size] = 0;  // ReadWholeFile leaves a spare byte after the data
    Source src = {sourcePath, 0};
    int count = 0;
    bool ok = true;
    char* next = reinterpret_cast<char*>(text);
    while (ok && next && *next) {
        char* line = next;
        next = std::strchr(line, '\n');
        if (next)
            *next++ = 0;
        src.line++;
        ok = ReadLine(src, line, &count);
    }
    std::free(text);
    if (!ok)
        return 1;
    if (count != HIGH_SCORES) {
        std::fprintf(stderr, "%s: %d entries, the table needs ten\n", sourcePath, count);
        return 1;
    }
    unsigned char bytes[HIGH_SCORE_FILE_SIZE];
    FormatScores(bytes);
    return WriteFileSafely(outPath, bytes, sizeof bytes) ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hiscorec SOURCE.txt HISCORES.dat\n");
        return 2;
    }
    struct stat info;
    if (stat(argv[2], &info) == 0)
        return 0;  // the player's table: leave it alone
    return Compile(argv[1], argv[2]);
}
