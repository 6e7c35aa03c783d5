#!/usr/bin/env bash
# Times fe2lantern against its floor: cat of its input, then cp of the vrk_temp.cfg it wrote
# and sync of the copy (fe2lantern hands its output to the disk before it takes the name), on
# generated FastEcho files from a small node to the largest the format allows (65,535 nodes and
# 65,535 areas, every area linked to 40 nodes). Shows the peak memory of both.
#
#   bench/fe2lantern_bench.sh [FE2LANTERN] [WORK_DIR] [REFERENCE_FE2LANTERN]
#
# FE2LANTERN defaults to build/tools/fe2lantern/fe2lantern; WORK_DIR (default: a new directory
# under the current one) must lie on the disk to measure and is removed at the end. With a
# REFERENCE_FE2LANTERN (an earlier build), each output is also compared byte for byte with
# that program's. RUNS (default 5) sets the number of runs; SIZES (default "small medium large
# largest") chooses the files.
set -euo pipefail

fe2lantern=$(realpath "${1:-build/tools/fe2lantern/fe2lantern}")
work=${2:-$(mktemp -d ./fe2lantern-bench.XXXXXX)}
reference=${3:+$(realpath "$3")}
mkdir -p "$work"
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}
sizes=${SIZES:-small medium large largest}

