#!/usr/bin/env bash
# Kills histsweep with SIGKILL after a random delay, runs it again, and checks that the second
# run left the purged history whole: the index lists exactly the entries of the data file, every
# entry young enough is there once and in order, nothing else is, no temporary file and no lock
# file remain. Prints how the second runs recovered.
#
#   bench/histsweep_crash.sh [HISTSWEEP] [RUNS] [WORK_DIR]
#
# HISTSWEEP defaults to build/tools/histsweep/histsweep, RUNS to 300; WORK_DIR (default: a new
# directory under the current one) is removed at the end.
set -euo pipefail

histsweep=$(realpath "${1:-build/tools/histsweep/histsweep}")
runs=${2:-300}
work=${3:-$(mktemp -d ./histsweep-crash.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/dupes" "$work/msg"
cat >"$work/config" <<CONFIG
address 2:5020/1
msgbasedir $work/msg
dupehistorydir $work/dupes
lockfile $work/lantern.lck
echoarea crash.area c:\\msg\\crash -dupeCheck move
CONFIG

# 300 entries of 1 to 64 KB, every third one too old; pristine.dup, pristine.index and the
# expected purged pair expected.dup, expected.index.
python3 - "$work" <<'PYTHON'
import os, random, struct, sys, time
work = sys.argv[1]
now = int(time.time())
random.seed(15)
entries = []
for i in range(300):
    age = 30 if i % 3 == 0 else 1
    entries.append((now - age * 86400, os.urandom(random.randint(1024, 64 * 1024))))
def write(name, chosen):
    with open(f"{work}/{name}.dup", "wb") as data, open(f"{work}/{name}.index", "wb") as index:
        data.write(struct.pack("<HBBII", 12, 0, 2, 12, len(chosen)))
        position = 12
        for stamp, body in chosen:
            index.write(struct.pack("<I", position))
            entry = struct.pack("<IB3xI", 1, 4, stamp) + body
            data.write(entry)
            position += len(entry)
write("pristine", entries)
write("expected", [e for e in entries if e[0] > now - 7 * 86400])
PYTHON

# One run takes about this long without a kill; the delays spread over it.
start=$(date +%s%N)
cp "$work/pristine.dup" "$work/dupes/crash.area.dup"
cp "$work/pristine.index" "$work/dupes/crash.area.dup.index"
LANTERN="$work/config" "$histsweep" >/dev/null
span_us=$((($(date +%s%N) - start) / 1000))

killed=0 finished=0 rolled_back=0 completed=0 nothing=0 failures=0
for run in $(seq "$runs"); do
    rm -f "$work"/dupes/* "$work/lantern.lck"
    cp "$work/pristine.dup" "$work/dupes/crash.area.dup"
    cp "$work/pristine.index" "$work/dupes/crash.area.dup.index"
    LANTERN="$work/config" "$histsweep" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v span="$span_us" -v r="$RANDOM" 'BEGIN { printf "%.6f", span * 0.8 * r / 32768 / 1e6 }')"
    if kill -KILL "$pid" 2>/dev/null; then
        killed=$((killed + 1))
    else
        finished=$((finished + 1))
    fi
    wait "$pid" 2>/dev/null || true
    if ! err=$(LANTERN="$work/config" "$histsweep" 2>&1 >/dev/null); then
        echo "run $run: the second run failed: $err" >&2
        failures=$((failures + 1))
        continue
    fi
    case "$err" in
        *"rolled back an interrupted purge"*) rolled_back=$((rolled_back + 1)) ;;
        *"completed an interrupted purge"*) completed=$((completed + 1)) ;;
        *) nothing=$((nothing + 1)) ;;
    esac
    left=$(ls "$work/dupes" | tr '\n' ' ')
    [ ! -e "$work/lantern.lck" ] || left+="lantern.lck "
    if ! cmp -s "$work/dupes/crash.area.dup" "$work/expected.dup" ||
        ! cmp -s "$work/dupes/crash.area.dup.index" "$work/expected.index" ||
        [ "$left" != "crash.area.dup crash.area.dup.index " ]; then
        echo "run $run: the history is not the purged one (files: $left)" >&2
        failures=$((failures + 1))
    fi
done

echo "$runs runs over ${span_us} us: $killed killed, $finished finished before the kill;" \
    "second runs: $rolled_back rolled back, $completed completed, $nothing nothing to recover;" \
    "$failures failures"
[ "$failures" -eq 0 ]
