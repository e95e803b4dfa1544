#!/usr/bin/env bash
# Builds the libFuzzer targets of the image archive, level file and high-score
# file loaders into build-fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each in turn for SECONDS, starting from
# the game's own data files in data/ (the normal build makes them).
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]      (20 seconds; archive level scores)
#
# Each target's corpus grows in build-fuzz/corpus/TARGET/ and is taken up
# again by the next run. An input that crashes a loader or breaks a property
# is written to build-fuzz/crashes/TARGET/ and the script fails; once the
# fault is fixed, copy the input into tests/fuzz/regressions/TARGET/, where the
# test suite replays it for good. Each run's log is build-fuzz/logs/TARGET.log.
source "$(dirname "$0")/setup.sh"

seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive level scores)

fuzz_dir="$ZX_ROOT/build-fuzz"
zx_build_targets "$fuzz_dir" "${targets[@]/#/fuzz_}" -- \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DZX_FUZZ=ON -DZX_TESTS=OFF

# The data files each target starts from.
seeds_of() {
    case $1 in
    archive) echo "$ZX_ROOT"/data/zentarix[1-5].lcb ;;
    level) echo "$ZX_ROOT/data/l1.dat" ;;
    scores) echo "$ZX_ROOT/data/hiscores.dat" ;;
    esac
}

# The largest input each target makes: the archive decoder's work grows with
# the pictures an input holds, so its inputs (and the seeds, which are cut to
# it) stay at 64 KiB; the other files are small anyway.
max_len_of() {
    case $1 in
    archive) echo 65536 ;;
    *) echo 4096 ;;
    esac
}

for target in "${targets[@]}"; do
    seeds="$fuzz_dir/seeds/$target"
    mkdir -p "$seeds" "$fuzz_dir/corpus/$target" "$fuzz_dir/crashes/$target" "$fuzz_dir/logs"
    cp $(seeds_of "$target") "$seeds/"
    kept=()
    [ -d "$ZX_ROOT/tests/fuzz/regressions/$target" ] && kept=("$ZX_ROOT/tests/fuzz/regressions/$target")
    echo "== fuzzing the $target loader for $seconds s" >&2
    if ! "$fuzz_dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -timeout=10 \
            -rss_limit_mb=2048 -malloc_limit_mb=256 \
            -print_final_stats=1 -artifact_prefix="$fuzz_dir/crashes/$target/" \
            "$fuzz_dir/corpus/$target" "$seeds" "${kept[@]}" >"$fuzz_dir/logs/$target.log" 2>&1; then
        tail -n 40 "$fuzz_dir/logs/$target.log" >&2
        echo "fuzz_$target found a fault: see $fuzz_dir/crashes/$target/" >&2
        exit 1
    fi
    grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units' "$fuzz_dir/logs/$target.log" >&2
done
