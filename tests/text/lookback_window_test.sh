#!/usr/bin/env bash
# The lookback in a real window under a private Xvfb server: after two pages read by clicks, the
# mouse wheel turned up over the picture opens the lookback on the most recent completed page, and a
# second turn pages back to the first; each is pixel for pixel the picture a headless run shows of
# the same moment with the tape's wheel.
# Usage: lookback_window_test.sh PATH/TO/zorvel SOURCE_DIR PATH/TO/shot_compare
set -euo pipefail
zorvel=$1
source_dir=$2
compare=$3
source "$source_dir/tests/platform_sdl/x_server.sh"
need_tools Xvfb xdotool import iconv

begin_session
mkdir -p "$tmp/game"
pin_font
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS
printf '*define\nlookbackcolor #80ffa0\ngame\n*start\ntextspeed 0\n一ページ目の文字。\\\n二ページ目の文字。\\\nいま読んでいるページ。@\nend\n' |
  iconv -f UTF-8 -t CP932 >"$tmp/game/0.txt"

# The headless pictures of the two lookback pages.
printf 'sleep 500\nclick 300 240\nsleep 500\nclick 300 240\nsleep 500\nwheel up\nsleep 500\nshot newest\nwheel up\nsleep 500\nshot oldest\nrclick 300 240\nsleep 500\nclose\nanswer yes\n' >"$tmp/look.tape"
"$zorvel" --tape "$tmp/look.tape" --shots "$tmp/shots" --transcript "$tmp/headless.transcript" "$tmp/game" \
  2>"$tmp/headless.err" || fail "the headless run failed"
[ -f "$tmp/shots/newest.png" ] && [ -f "$tmp/shots/oldest.png" ] || fail "the headless run took no pictures"

start_xvfb "$tmp"
open_game_window "$zorvel" "$tmp/game"
sleep 0.5
# The pointer over the picture's middle (the middle third of the window: no button lit).
xdotool mousemove --window "$wid" 300 260
for _ in 1 2; do
  xdotool click --window "$wid" 1
  sleep 0.5
done

# shows NAME: waits until the window shows the headless picture NAME.
shows() {
  for _ in $(seq 20); do
    import -window "$wid" -crop 640x480+0+20 -depth 8 "$tmp/window.ppm"
    "$compare" "$tmp/window.ppm" "$tmp/shots/$1.png" 2>"$tmp/compare.err" && return 0
    sleep 0.25
  done
  return 1
}
xdotool click --window "$wid" 4  # the wheel turned up
shows newest || fail "the wheel did not open the lookback on the newest page: $(cat "$tmp/compare.err")"
xdotool click --window "$wid" 4
shows oldest || fail "the wheel did not page back: $(cat "$tmp/compare.err")"
echo "the wheel opened the lookback and paged back, as headless"
