#!/usr/bin/env bash
# Times histsweep against cp of the same data file followed by sync of the copy (histsweep hands
# its new files to the disk before it commits them), on the same disk, and shows the peak memory
# of both, for a data file of 200 MB and one of 20 MB (entries of about 100 KB, half of them
# old enough to be dropped).
#
#   bench/histsweep_bench.sh [HISTSWEEP] [WORK_DIR]
#
# HISTSWEEP defaults to build/tools/histsweep/histsweep; WORK_DIR (default: a new directory
# under the current one) must lie on the disk to measure and is removed at the end.
set -euo pipefail

histsweep=$(realpath "${1:-build/tools/histsweep/histsweep}")
work=${2:-$(mktemp -d ./histsweep-bench.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}

mkdir -p "$work/dupes" "$work/msg"
cat >"$work/config" <<CONFIG
address 2:5020/1
msgbasedir $work/msg
dupehistorydir $work/dupes
echoarea bench.area c:\\msg\\bench -dupeCheck move
CONFIG

# Writes ENTRIES entries of about 100 KB to pristine.dup and pristine.index; every second one
# is 30 days old, the others a day old.
make_base() {
    python3 - "$1" "$work" <<'PYTHON'
import os, struct, sys, time
entries, work = int(sys.argv[1]), sys.argv[2]
now = int(time.time())
body = os.urandom(100 * 1024 - 12)
with open(f"{work}/pristine.dup", "wb") as data, open(f"{work}/pristine.index", "wb") as index:
    data.write(struct.pack("<HBBII", 12, 0, 2, 12, entries))
    position = 12
    for i in range(entries):
        stamp = now - (30 if i % 2 else 1) * 86400
        index.write(struct.pack("<I", position))
        entry = struct.pack("<IB3xI", 1, 4, stamp) + body
        data.write(entry)
        position += len(entry)
PYTHON
}

# Runs the command under /usr/bin/time -v; prints its wall time in milliseconds and its peak
# memory in kilobytes.
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")"
}

restore_base() {
    rm -f "$work"/dupes/* "$work/copy.dup"
    cp "$work/pristine.dup" "$work/dupes/bench.area.dup"
    cp "$work/pristine.index" "$work/dupes/bench.area.dup.index"
    sync
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

bench_size() {
    local entries=$1 size
    make_base "$entries"
    size=$(stat -c %s "$work/pristine.dup")
    local sweeps=() copies=() deletes=() sweep_kb copy_kb ms kb
    for _ in $(seq "$runs"); do
        restore_base
        read -r ms sweep_kb < <(LANTERN="$work/config" measure "$histsweep")
        sweeps+=("$ms")
        if [ "$(stat -c %s "$work/dupes/bench.area.dup")" -ge "$size" ]; then
            echo "histsweep did not purge" >&2
            exit 1
        fi
        read -r ms copy_kb < <(measure sh -c 'cp "$1" "$2" && sync "$2"' sh "$work/pristine.dup" "$work/copy.dup")
        copies+=("$ms")
        sync
        read -r ms kb < <(measure rm "$work/copy.dup")
        deletes+=("$ms")
    done
    local sweep copy delete
    sweep=$(printf '%s\n' "${sweeps[@]}" | median)
    copy=$(printf '%s\n' "${copies[@]}" | median)
    delete=$(printf '%s\n' "${deletes[@]}" | median)
    awk -v mb="$((size / 1000000))" -v n="$entries" -v s="$sweep" -v c="$copy" -v d="$delete" \
        -v skb="$sweep_kb" -v ckb="$copy_kb" 'BEGIN {
            printf "%4d MB, %5d entries: histsweep %4d ms, cp+sync %4d ms: %.2f x cp+sync", mb, n, s, c, s / (c ? c : 1)
            printf " (deleting a file of this size: %d ms); peak memory: histsweep %d KB, cp+sync %d KB\n", d, skb, ckb
        }'
}

echo "histsweep: $histsweep; disk: $work; median of $runs runs"
bench_size 2000
bench_size 200
