#!/usr/bin/env bash
# fuzz/run.sh TARGET_DIR SECONDS: replays every fuzz target's regressions, then runs it for
# SECONDS on a copy of its seed corpus. TARGET_DIR holds the built targets (build-*/fuzz).
# Inputs that crash, hang or run out of memory are kept in TARGET_DIR/findings/<target>/;
# the script fails when there is any. What the code under test prints is dropped; the
# sanitizers' reports are not.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 TARGET_DIR SECONDS" >&2
    exit 2
fi
target_dir=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=(config_fuzz edit_fuzz address_fuzz fastecho_fuzz histsweep_fuzz)
common_options=(-timeout=10 -rss_limit_mb=2048 -close_fd_mask=3)

failed=()
for target in "${targets[@]}"; do
    binary=$target_dir/$target
    if [ ! -x "$binary" ]; then
        echo "== $target: not built"
        failed+=("$target (not built)")
        continue
    fi
    findings=$target_dir/findings/$target
    corpus=$target_dir/corpus/$target
    rm -rf "$findings" "$corpus"
    mkdir -p "$findings" "$corpus"
    cp -R "$source_dir/corpus/$target/." "$corpus/"
    # The seeds that the build writes from the code (config_fuzz's every_statement).
    [ ! -d "$target_dir/seeds/$target" ] || cp -R "$target_dir/seeds/$target/." "$corpus/"
    log=$findings/log

    regressions=$source_dir/regressions/$target
    if [ -d "$regressions" ]; then
        echo "== $target: regressions"
        if ! "$binary" -runs=0 "${common_options[@]}" -artifact_prefix="$findings/" \
            "$regressions" >"$log" 2>&1; then
            tail -n 40 "$log"
            failed+=("$target (regressions)")
            continue
        fi
    fi

    dictionary=()
    # The build writes the dictionaries (config_fuzz.dict from the keyword table).
    [ ! -f "$target_dir/$target.dict" ] || dictionary=(-dict="$target_dir/$target.dict")

    echo "== $target: $seconds seconds"
    status=0
    "$binary" -max_total_time="$seconds" "${common_options[@]}" "${dictionary[@]}" \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
    grep -a -E '^(Done|stat::number_of_executed_units)' "$log" || true
    artifacts=$(find "$findings" -type f ! -name log)
    if [ "$status" -ne 0 ] || [ -n "$artifacts" ]; then
        tail -n 40 "$log"
        echo "$target: finding(s) kept in $findings:"
        echo "$artifacts"
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed for: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing found nothing"
