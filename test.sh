#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the whole suite, and beside it a short bounded fuzz run and the platform
# layer, the shell and the whole game (road, restarts, soak) under
# AddressSanitizer, LeakSanitizer and UBSan. The sanitizer tree takes its
# pictures, sounds and language files from the default tree.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs="$(nproc)"

cmake --preset default >/dev/null
cmake --preset fuzz >/dev/null
cmake --preset asan >/dev/null
cmake --build --preset default -j "$jobs"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
# The three runs share the machine at once; their logs are printed after, the
# suite's last so that its closing line ends the output.
run() {
  local name="$1"; shift
  if "$@" >"$logs/$name.log" 2>&1; then echo passed >"$logs/$name.status"; else echo FAILED >"$logs/$name.status"; fi
}
run suite ctest --preset default -j "$jobs" &
run fuzz bash -c "cmake --build --preset fuzz -j $jobs && ctest --preset fuzz" &
run sanitizers bash -c "cmake --build --preset asan -j $jobs && ctest --preset asan -j $jobs" &
wait

status=0
for name in fuzz sanitizers suite; do
  echo "== $name: $(cat "$logs/$name.status")"
  cat "$logs/$name.log"
  [ "$(cat "$logs/$name.status")" = passed ] || status=1
done
exit "$status"
