#!/usr/bin/env bash
# Sets everything up and runs the whole test suite headless: once on the
# classic SDL 1.2 library, once on the SDL 1.2 API over SDL2, and once built
# with AddressSanitizer and UndefinedBehaviorSanitizer; then cppcheck over
# our sources, which must find nothing.
source "$(dirname "$0")/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

zx_build "$ZX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BENCH=ON
echo "== tests on the classic SDL 1.2 library"
ctest --test-dir "$ZX_ROOT/build" --output-on-failure -j "$jobs"

echo "== tests on the SDL 1.2 API over SDL2"
LD_LIBRARY_PATH="$(zx_compat_libdir)${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    ctest --test-dir "$ZX_ROOT/build" --output-on-failure -j "$jobs"

echo "== tests built with the sanitizers"
zx_build "$ZX_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$ZX_ROOT/build-sanitize" --output-on-failure -j "$jobs"

echo "== static analysis (cppcheck)"
"$ZX_ROOT/scripts/cppcheck.sh"
