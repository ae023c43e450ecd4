#!/usr/bin/env bash
# The sample game in a real window under a private Xvfb server, played through its second route by
# the keyboard, and a save by the mouse: Tab and Enter on the title's buttons, a save through the
# right-click menu, the menu bar's skip to the gate's upper floor, Tab and Enter on the link there, Enter and space through the pages, Down and Up on the
# choice and space to take it, Enter to the ending. Each screen waited for is, pixel for pixel, the
# golden picture of what a headless run of the reader's tape shows of it.
# Usage: sample_window_test.sh PATH/TO/zorvel GAME_DIR SOURCE_DIR PATH/TO/shot_compare
set -euo pipefail
zorvel=$1
game_dir=$2
source_dir=$3
compare=$4
source "$source_dir/tests/platform_sdl/x_server.sh"
need_tools Xvfb xdotool import

begin_session
export ZORV_FONT_FILE=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$ZORV_FONT_FILE" ] || fail "$ZORV_FONT_FILE is missing: install the package fonts-ipafont-gothic"
# A copy, so that the settings files a run writes into its game folder stay out of the build's.
cp -r "$game_dir" "$tmp/game"
# The headless pictures of the screens on the way, which the headless test of the reader's tape
# checks against the same files.
golden="$source_dir/tests/sample/golden"
for f in title title-hover links choice ending-out; do
  [ -f "$golden/$f.png" ] || fail "no picture $golden/$f.png"
done

start_xvfb "$tmp"
open_game_window "$zorvel" "$tmp/game"
# The pointer far from the window, so that only the keys highlight anything.
xdotool mousemove --sync 1500 1100

# shows PNG: whether the window's picture is that picture now.
shows() {
  import -window "$wid" -crop 640x480+0+20 -depth 8 "$tmp/window.ppm" 2>/dev/null &&
    "$compare" "$tmp/window.ppm" "$1" 2>"$tmp/compare.out"
}
# await PNG WHAT [KEY]: waits until the window shows PNG, pressing KEY (if given) between looks,
# for a minute or so. Pages are drawn and effects run at their own pace on the real clock; a key that
# comes while nothing waits for it is dropped, and the screens waited for here take no Enter or
# space without a highlighted item, so a key to spare changes nothing.
await() {
  echo "$(date +%T.%N | cut -c1-10) waiting for $2" >&2
  local png=$1 what=$2 key=${3:-}
  for _ in $(seq 120); do
    shows "$png" && return 0
    if [ -n "$key" ]; then
      until_ok 50 has_focus "$wid" || true
      xdotool key "$key"
      sleep 0.25
      xdotool key "$key"
    fi
    sleep 0.25
  done
  fail "the window never showed $what: $(cat "$tmp/compare.out")"
}
# keys KEY...: gives the window the focus and presses the keys, one at a time.
keys() {
  until_ok 50 has_focus "$wid" || true
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
}

await "$golden/title.png" "the title"
# Tab highlights the first button exactly as the pointer over it does.
keys Tab
await "$golden/title-hover.png" "the first button highlighted"
keys Return
# At a wait of the first page, the right-click menu saves into the first slot by the mouse: its
# first entry, the slot, and はい. The window's client area starts below its 20-pixel menu bar. A
# right click that comes while the page is still being drawn opens nothing, and the left clicks
# then only read on (the skip below does the rest), so the save is tried again until it is there.
[ ! -e "$tmp/game/save1.dat" ] || fail "a save file was there before the save"
client_click() {
  xdotool mousemove --window "$wid" --sync "$2" $(($3 + 20)) click "$1"
  sleep 1
}
for _ in $(seq 8); do
  sleep 2
  client_click 3 620 470
  client_click 1 300 196
  client_click 1 300 170
  client_click 1 240 280
  for _ in $(seq 8); do [ -s "$tmp/game/save1.dat" ] && break 2; sleep 0.25; done
done
[ -s "$tmp/game/save1.dat" ] || fail "saving through the right-click menu wrote no save1.dat"
xdotool mousemove --sync 1500 1100
# The menu bar's sixth entry, the skip to the next choice, runs the opening to the links.
sleep 1
keys F10 Right Right Right Right Right Return
await "$golden/links.png" "the links at the foot of the ladder"
keys Tab Return
await "$golden/choice.png" "the choice" space
keys Down Down Up Down space
await "$golden/ending-out.png" "the second ending" Return
echo "the second route played by the keys ends on the headless ending's picture"
