#!/usr/bin/env bash
# Sets everything up and starts the game in a window three times its size.
source "$(dirname "$0")/scripts/setup.sh"
zx_build "$ZX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$ZX_ROOT"
export LD_LIBRARY_PATH="$(zx_compat_libdir)${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL12COMPAT_WINDOW_SCALING="${SDL12COMPAT_WINDOW_SCALING:-3}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
exec "$ZX_ROOT/build/zentarix" "$@"
