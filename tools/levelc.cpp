// levelc: compiles the level's text source into the game's level file, and
// turns a level file back into text.
//
//   levelc SOURCE.txt LEVEL.dat
//   levelc --decompile LEVEL.dat [SOURCE.txt]     (standard output without SOURCE)
//
// The source holds one block per wave: a "wave" line, then one "enemy" line per
// ship. "#" starts a comment. Values are key=value pairs:
//
//   wave  type=2 music=0 backdrop=0
//   enemy ship=0 x=40 y=30 fire=1 path=1 health=2
//
// wave:  type 2 is open space, anything else flies over the backdrop; music 1
//        plays the comms track; backdrop n > 0 (up to 7) brings in backdrop
//        picture n.
// enemy: ship 0..6 (the game's ship type is this + 1), x and y the start
//        corner, fire 0 straight / 1 aimed / other none, path 0..3, health
//        (a laser hit takes 1, the ship dies on the hit after it reaches 0),
//        and an optional reserved byte.
//
// Faults are reported as "file:line: message" and nothing is written; a ship
// whose path leaves the play area is only warned about.
#include "assets/image_slots.h"
#include "game/formation.h"
#include "game/level.h"
#include "shell/platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum { LEVEL_BYTES_MAX = 1 + MAX_WAVES * (WAVE_HEADER_BYTES + MAX_ENEMIES * ENEMY_ENTRY_BYTES) };
enum { GAME_WAVES = 14 };

// The play area a ship must keep to along its whole path, and the largest
// ship picture it is checked with.
enum { ENEMY_FLOOR_Y = 170, SHIP_W_MAX = ENEMY_SHIP_MAX_WIDTH, SHIP_H_MAX = 32 };

// How far a path takes a ship from its start corner, each way.
struct PathExtent {
    int left, right, top, bottom;
};

// Walks the path's legs in the game's own tables.
static PathExtent ExtentOf(int path)
{
    PathExtent extent = {0, 0, 0, 0};
    int x = 0, y = 0;
    for (int leg = 0; leg < PATH_LEGS; leg++) {
        x += VECTOR_X[path * PATH_LEGS + leg];
        y += VECTOR_Y[path * PATH_LEGS + leg];
        extent.left = std::min(extent.left, x);
        extent.right = std::max(extent.right, x);
        extent.top = std::min(extent.top, y);
        extent.bottom = std::max(extent.bottom, y);
    }
    return extent;
}

enum { WAVE_KEYS = 3, ENEMY_KEYS = 7 };
static const char* const WAVE_KEY[WAVE_KEYS] = {"type", "music", "backdrop"};
enum { KEY_BACKDROP = 2 };
// In the order of the entry's bytes; "reserved" may be left out.
static const char* const ENEMY_KEY[ENEMY_KEYS] = {"ship", "x", "y", "fire", "path", "reserved", "health"};
enum { KEY_SHIP = 0, KEY_X = 1, KEY_Y = 2, KEY_PATH = 4, KEY_RESERVED = 5 };

struct Source {
    const char* path;
    int line;
    int errors;
};

