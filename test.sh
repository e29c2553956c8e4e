#!/usr/bin/env bash
# Installs what is missing, then builds two trees side by side and runs every
# test headless (tools/test_all.py): the default tree builds the game and runs
# the whole suite; the sanitizer tree (clang, AddressSanitizer, LeakSanitizer
# and UBSan) builds what it runs, checks every other test source with clang,
# and runs the platform layer, the shell and the whole game (road, restarts,
# soak) and the fuzz targets (each kept corpus replayed, then a bounded run of
# each). It tells each phase's start and end,
# each finished test label and a progress line at least every 20 s; it ends
# with the failing tests' output, a table of the phases and ctest's closing
# lines. The sanitizer tree takes its pictures, sounds and language files
# from the default tree.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
exec python3 tools/test_all.py
