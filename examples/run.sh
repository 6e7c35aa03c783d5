#!/bin/sh
# Runs lanterncheck, lantern2squish and lantern2golded of a build directory on the example node
# in this folder, writes their output into BUILD/example-output/ and shows what they wrote.
#
#     examples/run.sh BUILD
#
# The example's paths are DOS paths on drive c:, which is mapped to this folder.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIRECTORY" >&2
    exit 2
fi
examples=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
output="$build/example-output"

for tool in lanterncheck lantern2squish lantern2golded; do
    if [ ! -x "$build/tools/$tool/$tool" ]; then
        echo "$0: $build/tools/$tool/$tool is missing; build the suite first" >&2
        exit 2
    fi
done

export LANTERN_DRIVE_C="$examples"
export LANTERN='c:\config'
mkdir -p "$output"

# Shows a command, then runs it. (printf, because echo may read the backslashes.)
run() {
    printf '$ %s\n' "$*"
    "$@"
    echo
}

printf 'LANTERN_DRIVE_C=%s LANTERN=%s\n\n' "$LANTERN_DRIVE_C" "$LANTERN"
run "$build/tools/lanterncheck/lanterncheck"
run "$build/tools/lantern2squish/lantern2squish" -t "$output/squish.cfg" 'c:\defaults\squish.cfg'
run "$build/tools/lantern2golded/lantern2golded" "$output/golded.cfg" 'c:\defaults\golded.cfg'

for written in squish.cfg golded.cfg; do
    printf '==> %s <==\n' "$output/$written"
    cat "$output/$written"
    echo
done
