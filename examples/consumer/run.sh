#!/bin/sh
# Builds the two examples against lantern installed in PREFIX, the C++ one with CMake's
# find_package and the C one with pkg-config, runs both on the example node in examples/ and
# checks that they print the same.
#
#     examples/consumer/run.sh PREFIX BUILD_DIRECTORY
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 PREFIX BUILD_DIRECTORY" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
build=$2
mkdir -p "$build"

cmake -S "$here" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

pc=$(find "$prefix" -name lantern.pc)
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
# shellcheck disable=SC2046 # the flags are words
cc -std=c99 -Wall -Wextra -Werror -pedantic -o "$build/areas_c" "$here/areas.c" \
    $(pkg-config --cflags --libs lantern)

# The library of a shared install is found beside the headers' prefix.
LD_LIBRARY_PATH=$(dirname "$(find "$prefix" -name 'liblantern.*' | head -n 1)")
export LD_LIBRARY_PATH
export LANTERN_DRIVE_C="$here/.."
export LANTERN='c:\config'
"$build/areas" >"$build/areas.out"
"$build/areas_c" >"$build/areas_c.out"
cat "$build/areas.out"
cmp "$build/areas.out" "$build/areas_c.out"
