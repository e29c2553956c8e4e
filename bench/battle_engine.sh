#!/usr/bin/env bash
# The battle engine alone, headless and without drawing: stage 1-5 played by
# the new-game team to its end (the test BattleRun.AWholeStagePlaysHeadlessToItsEnd,
# which prints the figure); frames, seconds and frames a second, median of
# RUNS runs (7).
#   bench/battle_engine.sh
source "$(dirname "$0")/common.sh"
program="${TEST_PROGRAM:-$build/test_adventure}"
filter=BattleRun.AWholeStagePlaysHeadlessToItsEnd
[ -x "$program" ] || { echo "no test program at $program: build it first" >&2; exit 1; }
echo "# battle engine, $runs runs: (cd $build && $program --gtest_filter=$filter)"
repeat "$runs" bash -c 'cd "$1" && "$2" --gtest_filter="$3"' _ "$build" "$program" "$filter" | grep -E '^stage '
