#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the programs and the desktop files are
# where the freedesktop conventions name them, and that the desktop entry and the AppStream
# metadata validate (with the validators, when they are installed).
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in bin/quillex bin/quillex-convert \
    share/applications/org.tovra.Quillex.desktop \
    share/metainfo/org.tovra.Quillex.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.tovra.Quillex.svg \
    share/icons/hicolor/48x48/apps/org.tovra.Quillex.png \
    share/icons/hicolor/256x256/apps/org.tovra.Quillex.png \
    share/man/man1/quillex.1.gz share/man/man1/quillex-convert.1.gz \
    share/thumbnailers/org.tovra.Quillex.thumbnailer; do
    if [[ ! -e "$prefix/$f" ]]; then
        echo "missing after install: $f"
        status=1
    fi
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.tovra.Quillex.desktop" || status=1
else
    echo "desktop-file-validate is not installed: the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.tovra.Quillex.metainfo.xml" ||
        status=1
else
    echo "appstreamcli is not installed: the metadata was not validated"
fi
# With the prefix's files as the desktop's, the entry can be made the default for RTF.
if command -v xdg-mime >/dev/null; then
    export XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$prefix/config" XDG_DATA_DIRS="$prefix/share"
    mkdir -p "$XDG_CONFIG_HOME"
    xdg-mime default org.tovra.Quillex.desktop text/rtf
    answer="$(xdg-mime query default text/rtf)"
    if [[ "$answer" != "org.tovra.Quillex.desktop" ]]; then
        echo "xdg-mime names \"$answer\" for text/rtf"
        status=1
    fi
fi
# The installed converter runs from the prefix, without the source tree.
printf '{\\rtf1\\ansi Installed {\\b fine}\\par}' >"$prefix/t.rtf"
"$prefix/bin/quillex-convert" "$prefix/t.rtf" "$prefix/t.txt" >/dev/null
grep -q "Installed fine" "$prefix/t.txt" || { echo "the installed converter did not convert"; status=1; }
# The thumbnailer entry's command, with the file manager's %s %i %o filled in.
command="$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/org.tovra.Quillex.thumbnailer")"
command="${command//%s/128}"
command="${command//%i/$prefix/t.rtf}"
command="${command//%o/$prefix/t.png}"
PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen $command 2>/dev/null
if ! file "$prefix/t.png" | grep -q "PNG image data, [0-9]* x 128"; then
    echo "the thumbnailer made no 128-pixel picture: $(file "$prefix/t.png")"
    status=1
fi
exit "$status"
