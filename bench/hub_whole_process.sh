#!/usr/bin/env bash
# Whole-process figures for a hub's configuration: lanterncheck FILE against tokenise_pass FILE
# (std::getline and a split into words, the floor), elapsed time and peak memory of each, on
# the files of hub_load_bench (5,000 and 500 links, 50,000 echo areas of 40 links). Builds
# nothing: give it a build directory configured with -DLANTERN_BENCHMARKS=ON (a Release build
# for figures that mean something).
#
#   bench/hub_whole_process.sh [BUILD_DIR]
#
# RUNS (default 11) sets the number of runs of each program; the median is shown.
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
# faults of one run under /usr/bin/time (whose own start costs both programs the same).
measure() {
    local start end
    start=${EPOCHREALTIME/./}
    /usr/bin/time -f '%M %R' -o "$work/time.txt" "$@" >/dev/null
    end=${EPOCHREALTIME/./}
    echo "$(((end - start) / 100)) $(cat "$work/time.txt")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Prints "ms KB faults" for the median run of a command.
bench_program() {
    local tenths=() kbs=() faults=() t kb f
    for _ in $(seq "$runs"); do
        read -r t kb f < <(measure "$@")
        tenths+=("$t")
        kbs+=("$kb")
        faults+=("$f")
    done
    echo "$(printf '%s\n' "${tenths[@]}" | median) $(printf '%s\n' "${kbs[@]}" | median)" \
        "$(printf '%s\n' "${faults[@]}" | median)"
}

echo "lanterncheck: $lanterncheck; median of $runs runs of each"
for links in 5000 500; do
    file=$tmp/lantern-hub-bench-$links.cfg
    size=$(stat -c %s "$file")
    read -r lt lkb lf < <(bench_program "$lanterncheck" "$file")
    read -r tt tkb tf < <(bench_program "$tokenise" "$file")
    awk -v links="$links" -v size="$size" -v lt="$lt" -v lkb="$lkb" -v lf="$lf" \
        -v tt="$tt" -v tkb="$tkb" -v tf="$tf" 'BEGIN {
            printf "%5d links, %.1f MB: lanterncheck %.1f ms, %d KB, %d faults;", links, size / 1e6, lt / 10, lkb, lf
            printf " tokenise_pass %.1f ms, %d KB, %d faults;", tt / 10, tkb, tf
            printf " time %.2f x, memory %.2f x the file\n", lt / tt, lkb * 1024 / size
        }'
done
