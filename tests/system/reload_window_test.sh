#!/usr/bin/env bash
# The author's reload in a real window under a private Xvfb server. With --watch: the reader clicks
# to page 2, the test changes page 2's text in the file, and the new text is drawn within 2 seconds;
# a label inserted above the page changes nothing for the reader but the text; a broken edit gives
# the error box, and the game goes on in the old text until the next change loads. Without --watch,
# Shift+R does the same. Each picture is pixel for pixel what a headless run shows of that page.
# Usage: reload_window_test.sh PATH/TO/zorvel SOURCE_DIR PATH/TO/shot_compare
set -euo pipefail
source "$2/tests/platform_sdl/x_server.sh"
zorvel=$1
compare=$3
need_tools Xvfb xdotool import iconv
begin_session
pin_font
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS

# %1 is set before page 2 and shown on it: a reload keeps the page's state.
scenario() {  # PAGE2_TEXT [LINES_ABOVE_START]
  printf '*define\ngame\n%s*start\ntextspeed 0\nmov %%1,7\n*page1\n一ページ目。\\\n*page2\n%s\nend\n' "${2:-}" "$1" |
    iconv -f UTF-8 -t CP932
}
scenario '二ページ目の%1。@' >"$tmp/old.txt"
scenario '新しい二ページ目の%1。@' >"$tmp/new.txt"
# The label and its line above the page never run, here or in the headless run of the same text.
scenario 'ラベルの後の二ページ目の%1。@' $'*inserted\n挿入した行。\\\n' >"$tmp/label.txt"
scenario $'二ページ目の%1。@\n*page1' >"$tmp/broken.txt"

# The headless picture of page 2 in each text.
for text in old new label; do
  mkdir -p "$tmp/$text-game"
  cp "$tmp/$text.txt" "$tmp/$text-game/0.txt"
  printf 'sleep 500\nclick 300 240\nsleep 500\nshot %s\nclose\nanswer yes\n' "$text" >"$tmp/$text.tape"
  "$zorvel" --tape "$tmp/$text.tape" --shots "$tmp/shots" "$tmp/$text-game" 2>"$tmp/headless-$text.err" ||
    fail "the headless run of $text failed"
  [ -f "$tmp/shots/$text.png" ] || fail "the headless run of $text took no picture"
done

start_xvfb "$tmp"
mkdir -p "$tmp/game"

# shows NAME [SECONDS]: the window shows the headless picture NAME within SECONDS (default 5).
shows() {
  local until=$(( $(date +%s%N) + ${2:-5} * 1000000000 ))
  while :; do
    import -window "$wid" -crop 640x480+0+20 -depth 8 "$tmp/window.ppm"
    "$compare" "$tmp/window.ppm" "$tmp/shots/$1.png" 2>"$tmp/compare.err" && return 0
    [ "$(date +%s%N)" -lt "$until" ] || return 1
    sleep 0.1
  done
}
# edit TEXT: the scenario file saved with TEXT as an editor writes it (in place).
edit() { cat "$tmp/$1.txt" >"$tmp/game/0.txt"; }
# The engine with --watch, as open_game_window starts a program: on the game folder alone.
printf '#!/bin/sh\nexec "%s" --watch "$@"\n' "$zorvel" >"$tmp/zorvel-watch"
chmod +x "$tmp/zorvel-watch"
# to_page2 PROGRAM: a fresh run on the old text, clicked on to its page 2.
to_page2() {
  cp "$tmp/old.txt" "$tmp/game/0.txt"
  open_game_window "$1" "$tmp/game"
  sleep 0.5
  xdotool mousemove --window "$wid" 300 260 click --window "$wid" 1
  shows old || fail "page 2 is not shown: $(cat "$tmp/compare.err")"
}
# ends_by_click: a click goes on to the scenario's end, which ends the program with exit 0.
ends_by_click() {
  xdotool click --window "$wid" 1
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not go on to its end"
  wait "$pid" || fail "the game ended with $?"
  pid=""
}

to_page2 "$tmp/zorvel-watch"
edited_at=$(date +%s%N)
edit new
shows new 2 || fail "the changed page 2 was not drawn within 2 seconds: $(cat "$tmp/compare.err")"
echo "the changed page was drawn $(( ($(date +%s%N) - edited_at) / 1000000 )) ms after the edit"
edit label
shows label 2 || fail "the text with a label inserted above was not drawn: $(cat "$tmp/compare.err")"
edit broken
for _ in $(seq 50); do grep -qF "zorvel: エラー: ラベル*page1の多重定義です。" "$tmp/window.err" && break; sleep 0.1; done
grep -qF "zorvel: エラー: ラベル*page1の多重定義です。" "$tmp/window.err" || fail "the broken edit showed no box"
grep -qF '0.txt line:10' "$tmp/window.err" || fail "the box does not name the file and line"
answer "$wid" Return
shows label || fail "the old text did not go on after the box: $(cat "$tmp/compare.err")"
edit new
shows new 2 || fail "the next change was not loaded: $(cat "$tmp/compare.err")"
ends_by_click

# Without --watch a change shows nothing until Shift+R.
to_page2 "$zorvel"
edit new
sleep 1
shows old 0 || fail "without --watch the page changed by itself"
answer "$wid" shift+r
shows new 2 || fail "Shift+R did not draw the changed page within 2 seconds: $(cat "$tmp/compare.err")"
ends_by_click
echo "reload in a window: watched, with a label above, broken, and by Shift+R"
