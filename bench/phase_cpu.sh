#!/usr/bin/env bash
# The CPU time of each phase of ./test.sh on a fresh clone, the phases run
# one after the other (test.sh runs them side by side) so that each figure
# is that phase's own: configure, the default build, the sanitizer build,
# the suite, the sanitizer tests and the fuzz tests. No build cache, as in
# bench/ci_time.sh.
#
# usage: bench/phase_cpu.sh [REF] [RUNS]
#   REF   commit of this repository to clone (default HEAD)
#   RUNS  fresh clones measured one after the other (default 1)
# Prints a line per phase and run (wall, CPU in seconds and minutes, load
# average after it), then the medians; each phase's output is kept in the
# folder printed first (KEEP=DIR chooses it).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
ref="$(git -C "$here" rev-parse "${1:-HEAD}")"
runs="${2:-1}"
keep="${KEEP:-$(mktemp -d /tmp/phase_cpu.XXXXXX)}"
mkdir -p "$keep"
echo "phase_cpu: $ref, $runs fresh clone(s), logs in $keep"

unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
unset CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_MAXSIZE CCACHE_DISABLE
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs="$(nproc)"

results="$keep/results.txt"
: >"$results"
phase() {
  local name="$1"
  shift
  TIMEFORMAT='%R %U %S'
  { time "$@" >"$keep/$name-$run.log" 2>&1; } 2>"$keep/$name-$run.time" ||
    { echo "$name failed; its output: $keep/$name-$run.log" >&2; exit 1; }
  read -r wall user sys <"$keep/$name-$run.time"
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%s: wall %.0f s, cpu %.0f s = %.1f min, load after %s\n", n, w, u + s, (u + s) / 60, l }' |
    tee -a "$results"
}
for run in $(seq 1 "$runs"); do
  dir="$keep/clone-$run"
  rm -rf "$dir"
  git clone -q --no-local "$here" "$dir"
  git -C "$dir" checkout -q "$ref"
  cd "$dir"
  phase configure bash -c "cmake --preset default && cmake --preset asan"
  phase build_default cmake --build --preset default -j "$jobs"
  phase build_sanitizer cmake --build --preset asan -j "$jobs"
  phase suite ctest --preset default -j "$jobs"
  phase sanitize ctest --preset asan -j "$jobs"
  phase fuzz ctest --preset fuzz -j 8
  cd "$here"
  rm -rf "$dir"
done
awk -f "$here/bench/median.awk" "$results"
