#!/usr/bin/env bash
# The game's window on an X server of its own (Xvfb, a 1600 x 1000 screen,
# openbox as the window manager), driven as a player would with xdotool:
#   - its class is the desktop entry's StartupWMClass and it carries a
#     64 x 64 icon;
#   - --scale 8 takes the largest scale that fits (2) and says so;
#   - --fullscreen, and F11 from the window, fill the screen; Alt+Enter goes
#     back to the window;
#   - in each of these a click on the title's start button reaches it (the
#     hero choice follows), the stage letterboxed in whatever size the
#     window has.
# Skips (77) only where Xvfb is not installed; tools/setup.sh installs it
# and the other X tools.
# usage: window_test.sh TOLLENMARK DESKTOP_ENTRY
set -uo pipefail
game=$1 entry=$2
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
for tool in openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/setup.sh installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$tmp"/*.err; do [ -s "$f" ] && { echo "== $f" >&2; head -c 2000 "$f" >&2; }; done
  exit 1
}
screen_w=1600 screen_h=1000 stage_w=640 stage_h=360

# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(cat "$tmp/display")"
# The renderer is the game's own choice (on a machine without a graphics
# device, SDL's software one), not the test environment's.
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# start NAME ARGS...: the game in the background, playing to the title,
# dumping the display tree and waiting up to 100 s for the hero choice;
# sets pid and wid (its window).
start() {
  local name=$1
  shift
  printf 'until btn_start 2000\ntree %s\nuntil text_choose_char 2400\n' "$tmp/$name.json" >"$tmp/$name.txt"
  (cd "$tmp" && exec "$game" --seed 1 --lang en --save-dir "$tmp/save-$name" --script "$tmp/$name.txt" "$@") \
    >"$tmp/$name.out" 2>"$tmp/$name.err" &
  pid=$!
  pids+=("$pid")
  wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "$name: no window of the game showed"
  for _ in $(seq 1200); do [ -s "$tmp/$name.json" ] && break; sleep 0.1; done
  [ -s "$tmp/$name.json" ] || fail "$name: the title never showed"
}

size() { xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'; }

# wait_size WxH: the window takes that size within 10 s.
wait_size() {
  for _ in $(seq 100); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "the window is $(size), not $1"
}

# keys KEY...: typed into the game's window, which is brought to the front first.
keys() {
  timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "$@"
}

# The centre of the element NAME in stage pixels, from a tree dump: its x
# and y added up along its path, plus half its width and height.
centre() {
  awk -v want="\"name\": \"$2\"" '
    /^ *\{/ { d++; x[d] = 0; y[d] = 0; mine[d] = 0; next }
    /^ *\}/ { d--; next }
    index($0, want) { mine[d] = 1 }
    /"x":/ { v = $2; sub(",", "", v); x[d] = v }
    /"y":/ { v = $2; sub(",", "", v); y[d] = v }
    /"width":/ { v = $2; sub(",", "", v); w = v }
    /"height":/ {
      v = $2; sub(",", "", v)
      if (mine[d]) {
        sx = 0; sy = 0
        for (i = 1; i <= d; ++i) { sx += x[i]; sy += y[i] }
        print sx + w / 2, sy + v / 2
        exit
      }
    }' "$1"
}

# click_start NAME: clicks the start button where the letterboxed stage
# shows it in the window, and the game reaches the hero choice and ends.
click_start() {
  local name=$1 at
  at=$(centre "$tmp/$name.json" btn_start)
  [ -n "$at" ] || fail "$name: no btn_start in the tree"
  local point
  point=$(echo "$(size) $at" | awk -v sw=$stage_w -v sh=$stage_h '{
    split($1, wh, "x"); s = wh[1] / sw; if (wh[2] / sh < s) s = wh[2] / sh
    printf "%d %d", (wh[1] - sw * s) / 2 + $2 * s, (wh[2] - sh * s) / 2 + $3 * s }')
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $point click 1
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$name: the click at $point ($at on the stage) did not reach btn_start"
  wait "$pid" || fail "$name: the game ended with status $?"
}

# The window's class and icon; a scale too large for the screen.
start scale --scale 8
want_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$want_class" ] || fail "the desktop entry has no StartupWMClass"
class=$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p')
[ "$class" = "$want_class" ] || fail "the window's class is \"$class\", the desktop entry's \"$want_class\""
icon=$(xprop -id "$wid" -f _NET_WM_ICON 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON(CARDINAL) = //p' | tr -d ' ')
IFS=, read -r -a values <<<"$icon"
[ "${#values[@]}" -eq $((2 + 64 * 64)) ] && [ "${values[0]}" = 64 ] && [ "${values[1]}" = 64 ] ||
  fail "the window has no 64 x 64 icon: ${icon:0:80}"
[ "$(printf '%s\n' "${values[@]:2}" | sort -u | wc -l)" -gt 16 ] || fail "the window's icon is nearly one colour"
wait_size 1280x720
grep -qx 'tollenmark: --scale 8 makes a 5120 x 2880 window, larger than the 1600 x 1000 screen; using 2' \
  "$tmp/scale.err" || fail "--scale 8 did not say it took 2"
click_start scale

# Full screen from the start, then back to the window with Alt+Enter.
start full --fullscreen
wait_size ${screen_w}x${screen_h}
keys alt+Return
wait_size 1280x720
click_start full

# From a window at scale 1 into full screen with F11.
start f11 --scale 1
wait_size 640x360
keys F11
wait_size ${screen_w}x${screen_h}
click_start f11
echo "window ok"