# Writes a FastEcho 1.46 file of NODES nodes and AREAS echo areas to fastecho.cfg: node records
# just long enough for the area numbers used, every area linked to 40 nodes chosen at random.
make_config() {
    python3 - "$1" "$2" "$work/fastecho.cfg" <<'PYTHON'
import random, struct, sys
nodes, areas, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
random.seed(28)
node_size = 95 + (areas + 7) // 8
area_size = 194
akas = [(2, 5020, 1, 0), (2, 5020, 1, 1)]
packers = [b"ZIP", b"ARJ"]

header = bytearray(4644)
blocks = bytearray()
aka_data = b"".join(struct.pack("<4H", *a) + bytes(34) for a in akas)
blocks += struct.pack("<HI", 7, len(aka_data)) + aka_data
packer_data = b"".join(p.ljust(74, b"\0") for p in packers)
blocks += struct.pack("<HI", 4106, len(packer_data)) + packer_data
struct.pack_into("<H", header, 0, 6)
struct.pack_into("<HH", header, 6, nodes, areas)
def text(offset, width, value):
    header[offset:offset + len(value)] = value[:width]
text(12, 112, b"c:\\fido\\netmail")
text(124, 56, b"c:\\fido\\protin\\")
text(180, 560, b"c:\\fido\\out\\")
text(740, 1048, b"c:\\fido\\in\\")
text(2608, 622, b"c:\\fido\\tmpout\\")
header[3250] = len(akas)
text(3256, 496, b"Bench Sysop")
text(3752, 878, b"c:\\fido\\tmpin\\")
struct.pack_into("<HHH", header, 4630, area_size, 104, 0)
struct.pack_into("<HI", header, 4638, node_size, len(blocks))

records = [bytearray(node_size) for _ in range(nodes)]
for i, record in enumerate(records):
    struct.pack_into("<4H", record, 0, 2, 5020 + i // 1000, i % 1000 + 1, 0 if i % 7 else 1)
    record[16] = i % 2
    record[18] = i % 30
    record[21] = i % 3
    record[22] = (i % 2) << 1
    record[27:27 + 8] = b"pass%04d" % (i % 10000)
    record[45:47] = struct.pack("<H", 100 + i % 200)
    name = b"Node %d" % i
    record[59:59 + len(name)] = name
links = min(40, nodes)
for area in range(areas):
    bit = 0x80 >> area % 8
    for node in random.sample(range(nodes), links):
        records[node][95 + area // 8] |= bit

with open(path, "wb") as out:
    out.write(header)
    out.write(blocks)
    for record in records:
        out.write(record)
    for area in range(areas):
        record = bytearray(area_size)
        name = b"BENCH.AREA.%05d" % area
        record[0:len(name)] = name
        struct.pack_into("<HHH", record, 54, area, area % 50, area % 70)
        record[60] = area % 2
        record[61] = area % 30
        record[62] = (1, 2, 3, 7)[area % 4]
        record[64] = 0x22 if area % 5 == 0 else 0
        record[65] = 0x05 if area % 6 == 0 else 0
        struct.pack_into("<hhh", record, 76, area % 90, area % 1000, 0)
        msgpath = b"c:\\fido\\msg\\area%05d" % area
        record[82:82 + len(msgpath)] = msgpath
        out.write(record)
PYTHON
}

# Runs the command under /usr/bin/time in run/; prints its wall time in tenths of a millisecond
# and its peak memory in kilobytes.
measure() {
    local start end
    start=${EPOCHREALTIME/./}
    (cd "$work/run" && /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>&1)
    end=${EPOCHREALTIME/./}
    echo "$(((end - start) / 100)) $(cat "$work/time.txt")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

bench_size() {
    local label=$1 nodes=$2 areas=$3
    make_config "$nodes" "$areas"
    mkdir -p "$work/run"
    rm -f "$work/run/"*
    local input=$work/fastecho.cfg
    local runs_t=() floors_t=() cats_t=() t floor_kb run_kb
    for _ in $(seq "$runs"); do
        read -r t run_kb < <(measure "$fe2lantern" "$input")
        runs_t+=("$t")
        # shellcheck disable=SC2016 # the inner shell expands its own arguments
        read -r t _ < <(measure sh -c 'cat "$1" >/dev/null' sh "$input")
        cats_t+=("$t")
        # shellcheck disable=SC2016
        read -r t floor_kb < <(measure sh -c 'cat "$1" >/dev/null && cp vrk_temp.cfg copy.cfg && sync copy.cfg' sh "$input")
        floors_t+=("$t")
        rm -f "$work/run/copy.cfg"
    done
    local same=""
    if [ -n "$reference" ]; then
        mv "$work/run/vrk_temp.cfg" "$work/converted.cfg"
        (cd "$work/run" && "$reference" "$input" >/dev/null 2>&1)
        if cmp -s "$work/converted.cfg" "$work/run/vrk_temp.cfg"; then
            same="; output identical to the reference's"
        else
            same="; OUTPUT DIFFERS from the reference's"
        fi
    fi
    local output
    output=$(stat -c %s "$work/run/vrk_temp.cfg")
    awk -v label="$label" -v nodes="$nodes" -v areas="$areas" -v in_size="$(stat -c %s "$input")" \
        -v out_size="$output" -v r="$(printf '%s\n' "${runs_t[@]}" | median)" \
        -v c="$(printf '%s\n' "${cats_t[@]}" | median)" \
        -v f="$(printf '%s\n' "${floors_t[@]}" | median)" -v rkb="$run_kb" -v fkb="$floor_kb" \
        -v same="$same" 'BEGIN {
            printf "%-7s %5d nodes, %5d areas, %6.1f MB in, %5.1f MB out: fe2lantern %8.1f ms,", label, nodes, areas, in_size / 1e6, out_size / 1e6, r / 10
            printf " cat %6.1f ms, cat+cp+sync %7.1f ms: %.2f x cat+cp+sync (%.1f x cat);", c / 10, f / 10, r / f, r / c
            printf " peak memory %d KB (floor %d KB)%s\n", rkb, fkb, same
        }'
}

echo "fe2lantern: $fe2lantern; disk: $work; median of $runs runs"
for size in $sizes; do
    case $size in
        small) bench_size small 1000 4000 ;;
        medium) bench_size medium 5000 20000 ;;
        large) bench_size large 20000 40000 ;;
        largest) bench_size largest 65535 65535 ;;
        *) echo "unknown size $size" >&2; exit 2 ;;
    esac
done
