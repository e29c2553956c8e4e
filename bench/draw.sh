#!/usr/bin/env bash
# Software drawing times from the test programs' measuring cases: 300
# pictures and 50 text fields drawn still and with 5 texts changing
# (RenderBenchmark in test_platform), and the busiest frame of a first-stage
# battle with every special fired (TheBusiestBattleFrameIsDrawnInSoftwareAndMeasured
# in test_adventure); median of each figure over RUNS runs (7).
#   bench/draw.sh
source "$(dirname "$0")/common.sh"
cases=("test_platform RenderBenchmark.ThreeHundredPicturesAndFiftyTextFields"
       "test_adventure Screen.TheBusiestBattleFrameIsDrawnInSoftwareAndMeasured")
for c in "${cases[@]}"; do
  read -r program filter <<<"$c"
  [ -x "$build/$program" ] || { echo "no test program at $build/$program: build it first" >&2; exit 1; }
  echo "# $runs runs: (cd $build && ./$program --gtest_filter=$filter)"
  repeat "$runs" bash -c 'cd "$1" && "./$2" --gtest_filter="$3"' _ "$build" "$program" "$filter" |
    grep -E 'figure|battle frames'
done
