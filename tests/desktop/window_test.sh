#!/usr/bin/env bash
# The game's window under Xvfb with a window manager (openbox): F11 and Alt+Enter toggle full
# screen and back; size, place and full screen come back after a restart, and a saved place
# that no longer fits the screen is ignored; with GDK_SCALE=2 the game draws twice the pixels.
# Usage: window_test.sh TESSAVOY_BINARY
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
xvfb="" wm="" game=""
cleanup() {   # keeps the exit status: a kill of a process already gone must not replace it
  local status=$?
  for pid in "$game" "$wm" "$xvfb"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
# Status 75 says only that the first window of the run never came (retry_once.sh may try once
# more); every other failure is status 1.
fail_status=1
fail() { echo "FAIL: $*"; [ -f "$tmp/game.log" ] && tail -5 "$tmp/game.log"; exit "$fail_status"; }
. "$here/cannot_run.sh"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || cannot_run "the game's window (full screen, place kept, HiDPI): no $tool"
done

screenW=2400 screenH=2160
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 ${screenW}x${screenH}x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"
openbox --sm-disable >/dev/null 2>&1 & wm=$!
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

# A data folder past the first play, so no tutorial opens.
data() {
  mkdir -p "$1"
  sqlite3 "$1/prefs.sqlite" "create table if not exists prefs(key TEXT PRIMARY KEY NOT NULL, value);
    insert or replace into prefs values('Setting_KeyPlayCount', 1);"
}
find_window() {
  win="$(xdotool search --onlyvisible --name '^Tessavoy$' 2>/dev/null | tail -1 || true)"
}
start() {   # DATA_DIR [args]: starts the game, sets $win once its window is mapped
  local dir="$1"; shift
  local loaded
  loaded="$(grep -c 'Scene loaded: Battle' "$tmp/game.log" 2>/dev/null || true)"
  "$bin" --data-dir "$dir" --seed 5 "$@" 2>>"$tmp/game.log" & game=$!
  win=""
  for _ in $(seq 600); do   # a loaded machine starts a sanitizer build slowly: 60 s at most
    find_window
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    [ -z "${first_window_seen:-}" ] && fail_status=75
    fail "no window (game $(kill -0 "$game" 2>/dev/null && echo running || echo gone))"
  fi
  first_window_seen=1
  # Keys sent while the game is still starting could arrive before its loop reads them:
  # wait until the board is up.
  for _ in $(seq 600); do
    [ "$(grep -c 'Scene loaded: Battle' "$tmp/game.log" || true)" -gt "${loaded:-0}" ] && break
    sleep 0.1
  done
  [ "$(grep -c 'Scene loaded: Battle' "$tmp/game.log" || true)" -gt "${loaded:-0}" ] || fail "the board did not come up"
  find_window
}
stop() {   # closes the window as a window manager's close button does; 20 s at most
  /usr/bin/python3 "$here/../../tools/wm_close.py" Tessavoy >/dev/null || fail "no window to close"
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game did not exit after its window was closed"
  wait "$game" || fail "the game exited with $?"
  game=""
}
geometry() {   # prints "X Y W H" of the window's drawing area
  local g
  # The renderer's set-up may map and drop a first window: look again if this one is gone.
  g="$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || { find_window; g="$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || true; }
  local X=? Y=? WIDTH=? HEIGHT=?
  eval "$(echo "$g" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
  echo "$X $Y $WIDTH $HEIGHT"
}
# Waits (15 s at most) for the window's geometry to match the pattern.
expect() {
  local want="$1" what="$2" got=""
  for _ in $(seq 150); do
    got="$(geometry)"
    [[ $got =~ ^$want$ ]] && return 0
    sleep 0.1
  done
  fail "$what: window at '$got', expected '$want'"
}
key() { xdotool key --window "$win" "$1"; }
full="0 0 $screenW $screenH"

# Full screen and back, with either key.
data "$tmp/a"
start "$tmp/a"
expect "[0-9]+ [0-9]+ 540 960" "a new window"
before="$(geometry)"
key F11;        expect "$full" "F11"
key F11;        expect "$before" "F11 again"
key alt+Return; expect "$full" "Alt+Enter"
key alt+Return; expect "$before" "Alt+Enter again"
stop

# Size and place come back; so does full screen, and leaving it returns to the saved window.
data "$tmp/b"
start "$tmp/b"
expect "[0-9]+ [0-9]+ 540 960" "a new window"
xdotool windowsize "$win" 600 900 windowmove "$win" 300 200
expect "[0-9]+ [0-9]+ 600 900" "resized"
sleep 0.3
placed="$(geometry)"
stop
grep -q '"width":600,"height":900' "$tmp/b/window.json" || fail "window.json: $(cat "$tmp/b/window.json")"
start "$tmp/b"
expect "$placed" "after a restart"
key F11; expect "$full" "F11"
stop
grep -q '"fullscreen":true' "$tmp/b/window.json" || fail "full screen not kept: $(cat "$tmp/b/window.json")"
start "$tmp/b"
expect "$full" "full screen after a restart"
key F11; expect "$placed" "leaving full screen after a restart"
stop

# A place off every screen, or a size larger than the screen: the default window, centred.
for saved in '{"x":5000,"y":3000,"width":600,"height":900,"fullscreen":false}' \
             '{"x":0,"y":0,"width":3000,"height":2500,"fullscreen":false}'; do
  data "$tmp/c"
  echo "$saved" >"$tmp/c/window.json"
  start "$tmp/c"
  expect "[0-9]+ [0-9]+ 540 960" "saved $saved"
  read -r x y _ _ <<<"$(geometry)"
  cx=$(( (screenW - 540) / 2 )) cy=$(( (screenH - 960) / 2 ))
  (( x > cx - 40 && x < cx + 40 && y > cy - 60 && y < cy + 60 )) || fail "not centred: $x,$y (saved $saved)"
  stop
  rm -rf "$tmp/c"
done

# Scale 2: the same frame at twice the pixels, drawn at that size.
for scale in 1 2; do
  data "$tmp/s$scale"
  GDK_SCALE=$scale timeout 60 "$bin" --data-dir "$tmp/s$scale" --seed 4 --frames 200 --screenshot "$tmp/s$scale.png" \
    2>>"$tmp/game.log" || fail "screenshot at scale $scale"
done
/usr/bin/python3 "$here/hidpi_check.py" "$tmp/s1.png" "$tmp/s2.png"
echo "window test passed"
