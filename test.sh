#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the whole suite, a short bounded fuzz run over the save loader, then the
# game's road, restarts and a short soak under AddressSanitizer,
# LeakSanitizer and UBSan.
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

# Only the executable and the whole-game tests are built with the sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
