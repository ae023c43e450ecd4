#!/usr/bin/env bash
# Makes the Debian package of a build: the build installed under /usr in a staging tree, stripped, its
# manual pages compressed, the documents Debian asks for, and the dependencies read from the shared
# libraries the programs and plug-ins link. Prints the package's path.
#   make-deb.sh BUILD_DIR OUT_DIR
# ZORV_MAINTAINER ("Name <address>") names the maintainer; default: git's user, else the project.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

need() { command -v "$1" >/dev/null || { echo "make-deb: $1 is missing (install the package $2)" >&2; exit 1; }; }
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev

work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }

version=$("$root/usr/bin/zorvel" --version | cut -d' ' -f2)
arch=$(dpkg --print-architecture)
maintainer=${ZORV_MAINTAINER:-}
if [ -z "$maintainer" ]; then
  name=$(git -C "$here" config user.name 2>/dev/null || true)
  mail=$(git -C "$here" config user.email 2>/dev/null || true)
  if [ -n "$name" ] && [ -n "$mail" ]; then maintainer="$name <$mail>"; else maintainer="Zorvel developers <zorvel@example.org>"; fi
fi
# The package's dates come from the last commit, so the same commit makes the same package.
when=$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH=$when

# Stripped as Debian strips: no compiler notes left in the programs and plug-ins.
for object in "$root"/usr/bin/* "$root"/usr/lib/zorvel/plugins/*.so; do
  if [ -e "$object" ]; then strip --remove-section=.comment --remove-section=.note "$object"; fi
done

# Manual pages are compressed; a page that is a link to another becomes a link to the other's .gz.
for page in "$root"/usr/share/man/man*/*; do
  if [ -L "$page" ]; then
    target=$(readlink "$page")
    rm "$page"
    ln -s "$target.gz" "$page.gz"
  else
    gzip -9n "$page"
  fi
done

doc=$root/usr/share/doc/zorvel
mkdir -p "$doc"
install -m 0644 "$here/copyright" "$doc/copyright"
install -D -m 0644 "$here/lintian-overrides" "$root/usr/share/lintian/overrides/zorvel"
{
  printf 'zorvel (%s) unstable; urgency=medium\n\n' "$version"
  printf '  * Release %s.\n\n' "$version"
  printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$when")"
} | gzip -9n >"$doc/changelog.gz"

# Every file 0644 and every folder 0755, the programs 0755 (the owner is set by dpkg-deb); no
# executable bit on the plug-ins, which are loaded, not run.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/bin/*
find "$root" -exec touch -h -d "@$when" {} +

# Dependencies: dpkg-shlibdeps reads a control file of the source, which this package has none of.
mkdir -p "$work/src/debian"
printf 'Source: zorvel\n\nPackage: zorvel\nArchitecture: any\n' >"$work/src/debian/control"
objects=("$root"/usr/bin/*)
for so in "$root"/usr/lib/zorvel/plugins/*.so; do
  if [ -e "$so" ]; then objects+=("$so"); fi
done
depends=$(cd "$work/src" && dpkg-shlibdeps -O "${objects[@]/#/-e}" 2>"$work/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') ||
  { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; cat "$work/shlibdeps.log" >&2; exit 1; }

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
    -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" "$here/control.in" >"$root/DEBIAN/control"

deb=$out/zorvel_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
