// A running game frame takes nothing from the heap, except what SDL_ttf
// allocates to render the head-up display's text and what SDL_mixer
// allocates inside Mix_SetPanning each time a panned effect starts.
// malloc, calloc and realloc are replaced here by counting versions that
// hand on to the C library's; each allocation made on the game's thread
// while counting is traced back to the library it came from.
#include "bench/busy_game.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace {

enum { MAX_CALLERS = 64, STACK_DEPTH = 24 };

bool bCounting = false;
bool bInHook = false;
pthread_t gameThread;
int iTextAllocations = 0;
int iMixerAllocations = 0;
int iSdl2Allocations = 0;
int iOtherAllocations = 0;
char otherCallers[MAX_CALLERS][160];

bool FromLibrary(void* const* stack, int depth, const char* library)
{
    for (int i = 0; i < depth; i++) {
        Dl_info info;
        if (dladdr(stack[i], &info) && info.dli_fname && std::strstr(info.dli_fname, library))
            return true;
    }
    return false;
}

// Names the first caller outside this file and the C library.
void NoteOther(void* const* stack, int depth)
{
    if (iOtherAllocations < MAX_CALLERS) {
        char* line = otherCallers[iOtherAllocations];
        std::snprintf(line, sizeof otherCallers[0], "(unknown)");
        for (int i = 2; i < depth; i++) {
            Dl_info info;
            if (!dladdr(stack[i], &info) || !info.dli_fname || std::strstr(info.dli_fname, "libc.so"))
                continue;
            std::snprintf(line, sizeof otherCallers[0], "%s in %s", info.dli_sname ? info.dli_sname : "?",
                          info.dli_fname);
            break;
        }
    }
    iOtherAllocations++;
}

void Count()
{
    if (!bCounting || bInHook || !pthread_equal(pthread_self(), gameThread))
        return;
    bInHook = true;
    void* stack[STACK_DEPTH];
    int depth = backtrace(stack, STACK_DEPTH);
    if (FromLibrary(stack, depth, "libSDL_ttf"))
        iTextAllocations++;
    else if (FromLibrary(stack, depth, "libSDL_mixer"))
        iMixerAllocations++;
    // Where the SDL 1.2 API runs over SDL2, SDL2 allocates inside its own
    // flip and event calls; the classic library does not.
    else if (FromLibrary(stack, depth, "libSDL2-2.0"))
        iSdl2Allocations++;
    else
        NoteOther(stack, depth);
    bInHook = false;
}

}  // namespace

extern "C" void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    Count();
    return __libc_realloc(block, size);
}

TEST(FrameAllocations, ABusyFrameAllocatesOnlyInsideTheTextAndMixerLibraries)
{
    StartBusyGame();
    // Warm-up: glyph caches, the text cache and the like fill once.
    for (int i = 0; i < 300; i++)
        BusyFrame();
    void* warm[4];
    backtrace(warm, 4);  // the unwinder loads itself on first use
    gameThread = pthread_self();

    // On the dummy device the effects never end by themselves within the
    // test's few real milliseconds; stopping them lets every frame's effects
    // find a free channel, as they would on the console.
    const int frames = 500;
    bCounting = true;
    for (int i = 0; i < frames; i++) {
        Mix_HaltChannel(-1);
        BusyFrame();
    }
    bCounting = false;

    std::map<std::string, int> byCaller;
    for (int i = 0; i < iOtherAllocations && i < MAX_CALLERS; i++)
        byCaller[otherCallers[i]]++;
    std::string callers;
    for (const auto& caller : byCaller)
        callers += "  " + std::to_string(caller.second) + "x " + caller.first + "\n";
    EXPECT_EQ(iOtherAllocations, 0) << "allocations by the game itself, by first caller:\n" << callers;
    // The score changes nearly every frame, so its text is rendered anew.
    EXPECT_GT(iTextAllocations, 0) << "the hook saw the HUD's text rendering";
    std::printf("heap allocations in %d busy frames: %d by SDL_ttf (HUD text), %d by SDL_mixer (panning), "
                "%d by SDL2 under the SDL 1.2 API, %d by the game\n",
                frames, iTextAllocations, iMixerAllocations, iSdl2Allocations, iOtherAllocations);
    StopBusyGame();
}
