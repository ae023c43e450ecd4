#!/usr/bin/env bash
# The sample game in a real window under a private Xvfb server: its title page, once drawn and
# waiting for the reader, is pixel for pixel the picture a headless run shows of the same page (the
# click-wait cursor left out: it animates on the real clock).
# Usage: sample_window_test.sh PATH/TO/zorvel GAME_DIR SOURCE_DIR PATH/TO/shot_compare
set -euo pipefail
zorvel=$1
game=$2
source_dir=$3
compare=$4
source "$source_dir/tests/platform_sdl/x_server.sh"
need_tools Xvfb xdotool import

tmp=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$tmp"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

mkdir -p "$tmp/runtime" "$tmp/config" "$tmp/temp"
chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" TMPDIR="$tmp/temp"
export ZORV_FONT_FILE=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$ZORV_FONT_FILE" ] || fail "$ZORV_FONT_FILE is missing: install the package fonts-ipafont-gothic"

# The headless picture of the title page.
printf 'sleep 4000\nshot title\nclose\nanswer yes\n' >"$tmp/title.tape"
"$zorvel" --tape "$tmp/title.tape" --shots "$tmp/shots" --transcript "$tmp/headless.transcript" "$game" \
  2>"$tmp/headless.err" || fail "the headless run failed"
[ -f "$tmp/shots/title.png" ] || fail "the headless run took no picture"

start_xvfb "$tmp"
wid=""
# A server that has just started may not take the first connection on a loaded machine: the program
# then ends at once saying so, and is started again.
for attempt in 1 2 3; do
  "$zorvel" "$game" 2>"$tmp/window.err" &
  pid=$!
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$wid" ] && break
  grep -q "cannot open the display" "$tmp/window.err" || break
  wait "$pid" 2>/dev/null || true
  pid=""
  sleep 1
done
[ -n "$wid" ] || fail "the game showed no window"
xdotool windowmove --sync "$wid" 0 0
# The picture at its own size below the 20-pixel menu strip.
xdotool windowsize --sync "$wid" 640 500
# The title is drawn at its own pace (a few seconds of character delays); then the page waits.
ok=""
for _ in $(seq 60); do
  sleep 0.5
  import -window "$wid" -crop 640x480+0+20 -depth 8 "$tmp/window.ppm"
  # The cursor of the click wait stands after the last character of the page.
  if "$compare" "$tmp/window.ppm" "$tmp/shots/title.png" 440 230 40 40 2>"$tmp/compare.err"; then
    ok=1
    break
  fi
done
[ -n "$ok" ] || fail "the window does not show the headless picture: $(cat "$tmp/compare.err")"
echo "the title page in the window equals the headless picture"
