#!/usr/bin/env bash
# Start-up to the title on the paced loop (real clock, as a player starts the
# game): the frame the title shows on and the milliseconds since the process
# started, and the frame times of the start-up, median of RUNS runs (7).
#   bench/startup.sh            RUNS=12 bench/startup.sh
source "$(dirname "$0")/common.sh"
echo "# start-up to the title, paced loop, $runs runs: $game --headless --stats --script bench/scripts/to_title.txt"
repeat "$runs" "$game" --headless --stats --save-dir "$saves/run" --script "$here/scripts/to_title.txt" |
  grep -E '^(title: |start-up [a-z]+ ms)'
