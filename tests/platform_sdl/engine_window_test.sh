#!/usr/bin/env bash
# The engine on the SDL backend under a private Xvfb server: a scenario's mesbox shows inside the game
# window and Enter ends the run with exit 0; a second copy shows its start-up error in a small window
# of its own; a copy killed while its box is up leaves nothing behind that stops the next start; the
# close box asks in the window and its Yes ends the program; SIGTERM under a box ends it through the
# shutdown.
# Usage: engine_window_test.sh PATH/TO/zorvel PATH/TO/sdl_probe PATH/TO/x_tool
set -euo pipefail
zorvel=$1
probe=$2
xtool=$3
source "$(dirname "$0")/x_server.sh"
need_tools Xvfb xdotool import iconv

begin_session
start_xvfb "$tmp"
mkdir -p "$tmp/game"
printf '*define\ngame\n*start\nmesbox "窓の中の箱です","お知らせ"\nend\n' | iconv -f UTF-8 -t CP932 >"$tmp/game/0.txt"
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS

# start NAME: runs the engine on the game in the background; its pid in $pid, stderr in NAME.err.
start() {
  "$zorvel" "$tmp/game" 2>"$tmp/$1.err" &
  pid=$!
  pids+=("$pid")
}
# wait_line NAME TEXT: waits for the exact line on NAME's stderr.
wait_line() {
  for _ in $(seq 100); do
    grep -qxF "$2" "$tmp/$1.err" && return 0
    sleep 0.1
  done
  fail "$1 did not write '$2'"
}
# only_window PID: the one mapped top-level window of the process, once it has exactly one.
only_window() {
  local list=""
  for _ in $(seq 50); do
    list=$("$xtool" windows "$1")
    [ "$(printf '%s' "$list" | grep -c .)" -eq 1 ] && { echo "${list%% *}"; return 0; }
    sleep 0.1
  done
  fail "process $1 should show one window, it shows: $list"
}
# ends PID CODE: the process ends by itself with exit code CODE.
ends() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  local code=0
  wait "$1" || code=$?
  [ "$code" -eq "$2" ] || fail "process $1 ended with $code, expected $2"
}
# box_drawn NAME: a screenshot of the game window, NAME.ppm, shows the scenario's box as drawn here.
box_drawn() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window "$wid" -depth 8 "$tmp/$1.ppm"
  "$probe" check-box "$tmp/$1.ppm" notice "$WIDTH" "$HEIGHT" 1 0 $((HEIGHT - 480)) >/dev/null 2>"$tmp/check.log"
}
# box_in_window NAME PID: the box of the scenario is drawn inside the game window, pixel for pixel.
box_in_window() {
  wait_line "$1" "zorvel: お知らせ: 窓の中の箱です"
  wid=$(only_window "$2")
  # The window opens at a larger scale on this screen; the box is compared at the picture's size.
  xdotool windowsize --sync "$wid" 640 500 2>/dev/null || true
  until_ok 50 box_drawn "$1" || fail "$1: the box is not in the game window: $(cat "$tmp/check.log")"
}

start first
first=$pid
box_in_window first "$first"

# A second copy, while the first runs: its start-up error in a small window of its own, then exit 0.
start second
second=$pid
wait_line second "zorvel: 起動エラー: 同時に二つ実行しないでください"
own=$(only_window "$second")
sleep 0.3
import -window "$own" -depth 8 "$tmp/own.ppm"
"$probe" check-own "$tmp/own.ppm" unowned 1600 1200 >/dev/null 2>"$tmp/check.log" ||
  fail "the second copy's box: $(cat "$tmp/check.log")"
answer "$own" Return
ends "$second" 0

# Killed while its box is up, the first copy leaves no process or lock behind: a new start runs.
kill -9 "$first"
wait "$first" 2>/dev/null || true
start third
third=$pid
box_in_window third "$third"
answer "$wid" Return
ends "$third" 0
grep -q "起動エラー" "$tmp/third.err" && fail "the third start met the killed copy's lock"

# The window's close box during a wait asks first, inside the window: Escape goes on, Enter (Yes) ends.
mkdir -p "$tmp/wait"
printf '*define\ngame\n*start\nresettimer\nwaittimer 100000\nend\n' >"$tmp/wait/0.txt"
"$zorvel" "$tmp/wait" 2>"$tmp/closing.err" &
closing=$!
pids+=("$closing")
wid=$(only_window "$closing")
for key in Escape Return; do
  before=$(grep -c . "$tmp/closing.err" || true)
  "$xtool" close "$wid"
  for _ in $(seq 100); do
    [ "$(grep -c . "$tmp/closing.err" || true)" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(tail -n1 "$tmp/closing.err")" = "zorvel: 終了確認: 終了しますか？" ] || fail "the close box did not ask"
  wid=$(only_window "$closing")
  answer "$wid" "$key"
  [ "$key" = Escape ] && { sleep 0.5; kill -0 "$closing" 2>/dev/null || fail "No ended the program"; }
done
ends "$closing" 0

# SIGTERM while a box is up: the box closes, the wait after it takes the shutdown, exit 0, and the
# temporary folder goes.
mkdir -p "$tmp/signal" "$tmp/signal-temp"
printf '*define\ngame\n*start\nmesbox "窓の中の箱です","お知らせ"\nwaittimer 100000\nend\n' | iconv -f UTF-8 -t CP932 >"$tmp/signal/0.txt"
TMPDIR="$tmp/signal-temp" "$zorvel" "$tmp/signal" 2>"$tmp/signalled.err" &
signalled=$!
pids+=("$signalled")
box_in_window signalled "$signalled"
kill -TERM "$signalled"
ends "$signalled" 0
[ -z "$(ls -A "$tmp/signal-temp")" ] || fail "the temporary folder was left: $(ls -A "$tmp/signal-temp")"
echo "engine window test passed"
