#!/usr/bin/env bash
# Installs what is missing, builds the game and what it loads (its pictures,
# sounds and language files; no test program) and starts it in a window.
# Extra arguments go to the game (see README.md).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset game -j "$(nproc)"
exec ./build/tollenmark "$@"
