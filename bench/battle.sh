#!/usr/bin/env bash
# A battle's frame times: a new game played by script to the first victory
# (hero choice, map, home, stage list, loading card, the first battle of
# location 1 to its victory and the stage list after it) under the fake clock,
# frames back to back; the figures of each screen, median of RUNS runs (7).
#   bench/battle.sh
source "$(dirname "$0")/common.sh"
echo "# road to the first victory, fake clock, $runs runs: $game --headless --fake-clock --seed 1 --stats --script bench/scripts/first_victory.txt"
repeat "$runs" "$game" --headless --fake-clock --seed 1 --stats --save-dir "$saves/run" \
  --script "$here/scripts/first_victory.txt" | grep -E ' ms: |^frames'
