# Sourced by the real-window tests: the tools they need, and a private Xvfb server.
# need_tools TOOL...: fails, naming what is missing, unless every tool can be run.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (./zorv setup installs it)" >&2; exit 1; }
  done
}

# until_ok TRIES CMD...: runs CMD every tenth of a second until it succeeds, TRIES times at the most;
# whether it did. The windows under test map, draw and take the focus in their own time.
until_ok() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# has_focus WID: whether the window has the keyboard focus, asking for it first.
has_focus() {
  xdotool windowfocus "$1" 2>/dev/null || true
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# answer WID KEY: gives the window the focus and presses KEY.
answer() {
  until_ok 50 has_focus "$1" || true
  xdotool key "$2"
}

# start_xvfb DIR [WIDTHxHEIGHT]: starts Xvfb (1600x1200 unless given) on a free display and exports
# DISPLAY; its pid is in $xvfb.
start_xvfb() {
  # -displayfd picks a free display number and reports it. -noreset: by default the server starts
  # itself over when its last client leaves, and a program connecting in that moment is refused (a
  # test starting the next copy right after one ended saw "cannot open the display").
  Xvfb -displayfd 4 -screen 0 "${2:-1600x1200}x24" -nolisten tcp -noreset 4>"$1/display" 2>"$1/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # In the sanitizer build: the system's OpenGL driver keeps allocations past its unloading, where no
  # suppression can name it; the window's own objects are SDL's, which the suppressions cover anyway.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# start_window_manager: starts openbox on the server (a pid in $pids) and waits until it runs.
start_window_manager() {
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  pids+=("$!")
  until_ok 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "the window manager did not start: $(cat "$tmp/openbox.log")"
}

# begin_session: a scratch folder $tmp with private runtime, configuration and temporary folders
# (exported), so that a run meets no lock or setting of another and leaves nothing behind; at exit
# the program ($pid, and every pid in $pids) and the server ($xvfb) are killed and $tmp removed.
begin_session() {
  tmp=$(mktemp -d)
  xvfb=""
  pid=""
  pids=()
  trap end_session EXIT
  mkdir -p "$tmp/runtime" "$tmp/config" "$tmp/temp"
  chmod 700 "$tmp/runtime"
  export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/config" TMPDIR="$tmp/temp"
}
end_session() {
  local p
  for p in "$pid" "${pids[@]}"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}

# pin_font: every face drawn with one known file (package fonts-ipafont-gothic), so that a window's
# picture can be compared with a headless run's.
pin_font() {
  export ZORV_FONT_FILE=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  [ -f "$ZORV_FONT_FILE" ] || fail "$ZORV_FONT_FILE is missing: install the package fonts-ipafont-gothic"
}

# fail MESSAGE: says why the test failed, with every program's stderr (the *.err files of $tmp).
fail() {
  echo "FAIL: $*" >&2
  local f
  for f in "$tmp"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# open_game_window ZORVEL GAME_DIR: starts the engine on the game in the background ($pid, stderr in
# window.err) and waits for its window ($wid), placed at 0,0 with the picture at its own size below
# the 20-pixel menu strip. A server that has just started may not take the first connection on a
# loaded machine: the program then ends at once saying so, and is started again.
open_game_window() {
  local attempt
  wid=""
  for attempt in 1 2 3; do
    "$1" "$2" 2>"$tmp/window.err" &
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
  xdotool windowsize --sync "$wid" 640 500
}
