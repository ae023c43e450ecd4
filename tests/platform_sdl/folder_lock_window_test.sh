#!/usr/bin/env bash
# Runs side by side under a private Xvfb server with a window manager: while game A is open in a real
# window, a headless run of game B goes through and a headless run of A is refused (the game folder is
# held); a second windowed copy shows the one-copy box in a frameless window of its own (the title
# once) and asks the first copy forward, which then has the focus once the box is answered.
# Usage: folder_lock_window_test.sh PATH/TO/zorvel
set -euo pipefail
zorvel=$1
source "$(dirname "$0")/x_server.sh"
need_tools Xvfb xdotool xprop xmessage openbox iconv

begin_session
start_xvfb "$tmp"
start_window_manager
unset ZORV_HEADLESS ZORV_TAPE ZORV_TRANSCRIPT ZORV_SHOTS
mkdir -p "$tmp/a" "$tmp/b"
printf '*define\ngame\n*start\nresettimer\nwaittimer 100000\nend\n' >"$tmp/a/0.txt"
printf '*define\ngame\n*start\nend\n' >"$tmp/b/0.txt"

# window_of PID: the process's visible window (under a window manager x_tool, which looks at the
# root's children, sees only the frames).
window_of() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "process $1 shows no window"
}
# headless NAME GAME: a headless run of GAME; its transcript in NAME.transcript, its code in $code.
headless() {
  code=0
  "$zorvel" --headless --idle-limit 200 --transcript "$tmp/$1.transcript" "$2" 2>"$tmp/$1.err" || code=$?
}

"$zorvel" "$tmp/a" 2>"$tmp/a.err" &
first=$!
pids+=("$first")
wid=$(window_of "$first")

headless other "$tmp/b"
[ "$code" = 0 ] || fail "the headless run of another game ended with $code"
grep -q msgbox "$tmp/other.transcript" && fail "the headless run of another game showed a box: $(cat "$tmp/other.transcript")"
headless same "$tmp/a"
[ "$code" = 0 ] || fail "the headless run of the open game ended with $code"
grep -qxF "$(printf 'msgbox\t起動エラー\t同時に二つ実行しないでください')" "$tmp/same.transcript" ||
  fail "the headless run of the open game was not refused: $(cat "$tmp/same.transcript")"

# Another window has the focus; the second copy (of any game) asks the first forward.
xmessage -name other "another program" &
pids+=("$!")
xm=$(until_ok 100 xdotool search --onlyvisible --classname other >/dev/null && xdotool search --onlyvisible --classname other | head -n1)
xdotool windowactivate --sync "$xm" 2>/dev/null || true
until_ok 50 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $xm ]" || fail "the other window did not take the focus"
"$zorvel" "$tmp/b" 2>"$tmp/second.err" &
second=$!
pids+=("$second")
own=$(window_of "$second")
extents=$(xprop -id "$own" _NET_FRAME_EXTENTS 2>/dev/null || true)
case "$extents" in
  *"= 0, 0, 0, 0"*) ;;
  *) fail "the second copy's box has a frame of the window manager's, with the title again: $extents" ;;
esac
until_ok 50 has_focus "$own" || true
xdotool key Return
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second copy did not end"
until_ok 50 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $wid ]" ||
  fail "the first copy did not come forward: the active window is $(xdotool getactivewindow 2>/dev/null), not $wid"
echo "folder lock window test passed"
