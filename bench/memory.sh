#!/usr/bin/env bash
# Peak resident memory (VmHWM) per phase, median of RUNS runs (7):
#   at the title        the game started to its title and left there;
#   first victory       the road of battle.sh, to the stage list after the first victory;
#   soak                SOAK_BATTLES battles (30; 300 for the long form) by the whole-game
#                       soak test, one run (its own line gives resident sizes per battle).
#   bench/memory.sh     SOAK_BATTLES=300 bench/memory.sh     SOAK_BATTLES=0 bench/memory.sh (no soak)
source "$(dirname "$0")/common.sh"
echo "# at the title, $runs runs: $game --headless --fake-clock --stats --script bench/scripts/to_title.txt"
repeat "$runs" "$game" --headless --fake-clock --seed 1 --stats --save-dir "$saves/run" \
  --script "$here/scripts/to_title.txt" | grep -E '^resident MiB'
echo "# through the first victory, $runs runs: $game --headless --fake-clock --stats --script bench/scripts/first_victory.txt"
repeat "$runs" "$game" --headless --fake-clock --seed 1 --stats --save-dir "$saves/run" \
  --script "$here/scripts/first_victory.txt" | grep -E 'resident MiB'
soak="${SOAK_BATTLES:-30}"
if [ "$soak" -gt 0 ]; then
  echo "# soak of $soak battles, one run: TOLLENMARK_SOAK_BATTLES=$soak $build/test_game --gtest_filter=Soak.StageAfterStageMemoryStaysFlat"
  (cd "$build" && TOLLENMARK_SOAK_BATTLES="$soak" ./test_game --gtest_filter=Soak.StageAfterStageMemoryStaysFlat |
    grep -E '^soak:')
fi
