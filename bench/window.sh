#!/usr/bin/env bash
# The game as a player runs it: a window on a virtual X display (Xvfb), the
# game's own renderer (below) and the
# dummy sound device, which is opened, so every sound is loaded and mixed.
# Medians of RUNS runs (7) of:
#   title          start-up to the title on the paced loop: the title's frame
#                  and milliseconds since the start, the peak resident size,
#                  the start-up's frame times (frame ms: update and drawing);
#   road           the road of battle.sh to the first victory under the fake
#                  clock: peak resident size and the frame times of each screen
#                  (its start-up frames wait for every picture to decode, as the
#                  fake clock does; the title run gives the start-up's real ones);
#   idle CPU       share of one core the game process (and the X server) use
#                  over ten seconds left alone, paced: on the title, on the
#                  map, in the first battle, and on the title in the background
#                  (deactivated), between two marker files its script writes.
# The renderer is the game's own choice: SDL's software renderer drawing
# straight into the window where no graphics device is found (no OpenGL
# loaded at all), else SDL's accelerated default. RENDERER=opengl or
# RENDERER=software sets SDL_RENDER_DRIVER to measure one of them anyway.
#   bench/window.sh     RUNS=5 bench/window.sh     PARTS="idle" bench/window.sh
#   RENDERER=opengl bench/window.sh
source "$(dirname "$0")/common.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
case "${RENDERER:-default}" in
  default) ;;
  software) export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ;;
  *) export SDL_RENDER_DRIVER="$RENDERER" ;;
esac
parts="${PARTS:-title road idle}"

# A display of its own: Xvfb picks a free number and writes it to fd 3.
work="$(mktemp -d /tmp/tollenmark-window-XXXXXX)"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$saves" "$work"' EXIT
for ((k = 0; k < 100; k++)); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# Clock ticks (user + system) of a process so far, all its threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
now_ns() { date +%s%N; }
wait_file() {
  local f="$1" pid="$2"
  while [ ! -e "$f" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  [ -e "$f" ]
}

# One idle run: "idle CPU LABEL: game G % of a core, X server X %".
idle_once() {
  local label="$1" script="$2"
  rm -f "$work"/idle_*.json
  (cd "$work" && exec "$game" --seed 1 --save-dir "$saves/run" --script "$here/scripts/$script") >/dev/null 2>&1 &
  local pid=$!
  if ! wait_file "$work/idle_start.json" "$pid"; then
    wait "$pid" || true
    return
  fi
  local g0 x0 t0 g1 x1 t1
  g0=$(ticks "$pid") x0=$(ticks "$xvfb") t0=$(now_ns)
  wait_file "$work/idle_end.json" "$pid" || true
  g1=$(ticks "$pid") x1=$(ticks "$xvfb") t1=$(now_ns)
  wait "$pid" || true
  awk -v l="$label" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { s = ns / 1e9; printf "idle CPU %s: game %.1f %% of a core, X server %.1f %%\n", l, 100 * g / hz / s, 100 * x / hz / s }'
}

echo "# in a window: DISPLAY=$DISPLAY (Xvfb 1280x800x24), SDL_AUDIODRIVER=dummy, ${RENDERER:-default} renderer, $runs runs"
case " $parts " in *" title "*)
  echo "# start-up to the title, paced: $game --stats --script bench/scripts/to_title.txt"
  repeat "$runs" "$game" --stats --save-dir "$saves/run" --script "$here/scripts/to_title.txt" |
    grep -E '^(title: |resident MiB|window renderer|start-up (frame|update|render) ms)'
  ;;
esac
case " $parts " in *" road "*)
  echo "# road to the first victory, fake clock: $game --fake-clock --seed 1 --stats --script bench/scripts/first_victory.txt"
  repeat "$runs" "$game" --fake-clock --seed 1 --stats --save-dir "$saves/run" \
    --script "$here/scripts/first_victory.txt" | grep -E '^(frames|resident MiB)| ms: '
  ;;
esac
case " $parts " in *" idle "*)
  echo "# idle CPU over 10 s, paced: $game --seed 1 --script bench/scripts/idle_{title,map,battle,background}.txt"
  all=""
  for ((k = 1; k <= runs; k++)); do
    for screen in title map battle background; do
      rm -rf "$saves/run"
      mkdir -p "$saves/run"
      all+="$(idle_once "$screen" "idle_$screen.txt")"$'\n'
    done
  done
  printf '%s' "$all" | awk -f "$here/median.awk"
  ;;
esac
