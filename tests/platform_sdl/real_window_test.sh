#!/usr/bin/env bash
# The SDL backend in a real X window: a private Xvfb server, the probe program, xdotool for input and
# ImageMagick's import for screenshots, and x_tool for what xdotool cannot do.
# Usage: real_window_test.sh PATH/TO/sdl_probe PATH/TO/x_tool
set -euo pipefail
probe=$1
xtool=$2
source "$(dirname "$0")/x_server.sh"
need_tools Xvfb xdotool import

tmp=$(mktemp -d)
xvfb=""
probe_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

start_xvfb "$tmp"

mkfifo "$tmp/in"
"$probe" <"$tmp/in" >"$tmp/out" 2>"$tmp/err" &
probe_pid=$!
exec 3>"$tmp/in"

seen=0
also_skip="-"  # a further pattern of lines expect() passes over
fail() {
  echo "FAIL: $*" >&2
  echo "--- probe output" >&2; cat "$tmp/out" >&2
  echo "--- probe errors" >&2; cat "$tmp/err" >&2
  exit 1
}
# expect LINE: the next line of the probe other than pointer moves (and $also_skip) must be LINE.
expect() {
  for _ in $(seq 100); do
    while [ "$(wc -l <"$tmp/out")" -gt "$seen" ]; do
      seen=$((seen + 1))
      line=$(sed -n "${seen}p" "$tmp/out")
      case "$line" in
        "msg MouseMove "*) continue ;;
        $also_skip) continue ;;
        "$1") return 0 ;;
        *) fail "expected '$1', the probe said '$line'" ;;
      esac
    done
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended while '$1' was expected"
    sleep 0.1
  done
  fail "timed out waiting for '$1'"
}
send() { echo "$1" >&3; }
settle() { send settle; expect "ok settle"; }

# shot NAME WIDTH HEIGHT SCALE PICX PICY STRIPH: the window's pixels against the pattern.
shot() {
  import -window "$wid" -depth 8 "$tmp/$1.ppm"
  "$probe" check "$tmp/$1.ppm" "$2" "$3" "$4" "$5" "$6" "$7" >/dev/null 2>"$tmp/check.log" ||
    fail "screenshot $1: $(cat "$tmp/check.log")"
  echo "screenshot $1 ok"
}

# click X Y: a left click X, Y screen pixels from the window's top-left corner.
click() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}

# box_shown KIND W H S PX PY STRIPH: a screenshot of the window shows the box over the pattern.
box_shown() {
  import -window "$wid" -depth 8 "$tmp/box.ppm"
  "$probe" check "$tmp/box.ppm" "$2" "$3" "$4" "$5" "$6" "$7" "$1" >/dev/null 2>"$tmp/check.log"
}
# box_up KIND W H S PX PY STRIPH: asks for the box and waits until the window shows it, pixel for pixel
# as our renderer draws it, over the pattern; the process shows no window besides the game window.
box_up() {
  send "box $1"; expect "ok box open"
  until_ok 50 box_shown "$@" || fail "the box $1 did not appear in the window: $(cat "$tmp/check.log")"
  local windows
  windows=$("$xtool" windows "$probe_pid")
  [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "the box opened a window of its own: $windows"
}

expect ready
wid=$(xdotool search --sync --name '^zorv-probe$' | head -n1)
[ -n "$wid" ] || fail "no window titled zorv-probe"
# Screenshots see only what lies on the screen: keep the window in its top-left corner.
xdotool windowmove --sync "$wid" 0 0
# It opened at the largest whole scale that fits in 90% of the 1600x1200 screen: twice the picture.
opened=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$opened" = 1280x960 ] || fail "the window opened at $opened, expected 1280x960"
xdotool windowsize --sync "$wid" 640 480

send pattern; expect "ok pattern"; settle
shot plain 640 480 1 0 0 0
# The box at the picture's own size.
xdotool windowfocus "$wid" 2>/dev/null || true
box_up ask 640 480 1 0 0 0
xdotool key Return
expect "ok box yes"

send "menu on"; expect "ok menu on"; settle
shot menu 640 500 1 0 20 20

xdotool windowsize --sync "$wid" 1280 1000
settle
shot double 1280 1000 2 0 40 40
# Small changes are painted and shown alone: the pattern again in tiles over grey, the strip untouched.
send "pattern tiles"; expect "ok pattern tiles"; settle
shot tiles 1280 1000 2 0 40 40

# Input in logical coordinates: the screen point (201, 141) is logical (100, 50) below a 40-pixel strip.
xdotool windowfocus "$wid" 2>/dev/null || true
click 201 141
expect "msg LButtonDown 100 50"
expect "msg LButtonUp 100 50"
click 1279 999
expect "msg LButtonDown 639 479"
expect "msg LButtonUp 639 479"

xdotool key a;      expect "msg KeyDown 65 0"; expect "msg Char 97 0"; expect "msg KeyUp 65 0"
xdotool key Return; expect "msg KeyDown 13 0"; expect "msg Char 13 0"; expect "msg KeyUp 13 0"
xdotool key space;  expect "msg KeyDown 32 0"; expect "msg Char 32 0"; expect "msg KeyUp 32 0"
xdotool key Left;   expect "msg KeyDown 37 0"; expect "msg KeyUp 37 0"
# The keypad's 8 is the Up key without Num Lock and keypad digit 8 with it (xdotool switches Num
# Lock on by itself to type KP_8, so its own Num Lock presses are let through).
xdotool key KP_Up; expect "msg KeyDown 38 0"; expect "msg KeyUp 38 0"
also_skip="msg Key*144 0"
xdotool key KP_8; expect "msg KeyDown 104 0"; expect "msg Char 56 0"; expect "msg KeyUp 104 0"
also_skip="-"

# The input box: typed text comes back on Enter; Escape gives nothing; keys reach the program again.
send input; expect "ok input open"; xdotool type "ab1"; xdotool key BackSpace Return; expect "ok input ab"
send input; expect "ok input open"; xdotool type "xy"; xdotool key Escape; expect "ok input cancelled"
send cursor; expect "ok cursor"

# The message box, drawn inside the game window: every way of answering it.
geometry="1280 1000 2 0 40 40"
read -r yes_x yes_y no_x no_y <<<"$("$probe" buttons ask 1280 1000 2 0 40 | tr '\n' ' ')"
for way in "key:Return yes" "key:Escape no" "key:y yes" "key:n no" "key:Right,Return no" "key:Tab,Tab,space yes" \
           "click:$yes_x,$yes_y yes" "click:$no_x,$no_y no" "close no"; do
  # shellcheck disable=SC2086
  box_up ask $geometry
  how=${way% *}
  case "$how" in
    key:*) IFS=, read -ra keys <<<"${how#key:}"; xdotool key "${keys[@]}" ;;
    click:*) IFS=, read -r cx cy <<<"${how#click:}"; click "$cx" "$cy" ;;
    close) "$xtool" close "$wid" ;;
  esac
  expect "ok box ${way#* }"
