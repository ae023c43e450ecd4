#!/usr/bin/env bash
# Each program, on the SDL backend with no display to be had, exits at once with a non-zero code and
# one line on stderr that suggests --headless; it never runs on unseen.
# Usage: no_display_test.sh PROGRAM...
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS
export XDG_RUNTIME_DIR="$tmp" XDG_CONFIG_HOME="$tmp" TMPDIR="$tmp"
# The sanitizer build's leak report would add its own lines.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
failed=0
for program in "$@"; do
  name=$(basename "$program")
  # No display named; one named that no server serves; a driver that would show nothing.
  for setting in "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" \
                 "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=$tmp/none:0" \
                 "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"; do
    code=0
    # shellcheck disable=SC2086
    (cd "$tmp" && env $setting timeout 20 "$program" >/dev/null 2>"$tmp/err") || code=$?
    lines=$(grep -c . "$tmp/err" || true)
    if [ "$code" -eq 0 ] || [ "$code" -eq 124 ] || [ "$lines" -ne 1 ] ||
       ! grep -q "^$name: .*--headless" "$tmp/err"; then
      echo "FAIL: $name with $setting: exit $code, stderr:" >&2
      cat "$tmp/err" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] && echo "no display test passed"
exit "$failed"
