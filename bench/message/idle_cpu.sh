#!/usr/bin/env bash
# The processor share of the engine waiting for its reader in a real window (a private Xvfb server):
# a game at a click wait, and a game in a waittimer loop, each watched for 10 s through the process's
# own clock (utime + stime in /proc/PID/stat), and the X server's share beside it. Prints one line per
# game.
# Usage: bench/message/idle_cpu.sh [PATH/TO/zorvel]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zorvel=${1:-$root/build/engine/zorvel}
source "$root/tests/platform_sdl/x_server.sh"
need_tools Xvfb iconv

begin_session
start_xvfb "$tmp"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# watch NAME GAME_DIR SETTLE: starts the game, lets it settle for SETTLE s, then watches it for 10 s.
watch() {
  "$zorvel" "$2" 2>"$tmp/$1.err" &
  pid=$!
  sleep "$3"
  local before after xbefore xafter
  before=$(cpu_ticks "$pid")
  xbefore=$(cpu_ticks "$xvfb")
  sleep 10
  after=$(cpu_ticks "$pid")
  xafter=$(cpu_ticks "$xvfb")
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  awk -v n="$1" -v t=$((after - before)) -v x=$((xafter - xbefore)) -v hz="$ticks" \
    'BEGIN { printf "%-26s %6.2f%% of a core over 10 s (%d ticks of 1/%d s); the X server %.2f%%\n", n, 100 * t / hz / 10, t, hz, 100 * x / hz / 10 }'
}
# measure NAME SCENARIO: a game of that scenario alone, watched after 2 s.
measure() {
  mkdir -p "$tmp/$1"
  printf '%s' "$2" | iconv -f UTF-8 -t CP932 >"$tmp/$1/0.txt"
  watch "$1" "$tmp/$1" 2
}

measure "click wait" $'*define\ngame\n*start\n「読者を待つ。」@\nend\n'
measure "waittimer loop" $'*define\ngame\n*start\n*loop\nresettimer\nwaittimer 500\ngoto *loop\n'
# The sample's pictures with a page of text: the click wait's cursor is the sample's animated one (a
# cell every 160 ms). Each cell paints the cursor's rectangle at the window's scale into the window's
# pixels and sends only that rectangle to the X server (whose own share is not counted here).
sample=$root/build/games/sample/game
if [ -d "$sample" ]; then
  mkdir -p "$tmp/cursor"
  cp "$sample"/*.bmp "$tmp/cursor/"
  printf '%s' $'*define\ngame\n*start\nbg "dusk.bmp",1\n「読者を待つ。」@\nend\n' | iconv -f UTF-8 -t CP932 >"$tmp/cursor/0.txt"
  watch "animated cursor" "$tmp/cursor" 3
fi
