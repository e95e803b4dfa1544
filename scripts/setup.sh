#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds
# the game, its tools and its data folder into build/. Sourced by play.sh and
# test.sh; BUILD_TYPE and BUILD_DIR may be set by the caller.
set -euo pipefail

ZX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZX_PACKAGES=(cmake g++ make pkg-config
             libsdl1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev libsdl1.2-compat
             libpng-dev libgtest-dev libbenchmark-dev vorbis-tools libvorbis-dev cppcheck desktop-file-utils
             g++-arm-linux-gnueabi qemu-user mmdebstrap
             clang-14 libclang-rt-14-dev llvm-14 valgrind)

zx_install_missing() {
    local missing=()
    for package in "${ZX_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}" >&2
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# zx_build DIR [cmake options...]: configures and builds everything into DIR.
zx_build() {
    local dir=$1
    shift
    cmake -S "$ZX_ROOT" -B "$dir" "$@" >&2
    cmake --build "$dir" -j "$(nproc)" >&2
}

# zx_build_targets DIR TARGET... -- [cmake options...]: configures DIR and
# builds only the named targets.
zx_build_targets() {
    local dir=$1
    shift
    local targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        targets+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    cmake -S "$ZX_ROOT" -B "$dir" "$@" >&2
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >&2
}

# The folder of the SDL 1.2 API over SDL2, which can scale the window.
zx_compat_libdir() {
    dirname "$(dpkg -L libsdl1.2-compat | grep '/libSDL-1.2.so.0$' | head -n 1)"
}

zx_install_missing
