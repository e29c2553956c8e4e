#!/usr/bin/env bash
# Times ./test.sh on a fresh clone, as CI would run it: wall time, CPU time
# (user plus system of every process it starts), the longest silence between
# two lines of its output, its exit status and the load average before and
# after. No build cache: the compiler launchers and ccache's variables are
# unset, so every source is compiled.
#
# usage: bench/ci_time.sh [REF] [RUNS]
#   REF   commit of this repository to clone (default HEAD)
#   RUNS  fresh clones timed one after the other (default 3)
# Each run's whole output and its phases' logs (build/test-logs) are kept in
# the folder printed first (KEEP=DIR chooses it); the last line is the median
# of each figure over the runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
ref="${1:-HEAD}"
runs="${2:-3}"
ref="$(git -C "$here" rev-parse "$ref")"
keep="${KEEP:-$(mktemp -d /tmp/ci_time.XXXXXX)}"
mkdir -p "$keep"
echo "ci_time: $ref, $runs fresh clone(s), logs in $keep"

unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
unset CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_MAXSIZE CCACHE_DISABLE

# Reads the output of test.sh and passes it on with the seconds since the
# start in front; at the end writes the longest gap between two lines.
stamp() {
  local start="$EPOCHREALTIME" last="$EPOCHREALTIME" gap=0 now d
  while IFS= read -r line; do
    now="$EPOCHREALTIME"
    d="$(awk -v a="$last" -v b="$now" 'BEGIN { printf "%.1f", b - a }')"
    awk -v d="$d" -v g="$gap" 'BEGIN { exit !(d > g) }' && gap="$d"
    last="$now"
    printf '%6.1f %s\n' "$(awk -v a="$start" -v b="$now" 'BEGIN { print b - a }')" "$line"
  done
  echo "$gap" >"$1"
}

results="$keep/results.txt"
: >"$results"
for run in $(seq 1 "$runs"); do
  dir="$keep/clone-$run"
  rm -rf "$dir"
  git clone -q --no-local "$here" "$dir"
  git -C "$dir" checkout -q "$ref"
  load_before="$(cut -d' ' -f1 /proc/loadavg)"
  TIMEFORMAT='%R %U %S'
  status=0
  { time (cd "$dir" && ./test.sh 2>&1 | stamp "$keep/gap-$run" >"$keep/run-$run.log"; exit "${PIPESTATUS[0]}") ; } \
    2>"$keep/time-$run" || status=$?
  load_after="$(cut -d' ' -f1 /proc/loadavg)"
  read -r wall user sys <"$keep/time-$run"
  line="$(awk -v w="$wall" -v u="$user" -v s="$sys" -v g="$(cat "$keep/gap-$run")" \
    -v st="$status" -v lb="$load_before" -v la="$load_after" \
    'BEGIN { printf "run: wall %.0f s, cpu %.0f s = %.1f min, longest silence %.0f s, exit %d, load before %s after %s", w, u + s, (u + s) / 60, g, st, lb, la }')"
  echo "$line" | tee -a "$results"
  cp -r "$dir/build/test-logs" "$keep/test-logs-$run" 2>/dev/null || true
  rm -rf "$dir"
done
awk -f "$here/bench/median.awk" "$results"