done
# Modal as a window's box: timers and media notifications go on, other messages wait until it closes.
send "timed box"; expect "ok box open"
sleep 0.5
xdotool key Return
expect "ok timed yes timers ran media 1 other 0"
expect "msg Char 122 0"
# The picture comes back whole once the box is gone.
settle
shot restored 1280 1000 2 0 40 40

# A text longer than the box is scrolled inside it: the box stays inside the window.
# shellcheck disable=SC2086
box_up lines40 $geometry
xdotool key End Return
expect "ok box ok"

# other_window: sets $own to a window of the probe's other than the game window; whether it has one.
other_window() {
  own=$("$xtool" windows "$probe_pid" | awk -v main="$wid" '$1 != main { print $1; exit }')
  [ -n "$own" ]
}
# unowned_up: asks for a box without an owner and waits for its window, $own.
unowned_up() {
  send "box unowned"; expect "ok box open"
  until_ok 50 other_window || fail "the unowned box did not open a window"
}

# A box without an owner has a small window of its own, showing the same box.
unowned_up
sleep 0.3
import -window "$own" -depth 8 "$tmp/own.ppm"
"$probe" check-own "$tmp/own.ppm" unowned 1600 1200 >/dev/null 2>"$tmp/check.log" ||
  fail "the unowned box: $(cat "$tmp/check.log")"
answer "$own" Return
expect "ok box ok"
[ "$("$xtool" windows "$probe_pid" | wc -l)" -eq 1 ] || fail "the unowned box's window stayed"
# The close box of that window answers too.
unowned_up
"$xtool" close "$own"
expect "ok box ok"
xdotool windowfocus "$wid" 2>/dev/null || true

# Every box also went to stderr, one line each.
grep -qx "sdl_probe: 終了確認: 終了しますか？\\\\nQuit now?" "$tmp/err" || fail "the box's line is not on stderr"
[ "$(grep -c '^sdl_probe: 起動エラー: ' "$tmp/err")" -eq 2 ] || fail "the unowned boxes' lines are not on stderr"

# The menu by pointer: the first entry at strip units (12, 10), its first item at (30, 32); the
# clicks reach the menu only, and the item posts its command.
click 24 20
click 60 64
expect "msg Command 40002 0"
# A command on the bar itself acts at once: the third entry, two steps right of the first.
xdotool key F10 Right Right Return
expect "msg Command 40001 0"
# By keyboard: F10 takes the bar, Down opens the first popup, Down, Enter chooses the second item.
xdotool key F10 Down Down Return
expect "msg Command 40003 0"
# Escape closes the menu and is not passed on; the next key is the program's again.
xdotool key F10 Escape b
expect "msg KeyDown 66 0"; expect "msg Char 98 0"; expect "msg KeyUp 66 0"

# A game pad plugged in now works at once: A is Enter (and its character), the D-pad the arrows.
send pad; expect "ok pad"; settle
send "pad a down"; expect "msg KeyDown 13 0"; expect "msg Char 13 0"
send "pad a up"; expect "msg KeyUp 13 0"
send "pad down down"; expect "msg KeyDown 40 0"
send "pad down up"; expect "msg KeyUp 40 0"

send "menu off"; expect "ok menu off"; settle
shot detached 1280 960 2 0 0 0

# Full screen is not tried here: a bare X server has no window manager to carry it out (the
# letterboxed layout is covered by the layout tests).

send quit; expect "ok quit"
wait "$probe_pid" || fail "the probe exited with an error"
probe_pid=""
echo "real window test passed"
