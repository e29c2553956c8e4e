#!/usr/bin/env bash
# Compiler launcher of the programs a tree builds only to check them: runs
# the compile command given with -fsyntax-only (parsing and every diagnostic,
# no code), then leaves an empty object file where the command names one, so
# that the build tool counts the step done until the source changes.
set -euo pipefail
out=""
prev=""
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out="$arg"; fi
  prev="$arg"
done
"$@" -fsyntax-only
if [ -n "$out" ]; then : >"$out"; fi
