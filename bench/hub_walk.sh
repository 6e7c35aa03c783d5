#!/usr/bin/env bash
# Whole runs that load a hub's configuration (5,000 links, 50,000 echo areas of 40 links) and
# walk every echo area and its links: through the C interface (fields by id, and by name)
# against the same walk through the C++ record. Prints the fastest and the median times and
# their ratios; the goal for the walk by id is at most 1.3 times the C++ walk. Builds nothing: give it a build
# directory configured with -DLANTERN_BENCHMARKS=ON (a Release build for figures that mean
# something).
#
#   bench/hub_walk.sh [BUILD_DIR]
#
# RUNS (default 21) sets the number of runs of each program.
set -euo pipefail

build=$(realpath "${1:-build-bench}")
runs=${RUNS:-21}
tmp=${TMPDIR:-/tmp}
file=$tmp/lantern-hub-bench-5000.cfg

# hub_load_bench writes the file when its benchmarks first ask for it.
if [ ! -s "$file" ]; then
    "$build/bench/hub_load_bench" --benchmark_filter='plainGetline/5000' >/dev/null
fi

# The elapsed time of one run of a command, in tenths of a millisecond.
elapsed() {
    local start end
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    end=${EPOCHREALTIME/./}
    echo $(((end - start) / 100))
}

# All three walks read the same.
expected=$("$build/bench/hub_walk_cpp" "$file")
for walk in "$build/bench/hub_walk_c $file" "$build/bench/hub_walk_c --by-name $file"; do
    # shellcheck disable=SC2086 # the words of the command
    if [ "$($walk)" != "$expected" ]; then
        echo "$walk read something else than hub_walk_cpp" >&2
        exit 1
    fi
done

# The three take turns, so that what else the machine does weighs on each alike.
for _ in $(seq "$runs"); do
    echo "cpp $(elapsed "$build/bench/hub_walk_cpp" "$file")"
    echo "id $(elapsed "$build/bench/hub_walk_c" "$file")"
    echo "name $(elapsed "$build/bench/hub_walk_c" --by-name "$file")"
done | awk -v runs="$runs" '
    { times[$1] = times[$1] " " $2 }
    function sorted(list, values,   n, i, j, t) {
        n = split(list, values, " ")
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; j--) {
                t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
            }
        return n
    }
    END {
        for (walk in times) {
            n = sorted(times[walk], v)
            fastest[walk] = v[1] / 10
            median[walk] = v[int((n + 1) / 2)] / 10
        }
        printf "%d runs each (fastest, median): C++ %.1f, %.1f ms; C by id %.1f, %.1f ms; C by name %.1f, %.1f ms\n", runs, fastest["cpp"], median["cpp"], fastest["id"], median["id"], fastest["name"], median["name"]
        printf "C by id: %.2f x C++ (fastest runs; goal: at most 1.3), %.2f x (medians)\n", fastest["id"] / fastest["cpp"], median["id"] / median["cpp"]
        printf "C by name: %.2f x C++ (fastest runs), %.2f x (medians)\n", fastest["name"] / fastest["cpp"], median["name"] / median["cpp"]
    }'
