#!/usr/bin/env bash
# Installs the build into a fresh prefix, builds the example program against the installed
# package (not the build tree) and lets it open, change and save an RTF document.
set -euo pipefail
build="$1"
source="$2"
flags="${3:-}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source/examples/embed-editor" -B "$prefix/example" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$prefix/example" >/dev/null
# The package's pkg-config file names the library and its headers.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$(find "$prefix" -name pkgconfig -type d | tr '\n' ':')" \
    pkg-config --libs --cflags tovraquillex | grep -q -- "-ltovraquillex" ||
    { echo "pkg-config does not know tovraquillex"; exit 1; }
printf '{\\rtf1\\ansi Opened {\\i here}.\\par}' >"$prefix/in.rtf"
LD_LIBRARY_PATH="$(dirname "$(find "$prefix" -name 'libtovraquillex.so' | head -1)")" \
    QT_QPA_PLATFORM=offscreen "$prefix/example/embed-editor" "$prefix/in.rtf" "$prefix/out.rtf"
grep -q "Opened" "$prefix/out.rtf" && grep -q "Saved by a Qt program" "$prefix/out.rtf" ||
    { echo "the example did not save the document"; exit 1; }
