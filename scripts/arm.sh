#!/usr/bin/env bash
# The game and its whole test suite built for the console's processor (Debian
# armel: ARM EABI, soft float) and run under qemu-arm. test.sh runs this after
# the host build, whose data tools and data/ the armel build shares.
#
# Run it to build into build-armel/ and run the suite there. ZX_SKIP_ARM=1
# skips it on a local run; under CI (CI=true) it always runs.
#
# Source it for the functions that set up an armel build of your own:
#   zx_armel_sysroot                   prints the armel system root, extracted
#                                      from Debian's packages on first use and
#                                      kept in the cache ($ZX_CACHE)
#   zx_armel_configure DIR [options]   configures DIR as an armel build
# The toolchain file is cmake/armel-toolchain.cmake.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# What the armel build compiles and links against. The cache is keyed by this
# list and by the extraction recipe, so changing either fetches a fresh root.
ZX_ARMEL_PACKAGES=(libc6-dev libstdc++-12-dev
                   libsdl1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev
                   libpng-dev libgtest-dev libbenchmark-dev libvorbis-dev)
ZX_CACHE=${ZX_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/zentarix}

# Prints "sudo" unless we are root already.
zx_sudo() {
    [ "$(id -u)" -eq 0 ] || echo sudo
}

# The Debian archives this machine's apt uses, one sources.list line each, so
# that the armel packages come from the same mirror as the host's.
zx_debian_sources() {
    local format='$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)'
    local lines
    lines=$(apt-get indextargets --format "$format" 'Identifier: Packages' | awk '$4 == "Debian"' | sort -u)
    if [ -z "$lines" ]; then
        # No package lists yet: apt knows the archives' origins once it has them.
        $(zx_sudo) apt-get update >&2
        lines=$(apt-get indextargets --format "$format" 'Identifier: Packages' | awk '$4 == "Debian"' | sort -u)
    fi
    [ -n "$lines" ] || { echo "arm.sh: apt has no Debian archive configured" >&2; return 1; }
    awk '{ key = $1 " " $2; if (!(key in parts)) order[n++] = key; parts[key] = parts[key] " " $3 }
         END { for (i = 0; i < n; i++) print "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " order[i] parts[order[i]] }' \
        <<<"$lines"
}

# Absolute symbolic links inside the root would point into the host's own
# files: each becomes the relative link to the same place inside the root.
zx_relative_links() {
    local root=$1 link
    while IFS= read -r -d '' link; do
        $(zx_sudo) ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$root$(readlink "$link")")" \
            "$link" || return 1
    done < <(find "$root" -type l -lname '/*' -print0)
}

# zx_armel_extract DIR: unpacks the armel packages and their dependencies into
# DIR. Each step returns on failure: callers test its status, which turns
# `set -e` off inside.
zx_armel_extract() {
    local dir=$1 codename sources
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME") || return 1
    sources=$(zx_debian_sources) || return 1
    local lines
    mapfile -t lines <<<"$sources"
    $(zx_sudo) mmdebstrap --quiet --variant=extract --architectures=armel \
        --include="$(IFS=,; echo "${ZX_ARMEL_PACKAGES[*]}")" \
        "$codename" "$dir" "${lines[@]}" </dev/null >&2 || return 1
    # qemu-arm looks for every path in the root first: the programs must see
    # the host's devices, not the root's copies and links into its empty /proc.
    $(zx_sudo) rm -rf "$dir/dev" || return 1
    zx_relative_links "$dir"
}

zx_armel_sysroot() {
    local key
    key=$( { . /etc/os-release && echo "$VERSION_CODENAME"; echo "${ZX_ARMEL_PACKAGES[*]}";
             declare -f zx_armel_extract zx_relative_links; } | sha256sum | cut -c1-12)
    local root="$ZX_CACHE/armel-sysroot-$key"
    if [ ! -d "$root" ]; then
        echo "== extracting the armel system root into $root" >&2
        local work
        mkdir -p "$ZX_CACHE" && work=$(mktemp -d "$ZX_CACHE/armel-sysroot-$key.XXXXXX") || return 1
        zx_armel_extract "$work" || { $(zx_sudo) rm -rf "$work"; return 1; }
        # Another run may have finished the same root meanwhile; either is good.
        mv -T "$work" "$root" 2>/dev/null || $(zx_sudo) rm -rf "$work"
    fi
    echo "$root"
}

# zx_armel_configure DIR [cmake options...]: an armel build in DIR that runs
# the data tools of the host build in build/ and shares its data/; both are
# brought up to date here first.
zx_armel_configure() {
    local dir=$1
    shift
    local sysroot
    sysroot=$(zx_armel_sysroot)
    [ -f "$ZX_ROOT/build/CMakeCache.txt" ] || cmake -S "$ZX_ROOT" -B "$ZX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
    cmake --build "$ZX_ROOT/build" -j "$(nproc)" --target zxdata lcbtool levelc hiscorec >&2
    cmake -S "$ZX_ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ZX_ROOT/cmake/armel-toolchain.cmake" \
        -DZX_ARMEL_SYSROOT="$sysroot" -DZX_HOST_BUILD="$ZX_ROOT/build" "$@" >&2
}

zx_arm_stage() {
    if [ "${ZX_SKIP_ARM:-0}" != 0 ] && [ "${CI:-}" != true ]; then
        echo "== ARM stage skipped (ZX_SKIP_ARM=$ZX_SKIP_ARM)"
        return 0
    fi
    local dir="$ZX_ROOT/build-armel"
    echo "== tests built for armel, run under qemu-arm"
    zx_armel_configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BENCH=ON
    cmake --build "$dir" -j "$(nproc)" >&2
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    zx_arm_stage
fi
