#!/usr/bin/env bash
# The frame-cost table: the instructions of one frame of every screen and of
# one second of each music track, counted on the console's processor (the
# armel build under qemu-arm, with our plugin bench/qemu_count.cpp) and on
# x86-64 (the host build under callgrind), each against its budget in ARM
# instructions. Exits non-zero when a count is over its budget.
#
#   bench/frame_costs.sh
#
# Counts the programs of build/ and build-armel/, configuring and building
# what is missing (test.sh has built both by then). ZX_SKIP_ARM=1 leaves out
# the ARM column on a local run, and with it the budgets; CI never does.
# See docs/performance.md.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/arm.sh"

host_build=$ZX_ROOT/build
arm_build=$ZX_ROOT/build-armel
counting_arm=yes
if [ -n "${ZX_SKIP_ARM:-}" ] && [ "${CI:-}" != true ]; then
    counting_arm=
fi

# The header of QEMU's plugin API, from the Debian source package of the
# installed qemu-user (no binary package ships it). apt fetches the source
# with lists, caches and sources of its own, so the machine's apt set-up is
# left as it is. Kept in the cache; prints the folder that holds qemu-plugin.h.
zx_qemu_plugin_include() {
    local version
    version=$(dpkg-query -W -f='${source:Version}' qemu-user)
    local dir="$ZX_CACHE/qemu-plugin-api-${version#*:}"
    if [ ! -f "$dir/qemu-plugin.h" ]; then
        echo "== fetching QEMU's plugin API header from Debian's qemu $version source package" >&2
        local work
        work=$(mktemp -d)
        mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
        zx_debian_sources | sed 's/^deb /deb-src /' >"$work/sources.list"
        local apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
                   -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User=root)
        apt-get "${apt[@]}" -qq update >&2
        (cd "$work/download" && apt-get "${apt[@]}" -qq source --download-only "qemu=$version" >&2)
        tar -xJf "$work"/download/qemu_*.orig.tar.xz --wildcards --no-anchored -O 'include/qemu/qemu-plugin.h' \
            >"$work/qemu-plugin.h"
        grep -q qemu_plugin_install "$work/qemu-plugin.h" ||
            { echo "frame_costs: no plugin API header in the qemu source" >&2; rm -rf "$work"; return 1; }
        mkdir -p "$dir"
        mv "$work/qemu-plugin.h" "$dir/qemu-plugin.h"
        rm -rf "$work"
    fi
    echo "$dir"
}

# The programs: frame_costs on both builds, the plugin on the host.
host_options=(-DZX_BENCH=ON)
if [ -n "$counting_arm" ]; then
    host_options+=(-DZX_QEMU_PLUGIN_INCLUDE="$(zx_qemu_plugin_include)")
fi
cmake -S "$ZX_ROOT" -B "$host_build" "${host_options[@]}" >&2
cmake --build "$host_build" -j "$(nproc)" --target frame_costs ${counting_arm:+qemu_count} >&2
if [ -n "$counting_arm" ]; then
    [ -f "$arm_build/CMakeCache.txt" ] || zx_armel_configure "$arm_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BENCH=ON
    cmake --build "$arm_build" -j "$(nproc)" --target frame_costs >&2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# x86-64: callgrind collects only between the marks, one profile per window.
echo "== counting x86-64 instructions under callgrind" >&2
(cd "$host_build/bench" &&
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg" ./frame_costs \
        >"$out/x86.lines" 2>"$out/valgrind.log") ||
    { cat "$out/valgrind.log" >&2; exit 1; }
for dump in $(cd "$out" && ls cg.* | sort -t. -k2 -n); do
    grep -m1 -E '^(summary|totals):' "$out/$dump" | awk '{ print $2 }'
done >"$out/x86.counts"

# ARM: the armel build under qemu-arm, the plugin writing one count per window.
if [ -n "$counting_arm" ]; then
    echo "== counting ARM instructions under qemu-arm" >&2
    (cd "$arm_build/bench" &&
        qemu-arm -L "$(zx_armel_sysroot)" -plugin "$host_build/bench/libqemu_count.so,out=$out/arm.counts" \
            ./frame_costs >"$out/arm.lines")
fi
[ -f "$out/arm.counts" ] || : >"$out/arm.counts"

# Every window must have its count, and both programs the same windows.
windows=$(wc -l <"$out/x86.lines")
if [ "$(wc -l <"$out/x86.counts")" -ne "$windows" ] ||
   { [ -n "$counting_arm" ] && { [ "$(wc -l <"$out/arm.counts")" -ne "$windows" ] ||
                              ! cmp -s <(cut -f1,2,4 "$out/x86.lines") <(cut -f1,2,4 "$out/arm.lines"); }; }; then
    echo "frame_costs: the count windows do not match up" >&2
    exit 1
fi

# The table: name, budget and the audio a window mixed come from the
# program's own lines; a music track's counts are given per second of it.
paste "$out/x86.lines" "$out/x86.counts" "$out/arm.counts" | awk -F'\t' -v armed="$counting_arm" '
    function commas(n,   s, r) { s = sprintf("%d", n); r = ""; while (length(s) > 3) { r = "," substr(s, length(s) - 2) r; s = substr(s, 1, length(s) - 3) } return s r }
    BEGIN { printf "%-22s %14s %14s %14s  %s\n", "frame", "ARM", "x86-64", "budget (ARM)", "";
            over = 0 }
    {
        name = $1; budget = $2; ms = $4; x86 = $5; arm = $6
        if (ms > 0) { name = name " (per s)"; x86 = int(x86 * 1000 / ms); arm = int(arm * 1000 / ms) }
        verdict = "-"
        if (armed) { verdict = (arm + 0 <= budget + 0) ? "within" : "OVER"; if (verdict == "OVER") over++ }
        printf "%-22s %14s %14s %14s  %s\n", name, armed ? commas(arm) : "-", commas(x86), commas(budget), verdict
    }
    END { if (!armed) print "no ARM build: the budgets were not checked"; exit over ? 1 : 0 }'
