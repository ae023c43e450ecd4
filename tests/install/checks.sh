# Checks shared by the install and package tests (sourced). Each check reports what is wrong through
# fail and goes on, so one run names every problem; finish ends the test.
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (install the package $2)"; exit 1; }; }
finish() {
  [ "$fails" = 0 ] || { echo "$fails problem(s)"; exit 1; }
  echo "$1"
}

# check_programs BIN MANDIR VERSION: every program in BIN shows "NAME VERSION" for --version with exit
# code 0 and has a manual page NAME.1 (or NAME.1.gz) in MANDIR.
check_programs() {
  local exe name out code
  for exe in "$1"/*; do
    name=$(basename "$exe")
    out=$("$exe" --version 2>&1) && code=0 || code=$?
    [ "$code" = 0 ] && [ "$out" = "$name $3" ] || fail "$name --version: exit $code, '$out' (want '$name $3')"
    [ -e "$2/$name.1" ] || [ -e "$2/$name.1.gz" ] || fail "$name has no manual page"
  done
}

# check_pages MANDIR: man shows every page (links followed) without a warning of its own or the formatter's.
check_pages() {
  local page warnings
  for page in "$1"/*; do
    warnings=$(cd "$1/.." && MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || echo "man failed")
    [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
  done
}

# check_entry ENTRY ZORVEL: the desktop entry is valid and starts ZORVEL on the folder it is given.
check_entry() {
  local problems
  problems=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $problems"
  [ -z "$problems" ] || fail "desktop-file-validate: $problems"
  grep -qxF "Exec=$2 %f" "$1" || fail "the entry's Exec is $(grep '^Exec=' "$1"), not $2 %f"
  grep -qx 'Icon=zorvel' "$1" || fail "the entry's icon is $(grep '^Icon=' "$1")"
  # File managers offer the entry for folders, and pass the folder (or a file in it) as %f.
  grep -qx 'MimeType=inode/directory;' "$1" || fail "the entry's MimeType is $(grep '^MimeType=' "$1")"
}

# check_entry_opens ENTRY SCRATCH: the entry's command line, %f replaced by a game folder and then by
# a file in it, runs that folder's game (headless, as a file manager would start it otherwise).
check_entry_opens() {
  local exec game=$2/entry-game given out
  exec=$(sed -n 's/^Exec=//p' "$1")
  mkdir -p "$game" "$2/entry-home"
  printf '%s\n' '*define' game '*start' 'mesbox "opened","entry"' end >"$game/0.txt"
  for given in "$game" "$game/0.txt"; do
    out=$2/entry-home/transcript
    rm -f "$out"
    (cd "$2" && env XDG_RUNTIME_DIR="$2/entry-home" XDG_CONFIG_HOME="$2/entry-home" XDG_DATA_HOME="$2/entry-home" \
       TMPDIR="$2/entry-home" ZORV_HEADLESS=1 ZORV_TRANSCRIPT="$out" ${exec/\%f/$given} >/dev/null 2>&1) ||
      fail "the entry's command on $given failed"
    grep -qxF "$(printf 'msgbox\tentry\topened')" "$out" 2>/dev/null || fail "the entry's command on $given did not run the game"
  done
}

# check_icons ICONS: the hicolor theme folder holds the icon at every usual size and as SVG.
check_icons() {
  local size icon got
  [ -f "$1/hicolor/scalable/apps/zorvel.svg" ] || fail "the scalable icon is missing"
  for size in 16 22 24 32 48 64 128 256; do
    icon=$1/hicolor/${size}x${size}/apps/zorvel.png
    got=$(identify -format '%wx%h' "$icon" 2>/dev/null || echo missing)
    [ "$got" = "${size}x${size}" ] || fail "icon $icon is $got, not ${size}x${size}"
  done
}

# check_game SCRATCH BUILD_DIR ENGINE: a game run headless by the built engine and by ENGINE (an
# installed copy): the same exit code (0), the same transcript and the same picture, which shows the
# background and the sprite where they belong. The background is a PNG read through the shipped image
# plug-in once the build has plug-ins (a game naming the Windows library, as games do), else a BMP.
check_game() {
  local scratch=$1 game=$1/game define=() background=bg.bmp format=BMP3
  mkdir -p "$game"
  if compgen -G "$2/plugins/*.so" >/dev/null; then
    define=('spi "ifpng.spi|png"')
    background=bg.png format=PNG24
  fi
  convert -size 640x480 gradient:'#102040-#c0a060' -type TrueColor "$format:$game/$background"
  convert -size 100x80 xc:black -fill '#e02020' -draw 'rectangle 10,10 89,69' -type TrueColor BMP3:"$game/spr.bmp"
  printf '%s\n' '*define' "${define[@]}" game '*start' resettimer "bg \"$background\",1" 'lsp 1,":c;spr.bmp",200,150' \
    'print 1' 'waittimer 500' end >"$game/0.txt"
  printf 'sleep 200\nshot picture\n' >"$scratch/game.tape"
  echo "game: $background background" >&2
  run_game() {  # name, engine
    local dir=$scratch/$1
    mkdir -p "$dir/home"
    (cd "$scratch" && env XDG_RUNTIME_DIR="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_DATA_HOME="$dir/home" TMPDIR="$dir/home" \
       "$2" --tape game.tape --transcript "$dir/transcript" --shots "$dir/shots" --idle-limit 1000 "$game" \
       2>"$dir/stderr") && echo 0 >"$dir/code" || echo $? >"$dir/code"
  }
  run_game built "$2/engine/zorvel"
  run_game other "$3"
  local a=$scratch/built b=$scratch/other
  [ "$(cat "$b/code")" = 0 ] || fail "$3 ended with $(cat "$b/code"): $(cat "$b/stderr")"
  cmp -s "$a/code" "$b/code" || fail "exit codes differ: $(cat "$a/code") and $(cat "$b/code")"
  cmp -s "$a/transcript" "$b/transcript" || fail "transcripts differ: $(diff "$a/transcript" "$b/transcript" 2>&1 | head -5)"
  cmp -s "$a/shots/picture.png" "$b/shots/picture.png" || fail "the pictures differ"
  pixel() { convert "$b/shots/picture.png" -format "%[hex:p{$1}]" info: 2>/dev/null || echo none; }
  [ "$(pixel 5,0)" = 102040 ] || fail "the background's top is $(pixel 5,0), not 102040"
  [ "$(pixel 250,190)" = E02020 ] || fail "the sprite's inside is $(pixel 250,190), not E02020"
  [ "$(pixel 205,155)" = 000000 ] || fail "the sprite's border is $(pixel 205,155), not 000000"
}
