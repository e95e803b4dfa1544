// Marks around the code whose instructions a benchmark counts: one count
// window from BeginCount to EndCount, on the calling thread only.
//
// On x86-64 under callgrind (--collect-atstart=no) the marks switch its
// collection on and off for this thread and write one profile per window,
// labelled with the window's name. Under qemu-arm the counting plugin
// (bench/qemu_count.cpp) knows the two marks by their symbols and writes one
// count per window, in order. Outside both the marks cost a few instructions.
#ifndef ZX_BENCH_COUNTING_H
#define ZX_BENCH_COUNTING_H

extern "C" {
void zx_count_begin();
void zx_count_end(const char* name);
}

#endif
