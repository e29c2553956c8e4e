#!/usr/bin/env bash
# Heap kept by each start-up picture loader (and by the fonts), the loaders
# run one at a time in the start-up order; median of RUNS runs (7).
#   bench/heap.sh
source "$(dirname "$0")/common.sh"
tool="$build/bench_heap_by_loader"
[ -x "$tool" ] || { echo "build it first: cmake --build --preset default --target bench_heap_by_loader" >&2; exit 1; }
echo "# heap kept MiB and peak resident MiB while it loads, $runs runs: $tool"
all=""
for ((k = 1; k <= runs; k++)); do
  all+="$("$tool" | sed -E 's/^(fonts, 8 sizes|all loaders|[A-Za-z_]+_pic) +/\1: /')"$'\n'
done
printf '%s' "$all" | grep -v '^loader' | awk -f "$here/median.awk"
