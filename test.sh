#!/usr/bin/env bash
# Sets everything up and runs the whole test suite headless: once on the
# classic SDL 1.2 library, once on the SDL 1.2 API over SDL2, once built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and once built for
# the console's processor (armel) and run under qemu-arm (scripts/arm.sh;
# ZX_SKIP_ARM=1 skips that on a local run); then cppcheck over our sources,
# which must find nothing; then fuzzes each loader of the game's own formats
# for 20 seconds; then the frame-cost table (bench/frame_costs.sh), which
# fails when a frame is over its budget.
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

"$ZX_ROOT/scripts/arm.sh"

echo "== static analysis (cppcheck)"
"$ZX_ROOT/scripts/cppcheck.sh"

echo "== fuzzing the archive, level and high-score loaders"
bash "$ZX_ROOT/scripts/fuzz.sh" 20

echo "== frame costs (docs/performance.md)"
"$ZX_ROOT/bench/frame_costs.sh"
