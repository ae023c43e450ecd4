#!/usr/bin/env bash
# What a user gets from `cmake --install`: installs the build into a fresh prefix, then checks every
# program's --version and manual page, the desktop entry and the icons, that every built plug-in went
# into the plug-in folder, and that the installed engine runs a game exactly as the built one does.
#   install_test.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/checks.sh"
build=$(cd "$1" && pwd)
version=$2
need desktop-file-validate desktop-file-utils
need man man-db
need convert imagemagick
need readelf binutils

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorv-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }

programs=(zorvel player320 player640 zorvpack vmasm zorvel-check)
for f in "${programs[@]/#/bin/}" share/zorvel/zorvel.conf; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
[ -d "$prefix/lib/zorvel/plugins" ] || fail "lib/zorvel/plugins was not made"
for plugin in "$build"/plugins/*.so; do
  [ -e "$plugin" ] || continue
  [ -f "$prefix/lib/zorvel/plugins/$(basename "$plugin")" ] || fail "plug-in $(basename "$plugin") was not installed"
done
for exe in "$prefix"/bin/*; do
  if readelf -d "$exe" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then fail "$exe looks for libraries in the build tree"; fi
done

check_programs "$prefix/bin" "$prefix/share/man/man1" "$version"
check_pages "$prefix/share/man/man1"
check_entry "$prefix/share/applications/zorvel.desktop" "$prefix/bin/zorvel"
check_entry_opens "$prefix/share/applications/zorvel.desktop" "$scratch"
check_icons "$prefix/share/icons"
check_game "$scratch" "$build" "$prefix/bin/zorvel"
finish "install tree checked: $(ls "$prefix/bin" | wc -l) programs, $(ls "$prefix/share/man/man1" | wc -l) pages"
