#include "bench/counting.h"

#if defined(__x86_64__) && __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZX_CALLGRIND 1
#endif

// The plugin finds the marks by name, so they must stay functions of their
// own: never inlined, never merged with each other (their bodies differ).
static volatile unsigned iWindowsBegun;
static volatile unsigned iWindowsEnded;

extern "C" __attribute__((noinline, noipa, used)) void zx_count_begin()
{
#ifdef ZX_CALLGRIND
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
#endif
    iWindowsBegun = iWindowsBegun + 1;
}

extern "C" __attribute__((noinline, noipa, used)) void zx_count_end(const char* name)
{
    iWindowsEnded = iWindowsEnded + 1;
#ifdef ZX_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
#else
    (void)name;
#endif
}
