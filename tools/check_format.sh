#!/usr/bin/env bash
# Fails when a C or C++ source of the repository differs from .clang-format,
# naming each such file and how to mend it. Run by the suite (label format).
set -euo pipefail
cd "$(dirname "$0")/.."
fmt="${CLANG_FORMAT:-clang-format}"
if ! command -v "$fmt" >/dev/null 2>&1; then
  echo "format: $fmt is not installed (tools/setup.sh installs clang-format)"
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.c' -o -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -print)
fi
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done
# One run for every file (one process per file was most of the time): it
# names each line that differs as FILE:LINE:COLUMN.
status=0
report="$(printf '%s\0' "${present[@]}" | xargs -0 "$fmt" --style=file --dry-run --Werror 2>&1 >/dev/null)" || status=$?
mapfile -t off < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): .*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#off[@]} -eq 0 ]; then
  printf '%s\n' "$report"
  echo "format: $fmt failed"
  exit 1
fi
echo "format: ${#files[@]} files read with $("$fmt" --version | head -1)"
if [ ${#off[@]} -gt 0 ]; then
  printf 'format: differs from .clang-format: %s\n' "${off[@]}"
  echo "format: mend with: clang-format -i ${off[*]}"
  exit 1
fi
