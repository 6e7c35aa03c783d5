#!/usr/bin/env bash
# Builds the Debian packages from a build configured for another prefix than /usr, checks them
# with lintian (no error, no warning), checks that an install to a prefix of its own and the
# packages name their own paths, then installs the packages, runs every tool and a C program
# built against liblantern-dev through pkg-config, and removes them again.
#
#     .ci/packages.sh BUILD_DIRECTORY JOBS
set -euo pipefail
build=$1
jobs=$2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

rm -f "$build"/*.deb
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/opt/lantern-ci -DBUILD_SHARED_LIBS=ON \
    -DLANTERN_WERROR=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB)
packages=("$build"/lantern_*.deb "$build"/liblantern[0-9]*.deb "$build"/liblantern-dev_*.deb)
for package in "${packages[@]}"; do
    dpkg-deb --info "$package"
done
lintian --fail-on error,warning --no-tag-display-limit "${packages[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each manual page names the schema where its installation holds it.
schema_named_in() {
    zcat "$1/share/man/man5/lantern.5.gz" | grep -F "$2/share/lantern/lanterncheck.schema.json" >/dev/null &&
        test -f "$1/share/lantern/lanterncheck.schema.json"
}
cmake --install "$build" --prefix "$work/prefix"
schema_named_in "$work/prefix" "$work/prefix"
for package in "${packages[@]}"; do
    dpkg-deb -x "$package" "$work/unpacked"
done
schema_named_in "$work/unpacked/usr" /usr
if find "$work/unpacked" -path '*/opt/*' -o -path '*/usr/local/*' | grep .; then
    echo "the packages hold files outside /usr" >&2
    exit 1
fi

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "not root: the packages are not installed"
    exit 0
fi
"${sudo_cmd[@]}" dpkg -i "${packages[@]}"
for tool in $(dpkg -L lantern | grep '^/usr/bin/'); do
    "$tool" --version
done
MANWIDTH=80 man lantern.5 | head -n 5
# shellcheck disable=SC2046 # the flags are words
cc -std=c99 -Wall -Wextra -Werror -pedantic -o "$work/areas_c" examples/consumer/areas.c \
    $(pkg-config --cflags --libs lantern)
LANTERN_DRIVE_C=$PWD/examples LANTERN='c:\config' "$work/areas_c"
"${sudo_cmd[@]}" dpkg -r liblantern-dev lantern "$(dpkg-deb -f "$build"/liblantern[0-9]*.deb Package)"
