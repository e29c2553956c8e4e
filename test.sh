#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the whole suite, then a short bounded fuzz run over the save loader.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs="$(nproc)"

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
