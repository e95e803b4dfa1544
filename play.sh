#!/usr/bin/env bash
# Sets everything up and starts the game in a window. Builds only the game,
# its tools and its data, into build-play/ (not the tests), and runs it on the
# SDL 1.2 API over SDL2, which scales the window. Arguments go to the game.
source "$(dirname "$0")/scripts/setup.sh"
cmake -S "$ZX_ROOT" -B "$ZX_ROOT/build-play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_TESTS=OFF >&2
cmake --build "$ZX_ROOT/build-play" -j "$(nproc)" --target zentarix zxdata >&2
cd "$ZX_ROOT"
export LD_LIBRARY_PATH="$(zx_compat_libdir)${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$ZX_ROOT/build-play/zentarix" "$@"
