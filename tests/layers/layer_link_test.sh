#!/usr/bin/env bash
# layer_link_test.sh LAYER_LINK COMPILER: builds liblower.a and libupper.a in a scratch folder and
# links each alone through LAYER_LINK, as the build's layer check does.
set -euo pipefail
link=$1 cxx=$2
for tool in ar nm; do
  command -v "$tool" >/dev/null || { echo "needs $tool (package binutils, part of build-essential)"; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }

printf 'int upperValue() { return 2; }\n' > upper.cpp
printf 'int upperValue();\nint lowerValue() { return upperValue() + 1; }\n' > lower_up.cpp
printf 'int baseValue() { return 1; }\n' > base.cpp
printf 'int baseValue();\nint lowerValue() { return baseValue() + 1; }\n' > lower_down.cpp
printf 'int main() { return 0; }\n' > main.cpp
for f in upper lower_up base lower_down main; do "$cxx" -c "$f.cpp" -o "$f.o"; done
mkdir up down
ar rcs up/libupper.a upper.o
ar rcs up/liblower.a lower_up.o
ar rcs down/libbase.a base.o
ar rcs down/liblower.a lower_down.o

# Upwards: the link fails, and the first lines say who calls whom.
if out=$(bash "$link" lower up -- "$cxx" main.o -o up/check -Wl,--whole-archive up/liblower.a -Wl,--no-whole-archive 2>&1); then
  fail "a call into a library not linked was let through"
fi
grep -qx 'layer check: lower calls upper, which it does not link: upperValue()' <<<"$out" ||
  fail "the message does not name both libraries and the call: $out"
grep -q 'undefined reference' <<<"$out" || fail "the linker's own output is missing: $out"

# Downwards, declared: it links, silently.
out=$(bash "$link" lower down -- "$cxx" main.o -o down/check -Wl,--whole-archive down/liblower.a \
      -Wl,--no-whole-archive down/libbase.a 2>&1) || fail "a declared call did not link: $out"
[ -z "$out" ] || fail "a good link printed: $out"
[ -x down/check ] || fail "no program was linked"
echo "ok"
