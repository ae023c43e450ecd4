#!/usr/bin/env bash
# The Debian package: made from the build as `./zorv deb` makes it, its control file and contents
# checked, its dependencies met by this machine's packages, installed with dpkg into a throwaway root
# and run from there, and lintian clean.
#   deb_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source_dir=$1
build=$(cd "$2" && pwd)
version=$3
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need lintian lintian
need desktop-file-validate desktop-file-utils
need man man-db
need convert imagemagick

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorv-deb-test-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
deb=$(bash "$source_dir/packaging/deb/make-deb.sh" "$build" "$scratch/dist")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "zorvel_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorvel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# Every dependency is met by a package this machine has installed, so the list names real packages
# and versions that exist (the programs run here).
IFS=',' read -ra clauses <<<"$(field Depends)"
for clause in "${clauses[@]}"; do
  met=no
  IFS='|' read -ra alternatives <<<"$clause"
  for alt in "${alternatives[@]}"; do
    read -r name op ver <<<"$(echo "$alt" | tr -d '()')"
    have=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null | sed -n 's/^install ok installed //p')
    [ -n "$have" ] || continue
    if [ -z "${op:-}" ] || dpkg --compare-versions "$have" "$op" "$ver"; then met=yes; break; fi
  done
  [ "$met" = yes ] || fail "the dependency '$clause' is not met here"
done
grep -q 'libc6' <<<"$(field Depends)" || fail "Depends does not name the C library: $(field Depends)"

# Installed into an empty root: dpkg knows its files, and the programs run from there.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; exit 1; }
dpkg --root="$root" -s zorvel 2>/dev/null | grep -qx 'Status: install ok installed' || fail "dpkg does not list zorvel as installed"
for f in /usr/bin/zorvel /usr/bin/player320 /usr/bin/player640 /usr/lib/zorvel/plugins \
         /usr/share/zorvel/zorvel.conf /usr/share/doc/zorvel/copyright /usr/share/doc/zorvel/changelog.gz; do
  dpkg --root="$root" -L zorvel | grep -qxF "$f" || fail "the package does not hold $f"
done
check_programs "$root/usr/bin" "$root/usr/share/man/man1" "$version"
check_pages "$root/usr/share/man/man1"
check_entry "$root/usr/share/applications/zorvel.desktop" /usr/bin/zorvel
check_icons "$root/usr/share/icons"
check_game "$scratch" "$build" "$root/usr/bin/zorvel"

# lintian: no errors or warnings.
findings=$(lintian --pedantic "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$findings" ] || fail "lintian: $findings"
finish "package $(basename "$deb") checked"
