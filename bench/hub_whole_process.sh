#!/usr/bin/env bash
# Whole-process figures for a hub's configuration: lanterncheck FILE against tokenise_pass FILE
# (std::getline and a split into words, the floor), elapsed time and peak memory of each, on
# the files of hub_load_bench (5,000 and 500 links, 50,000 echo areas of 40 links) and on
# the first 3 MB of the second. Builds
# nothing: give it a build directory configured with -DLANTERN_BENCHMARKS=ON (a Release build
# for figures that mean something).
#
#   bench/hub_whole_process.sh [BUILD_DIR]
#
# RUNS (default 11) sets the number of runs of each program, taken in turns; medians are shown,
# and the time ratio is the median of the ratios of the pairs.
set -euo pipefail

build=$(realpath "${1:-build-bench}")
runs=${RUNS:-11}
lanterncheck=$build/tools/lanterncheck/lanterncheck
tokenise=$build/bench/tokenise_pass
tmp=${TMPDIR:-/tmp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# hub_load_bench writes its files when its benchmarks first ask for them.
if [ ! -s "$tmp/lantern-hub-bench-5000.cfg" ] || [ ! -s "$tmp/lantern-hub-bench-500.cfg" ]; then
    "$build/bench/hub_load_bench" --benchmark_filter='plainGetline' >/dev/null
fi

# Prints the elapsed time in tenths of a millisecond, the peak memory in KB and the minor page
# faults of one run under /usr/bin/time (whose own start costs both programs the same). What
# the programs print is not measured: lanterncheck warns, for one, that the files are readable.
measure() {
    local start end
    start=${EPOCHREALTIME/./}
    /usr/bin/time -f '%M %R' -o "$work/time.txt" "$@" >/dev/null 2>&1
    end=${EPOCHREALTIME/./}
    echo "$(((end - start) / 100)) $(cat "$work/time.txt")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Prints "lanterncheck-ms KB faults tokenise-ms KB faults ratio" for the median of runs of the
# two programs on a file, run in turns so that both see the same load of the machine; the
# ratio is the median of the ratios of the pairs of runs.
bench_pair() {
    local file=$1 lts=() lkbs=() lfs=() tts=() tkbs=() tfs=() ratios=() t kb f t2 kb2 f2
    for _ in $(seq "$runs"); do
        read -r t kb f < <(measure "$lanterncheck" "$file")
        read -r t2 kb2 f2 < <(measure "$tokenise" "$file")
        lts+=("$t") lkbs+=("$kb") lfs+=("$f") tts+=("$t2") tkbs+=("$kb2") tfs+=("$f2")
        ratios+=("$(awk -v a="$t" -v b="$t2" 'BEGIN { printf "%.4f", a / b }')")
    done
    local column
    for column in lts lkbs lfs tts tkbs tfs ratios; do
        local -n values=$column
        printf '%s ' "$(printf '%s\n' "${values[@]}" | median)"
    done
    echo
}

# A small hub: the first 3 MB of the 500-link file, ending with a whole line.
small=$work/small-hub.cfg
head -c 3000000 "$tmp/lantern-hub-bench-500.cfg" | head -n -1 >"$small"

echo "lanterncheck: $lanterncheck; median of $runs pairs of runs"
for file in "$tmp/lantern-hub-bench-5000.cfg" "$tmp/lantern-hub-bench-500.cfg" "$small"; do
    links=$(grep -c '^link ' "$file")
    size=$(stat -c %s "$file")
    read -r lt lkb lf tt tkb tf ratio < <(bench_pair "$file")
    awk -v links="$links" -v size="$size" -v lt="$lt" -v lkb="$lkb" -v lf="$lf" \
        -v tt="$tt" -v tkb="$tkb" -v tf="$tf" -v ratio="$ratio" 'BEGIN {
            printf "%5d links, %.1f MB: lanterncheck %.1f ms, %d KB, %d faults;", links, size / 1e6, lt / 10, lkb, lf
            printf " tokenise_pass %.1f ms, %d KB, %d faults;", tt / 10, tkb, tf
            printf " time %.2f x, memory %.2f x the file, %.2f MB above it\n", ratio, lkb * 1024 / size, (lkb * 1024 - size) / 1e6
        }'
done
