#!/usr/bin/env bash
# Times histsweep against cp of the same data file followed by sync of the copy (histsweep hands
# its new files to the disk before it commits them), on the same disk, and shows the peak memory
# of both, for data files of 2 GB, 200 MB and 20 MB, half of whose entries are old enough to be
# dropped: entries of about 100 KB, and entries of about 500 bytes (as a duplicate check writes
# them, one per few messages tossed).
#
#   bench/histsweep_bench.sh [HISTSWEEP] [WORK_DIR]
#
# HISTSWEEP defaults to build/tools/histsweep/histsweep; WORK_DIR (default: a new directory
# under the current one) must lie on the disk to measure and is removed at the end. RUNS
# (default 5) sets the number of runs; SIZES (default "2000:102400 200:102400 20:102400
# 2000:500 200:500") the data files, as megabytes:bytes per entry.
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

# Writes ENTRIES entries of ENTRY_BYTES bytes to pristine.dup and pristine.index; every second
# one is 30 days old, the others a day old.
make_base() {
    python3 - "$1" "$2" "$work" <<'PYTHON'
import os, struct, sys, time
entries, entry_bytes, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
now = int(time.time())
bodies = [os.urandom(entry_bytes - 12) for _ in range(16)]
with open(f"{work}/pristine.dup", "wb") as data, open(f"{work}/pristine.index", "wb") as index:
    data.write(struct.pack("<HBBII", 12, 0, 2, 12, entries))
    position = 12
    offsets = []
    chunk = []
    for i in range(entries):
        stamp = now - (30 if i % 2 else 1) * 86400
        offsets.append(position)
        chunk.append(struct.pack("<IB3xI", 1, 4, stamp) + bodies[i % 16])
        position += entry_bytes
        if len(chunk) == 4096:
            data.write(b"".join(chunk))
            chunk = []
    data.write(b"".join(chunk))
    index.write(struct.pack(f"<{len(offsets)}I", *offsets))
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
    local megabytes=$1 entry_bytes=$2 size
    local entries=$((megabytes * 1000000 / entry_bytes))
    make_base "$entries" "$entry_bytes"
    size=$(stat -c %s "$work/pristine.dup")
    local sweeps=() copies=() deletes=() sweep_kb copy_kb ms
    for _ in $(seq "$runs"); do
        restore_base
        read -r ms sweep_kb < <(LANTERN="$work/config" measure "$histsweep")
        sweeps+=("$ms")
        if [ "$(stat -c %s "$work/dupes/bench.area.dup")" -ge "$size" ]; then
            echo "histsweep did not purge" >&2
            exit 1
        fi
        # shellcheck disable=SC2016 # the inner shell expands its own arguments
        read -r ms copy_kb < <(measure sh -c 'cp "$1" "$2" && sync "$2"' sh "$work/pristine.dup" "$work/copy.dup")
        copies+=("$ms")
        sync
        read -r ms _ < <(measure rm "$work/copy.dup")
        deletes+=("$ms")
    done
    local sweep copy delete
    sweep=$(printf '%s\n' "${sweeps[@]}" | median)
    copy=$(printf '%s\n' "${copies[@]}" | median)
    delete=$(printf '%s\n' "${deletes[@]}" | median)
    awk -v mb="$((size / 1000000))" -v n="$entries" -v s="$sweep" -v c="$copy" -v d="$delete" \
        -v skb="$sweep_kb" -v ckb="$copy_kb" 'BEGIN {
            printf "%4d MB, %7d entries: histsweep %4d ms, cp+sync %4d ms: %.2f x cp+sync", mb, n, s, c, s / (c ? c : 1)
            printf " (deleting a file of this size: %d ms); peak memory: histsweep %d KB, cp+sync %d KB\n", d, skb, ckb
        }'
}

echo "histsweep: $histsweep; disk: $work; median of $runs runs"
for size in ${SIZES:-2000:102400 200:102400 20:102400 2000:500 200:500}; do
    bench_size "${size%%:*}" "${size##*:}"
done
