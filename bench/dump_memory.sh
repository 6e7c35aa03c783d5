#!/usr/bin/env bash
# Peak memory of lanterncheck --json against that of the load alone (lanterncheck FILE, whose
# summary costs nothing), on generated hub configurations: 500 links and AREAS echo areas of 40
# links each (default 50,000 and 200,000). The dump should cost at most 16 MB above the load,
# whatever the size of its document. Builds nothing: give it a build directory (a Release build
# for figures that mean something), or a lanterncheck binary in LANTERNCHECK.
#
#   bench/dump_memory.sh [BUILD_DIR]
#
# RUNS (default 3) sets the number of runs of each; the median peak is shown.
set -euo pipefail

build=$(realpath "${1:-build-bench}")
lanterncheck=${LANTERNCHECK:-$build/tools/lanterncheck/lanterncheck}
runs=${RUNS:-3}
read -r -a area_counts <<<"${AREAS:-50000 200000}"
tmp=${TMPDIR:-/tmp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hub of hub_load_bench's shape, written once for each number of areas.
write_hub() {
    local areas=$1 file=$2
    [ -s "$file" ] && return
    awk -v areas="$areas" -v links=500 'function address(l) {
            return "2:" (5000 + int(l / 100)) "/" (100 + l % 100)
        }
        BEGIN {
            print "msgbasedir passthrough\naddress 2:5020/0\naddress 2:5020/1"
            for (l = 0; l < links; ++l) {
                printf "link Hub Node %d\naka %s@fidonet\nouraka 2:5020/0\npassword pw%d\n", l, address(l), l
                printf "level %d\narcmailsize 500\n%s\noptgrp AB\nlinkgrp A\n\n", l % 200, (l % 3 == 0 ? "export off" : "import on")
            }
            for (a = 0; a < areas; ++a) {
                line = sprintf("EchoArea Fido.Hub.Area%06d c:\\msg\\area%06d -b Squish -dupeCheck move -g %c", a, a, 65 + a % 3)
                for (k = 0; k < 40; ++k) {
                    line = line " " address((a * 37 + k * 101) % links) (k % 10 == 9 ? " -r" : "")
                }
                print line " -d \"Area number " a " of the hub\""
            }
        }' >"$file.part"
    mv "$file.part" "$file"
}

# The median peak memory in KB of runs of a command, its output thrown away.
peak_kb() {
    local kbs=()
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null
        kbs+=("$(cat "$work/time.txt")")
    done
    printf '%s\n' "${kbs[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "lanterncheck: $lanterncheck; median of $runs runs"
for areas in "${area_counts[@]}"; do
    file=$tmp/lantern-dump-bench-$areas.cfg
    write_hub "$areas" "$file"
    size=$(stat -c %s "$file")
    document=$("$lanterncheck" --json "$file" | wc -c)
    load=$(peak_kb "$lanterncheck" "$file")
    dump=$(peak_kb "$lanterncheck" --json "$file")
    awk -v areas="$areas" -v size="$size" -v document="$document" -v load="$load" -v dump="$dump" 'BEGIN {
        over = (dump - load) / 1024
        printf "%6d areas, %.1f MB file, %.1f MB document: load %d KB, dump %d KB,", areas, size / 1e6, document / 1e6, load, dump
        printf " dump - load %.1f MB (%s 16 MB)\n", over, over <= 16 ? "within" : "above"
    }'
done
