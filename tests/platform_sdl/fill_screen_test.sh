#!/usr/bin/env bash
# The picture filling the screen, under a private Xvfb server of a laptop's size (1366x768) with a
# window manager: the window opens at the largest whole scale that fits in 90% of the desktop (1x
# here); full screen fills the screen's height, 1024x768 centred, through the sharp filter; whole
# steps only give 640x480 centred in black; a maximised window fills its area the same way and is
# given its own size back when restored; the engine's full-screen page is the headless run's at 1.6x.
# Every screenshot is compared pixel for pixel.
# Usage: fill_screen_test.sh PATH/TO/sdl_probe PATH/TO/x_tool PATH/TO/zorvel PATH/TO/shot_compare
set -euo pipefail
probe=$1
xtool=$2
zorvel=$3
compare=$4
source "$(dirname "$0")/x_server.sh"
need_tools Xvfb xdotool xprop import openbox iconv

begin_session
start_xvfb "$tmp" 1366x768
start_window_manager

mkfifo "$tmp/in"
"$probe" <"$tmp/in" >"$tmp/probe.out" 2>"$tmp/probe.err" &
pid=$!
exec 3>"$tmp/in"
trap 'exec 3>&-; end_session' EXIT

# ask COMMAND REPLY: sends the probe a command and waits for the reply line.
ask() {
  local before
  before=$(grep -cxF "$2" "$tmp/probe.out" || true)
  echo "$1" >&3
  for _ in $(seq 100); do
    [ "$(grep -cxF "$2" "$tmp/probe.out" || true)" -gt "$before" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the probe ended while '$2' was expected"
    sleep 0.1
  done
  fail "the probe did not answer '$1' with '$2': $(tail -n3 "$tmp/probe.out")"
}
settle() { ask settle "ok settle"; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
# shows NAME WINDOW PICX PICY PICW PICH TOP: a screenshot of WINDOW (or root) shows the pattern there.
shows() {
  local size
  size=$(if [ "$2" = root ]; then echo 1366x768; else size_of "$2"; fi)
  import -window "$2" -depth 8 "$tmp/$1.ppm" 2>/dev/null &&
    "$probe" check-screen "$tmp/$1.ppm" "${size%x*}" "${size#*x}" "$3" "$4" "$5" "$6" "$7" >/dev/null 2>"$tmp/check.log"
}
# shown NAME WINDOW PICX PICY PICW PICH TOP: waits until the screenshot shows it, or fails saying why.
shown() {
  until_ok 50 shows "$@" || fail "screenshot $1: $(cat "$tmp/check.log")"
  echo "screenshot $1 ok"
}

for _ in $(seq 100); do grep -qx ready "$tmp/probe.out" && break; sleep 0.1; done
wid=$(xdotool search --sync --onlyvisible --name '^zorv-probe$' | head -n1)
[ -n "$wid" ] || fail "no window titled zorv-probe"
# 2x (1280x960) does not fit in 90% of 1366x768.
[ "$(size_of "$wid")" = 640x480 ] || fail "the window opened at $(size_of "$wid"), expected 640x480"
ask pattern "ok pattern"

ask "full on" "ok full on done"
settle
shown full root 171 0 1024 768 0
ask "fit whole" "ok fit whole"
shown whole root 363 144 640 480 0
ask "fit fill" "ok fit fill"
shown full-again root 171 0 1024 768 0

ask "full off" "ok full off done"
ask "menu on" "ok menu on"
settle
until_ok 50 sh -c "[ \"\$(xdotool getwindowgeometry $wid | sed -n 's/.*Geometry: //p')\" = 640x500 ]" ||
  fail "back from full screen the window is $(size_of "$wid"), expected 640x500"

# Maximised: the picture below the strip fills the window's height or width, at the exact fit unless
# a whole scale covers 90% of it.
"$xtool" maximize "$wid" on
until_ok 50 sh -c "[ \"\$(xdotool getwindowgeometry $wid | sed -n 's/.*Geometry: //p')\" != 640x500 ]" ||
  fail "the window did not grow when maximised"
settle
size=$(size_of "$wid")
read -r px py pw ph strip <<<"$(awk -v w="${size%x*}" -v h="${size#*x}" 'BEGIN {
  s = w / 640; if (h / 500 < s) s = h / 500
  k = int(s + 1e-9); if (k >= 1 && k >= 0.9 * s) s = k
  pw = int(640 * s + 0.5); ph = int(480 * s + 0.5); sh = int(20 * s + 0.5)
  print int((w - pw) / 2), sh + int((h - sh - ph) / 2), pw, ph, sh }')"
[ "$pw" = "${size%x*}" ] || [ $((ph + strip)) = "${size#*x}" ] || fail "the maximised window ($size) is not filled"
[ "$size" != 1366x768 ] && [ "$ph" -gt 480 ] || fail "the maximised window is $size with a picture of ${pw}x$ph"
echo "maximised: the window is $size, the picture ${pw}x$ph at $px,$py below a strip of $strip"
shown maximised "$wid" "$px" "$py" "$pw" "$ph" "$strip"
"$xtool" maximize "$wid" off
until_ok 50 sh -c "[ \"\$(xdotool getwindowgeometry $wid | sed -n 's/.*Geometry: //p')\" = 640x500 ]" ||
  fail "restored, the window is $(size_of "$wid"), expected 640x500"

ask quit "ok quit"
wait "$pid" || fail "the probe exited with an error"
pid=""

# The engine in full screen: the page it composes for the screen (its text drawn from the font at
# 1.6x) is, centred on the screen, what a headless run at --scale 1.6 shows of it.
export ZORV_FONT_FILE=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$ZORV_FONT_FILE" ] || fail "$ZORV_FONT_FILE is missing: install the package fonts-ipafont-gothic"
mkdir -p "$tmp/game"
printf '*define\ngame\n*start\nmenu_full\ntextspeed 0\n画面いっぱいの文字。\nwaittimer 100000\nend\n' |
  iconv -f UTF-8 -t CP932 >"$tmp/game/0.txt"
printf 'sleep 500\nshot page\nclose\nanswer yes\n' >"$tmp/page.tape"
"$zorvel" --scale 1.6 --tape "$tmp/page.tape" --shots "$tmp/shots" "$tmp/game" 2>"$tmp/headless.err" ||
  fail "the headless run failed"
[ -f "$tmp/shots/page.png" ] || fail "the headless run took no picture"
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS
"$zorvel" "$tmp/game" 2>"$tmp/engine.err" &
pid=$!
until_ok 100 sh -c "[ \"\$(xdotool getwindowgeometry \"\$(xdotool search --onlyvisible --pid $pid | head -n1)\" 2>/dev/null |
  sed -n 's/.*Geometry: //p')\" = 1366x768 ]" || fail "the game did not go full screen"
# The pointer away from the top, where the menu strip would come over the picture.
xdotool mousemove 600 400 mousemove 683 500
page_shown() {
  import -window root -crop 1024x768+171+0 -depth 8 "$tmp/engine.ppm" 2>/dev/null &&
    "$compare" "$tmp/engine.ppm" "$tmp/shots/page.png" 2>"$tmp/compare.err"
}
until_ok 50 page_shown || fail "the full-screen page is not the headless one at 1.6x: $(cat "$tmp/compare.err")"
echo "screenshot engine-full ok"
echo "fill screen test passed"