// "file:line: " and the message, formatted as by printf, on stderr.
static void Report(const Source& src, const char* kind, const char* format, va_list arguments)
{
    std::fprintf(stderr, "%s:%d: %s", src.path, src.line, kind);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

// A fault: the source is refused once it has been read to the end.
static void Complain(Source& src, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Complain(Source& src, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Report(src, "", format, arguments);
    va_end(arguments);
    src.errors++;
}

static void Warn(const Source& src, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Warn(const Source& src, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Report(src, "warning: ", format, arguments);
    va_end(arguments);
}

// Splits a line into whitespace-separated words, dropping any comment.
static int SplitWords(char* line, char** words, int maxWords)
{
    char* hash = std::strchr(line, '#');
    if (hash)
        *hash = 0;
    int count = 0;
    for (char* word = std::strtok(line, " \t\r\n"); word; word = std::strtok(nullptr, " \t\r\n")) {
        if (count == maxWords)
            return maxWords + 1;
        words[count++] = word;
    }
    return count;
}

// Reads "key=value" words into values[], by the position of key in keys[].
// Returns false (having complained) on an unknown, repeated or bad pair.
static bool ReadPairs(Source& src, char** words, int count, const char* const* keys, int keyCount, int* values)
{
    for (int k = 0; k < keyCount; k++)
        values[k] = -1;
    for (int w = 0; w < count; w++) {
        char* eq = std::strchr(words[w], '=');
        if (!eq) {
            Complain(src, "expected key=value, found \"%s\"", words[w]);
            return false;
        }
        *eq = 0;
        int k = 0;
        while (k < keyCount && std::strcmp(keys[k], words[w]) != 0)
            k++;
        if (k == keyCount) {
            Complain(src, "unknown key \"%s\"", words[w]);
            return false;
        }
        if (values[k] >= 0) {
            Complain(src, "%s is given twice", keys[k]);
            return false;
        }
        char* end = nullptr;
        long value = std::strtol(eq + 1, &end, 10);
        if (end == eq + 1 || *end != 0) {
            Complain(src, "%s: \"%s\" is not a number", keys[k], eq + 1);
            return false;
        }
        if (value < 0 || value > 255) {
            Complain(src, "%s %ld is outside 0..255", keys[k], value);
            return false;
        }
        values[k] = static_cast<int>(value);
    }
    return true;
}

static bool RequireAll(Source& src, const char* const* keys, int keyCount, const int* values, int optional)
{
    for (int k = 0; k < keyCount; k++) {
        if (values[k] < 0 && k != optional) {
            Complain(src, "%s is missing", keys[k]);
            return false;
        }
    }
    return true;
}

static bool CheckRange(Source& src, const char* what, int value, int top)
{
    if (value <= top)
        return true;
    Complain(src, "%s %d is outside 0..%d", what, value, top);
    return false;
}

// Warns when the ship, at its largest, would leave the play area on its path.
static void CheckPathOnScreen(const Source& src, const int* values)
{
    int path = values[KEY_PATH];
    PathExtent extent = ExtentOf(path);
    int left = values[KEY_X] + extent.left;
    int right = values[KEY_X] + extent.right + SHIP_W_MAX;
    int top = values[KEY_Y] + extent.top;
    int bottom = values[KEY_Y] + extent.bottom + SHIP_H_MAX;
    if (left >= 0 && right <= SCREEN_WIDTH && top >= 0 && bottom <= ENEMY_FLOOR_Y)
        return;
    Warn(src, "on path %d the ship covers x %d..%d, y %d..%d, outside 0..%d, 0..%d", path, left, right, top, bottom,
         SCREEN_WIDTH, ENEMY_FLOOR_Y);
}

struct Level {
    unsigned char bytes[LEVEL_BYTES_MAX];
    size_t size;
    size_t waveAt;  // offset of the current wave's header; 0 before the first
};

static void CompileWave(Source& src, Level& level, char** words, int count)
{
    if (level.bytes[0] == MAX_WAVES) {
        Complain(src, "more than %d waves", MAX_WAVES);
        return;
    }
    int values[WAVE_KEYS];
    if (!ReadPairs(src, words, count, WAVE_KEY, WAVE_KEYS, values) ||
        !RequireAll(src, WAVE_KEY, WAVE_KEYS, values, -1) ||
        !CheckRange(src, "backdrop", values[KEY_BACKDROP], BACKDROPS))
        return;
    level.bytes[0]++;
    level.waveAt = level.size;
    for (int k = 0; k < WAVE_KEYS; k++)
        level.bytes[level.size++] = static_cast<unsigned char>(values[k]);
    level.bytes[level.size++] = 0;  // the enemy count, raised by each enemy line
}

static void CompileEnemy(Source& src, Level& level, char** words, int count)
{
    if (level.waveAt == 0) {
        Complain(src, "enemy before the first wave line");
        return;
    }
    unsigned char& enemies = level.bytes[level.waveAt + 3];
    if (enemies == MAX_ENEMIES) {
        Complain(src, "more than %d enemies in this wave", MAX_ENEMIES);
        return;
    }
    int values[ENEMY_KEYS];
    if (!ReadPairs(src, words, count, ENEMY_KEY, ENEMY_KEYS, values) ||
        !RequireAll(src, ENEMY_KEY, ENEMY_KEYS, values, KEY_RESERVED) ||
        !CheckRange(src, "ship type", values[KEY_SHIP], ENEMY_TYPES - 1) ||
        !CheckRange(src, "path", values[KEY_PATH], PATHS - 1))
        return;
    if (values[KEY_RESERVED] < 0)
        values[KEY_RESERVED] = 0;
    CheckPathOnScreen(src, values);
    enemies++;
    for (int k = 0; k < ENEMY_KEYS; k++)
        level.bytes[level.size++] = static_cast<unsigned char>(values[k]);
}

static void CompileLine(Source& src, Level& level, char* line)
{
    char* words[ENEMY_KEYS + 2];
    int count = SplitWords(line, words, ENEMY_KEYS + 1);
    if (count == 0)
        return;
    if (count > ENEMY_KEYS + 1) {
        Complain(src, "too many values on the line");
        return;
    }
    if (std::strcmp(words[0], "wave") == 0)
        CompileWave(src, level, words + 1, count - 1);
    else if (std::strcmp(words[0], "enemy") == 0)
        CompileEnemy(src, level, words + 1, count - 1);
    else {
        Complain(src, "expected \"wave\" or \"enemy\", found \"%s\"", words[0]);
    }
}

static int Compile(const char* sourcePath, const char* outPath)
{
    size_t size = 0;
    unsigned char* text = ReadWholeFile(sourcePath, &size);
    text[size] = 0;  // ReadWholeFile leaves a spare byte after the data
    Source src = {sourcePath, 0, 0};
    Level level;
    level.bytes[0] = 0;
    level.size = 1;
    level.waveAt = 0;
    char* next = reinterpret_cast<char*>(text);
    while (next && *next) {
        char* line = next;
        next = std::strchr(line, '\n');
        if (next)
            *next++ = 0;
        src.line++;
        CompileLine(src, level, line);
    }
    std::free(text);
    if (src.errors > 0)
        return 1;
    if (level.bytes[0] < GAME_WAVES)
        std::fprintf(stderr, "%s: warning: %d waves; the game plays %d, the rest fly empty\n", sourcePath,
                     level.bytes[0], GAME_WAVES);
    return WriteFileSafely(outPath, level.bytes, level.size) ? 0 : 1;
}

static void PrintWave(FILE* out, int j)
{
    const WaveRecord& w = Waves[j];
    std::fprintf(out, "\n# wave %d\nwave type=%d music=%d backdrop=%d\n", j, w.iWaveType, w.iMusic, w.iBackground);
    for (int k = 0; k < w.iEnemyCount; k++) {
        const WaveEntry& e = w.entries[k];
        std::fprintf(out, "enemy ship=%d x=%d y=%d fire=%d path=%d health=%d", e.iType, e.iX, e.iY, e.iFireType,
                     e.iPath, e.iHealth);
        if (e.iReserved != 0)
            std::fprintf(out, " reserved=%d", e.iReserved);
        std::fprintf(out, "\n");
    }
}

static int Decompile(const char* levelPath, const char* outPath)
{
    LoadLevel(levelPath);
    FILE* out = stdout;
    if (outPath) {
        out = std::fopen(outPath, "w");
        if (!out)
            Fatal(1, outPath, "cannot open for writing");
    }
    std::fprintf(out, "# Decompiled from %s\n", levelPath);
    for (int j = 0; j < iWaves; j++)
        PrintWave(out, j);
    bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (outPath)
        written = std::fclose(out) == 0 && written;
    if (!written)
        Fatal(1, outPath ? outPath : "standard output", "cannot write");
    return 0;
}

static int Usage()
{
    std::fprintf(stderr,
                 "usage: levelc SOURCE.txt LEVEL.dat\n"
                 "       levelc --decompile LEVEL.dat [SOURCE.txt]\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && argc <= 4 && std::strcmp(argv[1], "--decompile") == 0)
        return Decompile(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 3 && argv[1][0] != '-')
        return Compile(argv[1], argv[2]);
    return Usage();
}
