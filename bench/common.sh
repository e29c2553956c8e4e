# Shared by the bench commands: where the game is, the headless setting, and
# "repeat N CMD..." which runs CMD N times and prints the median of every
# figure line it printed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${BUILD_DIR:-$here/../build}"
game="${GAME:-$build/tollenmark}"
runs="${RUNS:-7}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
[ -x "$game" ] || { echo "no game at $game: build it first (cmake --build --preset default)" >&2; exit 1; }

# A fresh save folder for each run, removed at exit.
saves="$(mktemp -d /tmp/tollenmark-bench-XXXXXX)"
trap 'rm -rf "$saves"' EXIT

repeat() {
  local n="$1"
  shift
  local all=""
  for ((k = 1; k <= n; k++)); do
    rm -rf "$saves/run"
    mkdir -p "$saves/run"
    all+="$("$@" 2>/dev/null | grep -E ': ' || true)"$'\n'
  done
  printf '%s' "$all" | awk -f "$here/median.awk"
}
