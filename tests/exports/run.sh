#!/bin/sh
# Builds uses_every_declaration.cpp against the shared lantern installed in PREFIX and runs it,
# after checking that it names every function that the installed headers declare.
#
#     tests/exports/run.sh PREFIX BUILD_DIRECTORY
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 PREFIX BUILD_DIRECTORY" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
build=$2
mkdir -p "$build"
program=$here/uses_every_declaration.cpp

# The functions of the headers: the C interface's lantern_NAME(, and NAME( after LANTERN_EXPORT
# or in the exported class.
missing=0
names=$(
    {
        grep -ho 'lantern_[a-z_]*(' "$prefix/include/lantern/lantern.h"
        grep -rhoE 'LANTERN_EXPORT [^(]*[ *&]([A-Za-z_]+)\(' "$prefix/include/lantern" |
            sed -E 's/.*[ *&]([A-Za-z_]+)\($/\1(/'
        sed -n '/class LANTERN_EXPORT ConfigLookups/,/^};/p' \
            "$prefix/include/lantern/config/lookups.h" | grep -oE '[A-Za-z]+\(' 
    } | sort -u
)
for name in $names; do
    if ! grep -q "[^A-Za-z_]${name%(}[^A-Za-z_]" "$program"; then
        echo "uses_every_declaration.cpp does not use ${name%(}" >&2
        missing=1
    fi
done
[ "$missing" -eq 0 ]

pc=$(find "$prefix" -name lantern.pc)
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
library=$(dirname "$(find "$prefix" -name 'liblantern.so' | head -n 1)")
# shellcheck disable=SC2046 # the flags are words
c++ -std=c++20 -Wall -Wextra -Werror -o "$build/uses_every_declaration" "$program" \
    $(pkg-config --cflags --libs lantern) -Wl,-rpath,"$library"
"$build/uses_every_declaration"
