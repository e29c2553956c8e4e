#!/usr/bin/env bash
# The executable's answers to its flags: exit status, the stream it writes
# to and that stream's first line, one row per case.
# usage: flags_test.sh TOLLENMARK VERSION
set -uo pipefail
game=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/a-file"
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# row STATUS STREAM FIRST_LINE_PATTERN -- ARGS...   (STREAM: out or err; the other must stay empty)
# The game runs under env with the arguments in row_env (none by default).
row_env=()
row() {
  local want_status=$1 stream=$2 pattern=$3
  shift 4
  local status=0
  (cd "$tmp" && env "${row_env[@]}" "$game" "$@") >"$tmp/out" 2>"$tmp/err" || status=$?
  local other=err
  [ "$stream" = err ] && other=out
  local first
  first=$(head -n 1 "$tmp/$stream")
  if [ "$status" -ne "$want_status" ] || ! [[ "$first" =~ $pattern ]] || [ -s "$tmp/$other" ]; then
    bad "${row_env[*]} tollenmark $*: status $status (want $want_status), first line of std$stream \"$first\"" \
        "(want /$pattern/), std$other: $(head -c 200 "$tmp/$other")"
  fi
}

row 0 out '^usage: tollenmark \[FLAG\.\.\.\]$' -- --help
row 0 out '^usage: tollenmark' -- --headless --help
row 0 out "^tollenmark ${version//./\\.}\$" -- --version
row 2 err '^tollenmark: unknown flag --bogus$' -- --bogus
row 2 err '^tollenmark: --seed needs a value$' -- --seed
row 2 err '^tollenmark: --seed wants a whole number, not "x"$' -- --seed x
row 2 err "^tollenmark: --save-dir $tmp/a-file is not a folder\$" -- --save-dir "$tmp/a-file"
row 2 err "^tollenmark: cannot read the script $tmp/missing.txt\$" -- --script "$tmp/missing.txt"
row 2 err "^tollenmark: cannot read the script $tmp\$" -- --script "$tmp"
# a flag's value that looks like a flag stays its value
row 2 err '^tollenmark: cannot read the script --help$' -- --script --help

# A window needs a display: without one, or with a DISPLAY that names no
# server, one line and status 1 (SDL would otherwise run unseen on its
# offscreen driver); an explicit SDL_VIDEODRIVER=dummy, as the tests set it, runs.
# The stale display is a number with no X server socket; XDG_RUNTIME_DIR
# names a folder without a Wayland socket, so Wayland is tried and fails too.
stale=9999
while [ -e "/tmp/.X11-unix/X$stale" ]; do stale=$((stale - 1)); done
no_display=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
row_env=("${no_display[@]}")
row 1 err '^tollenmark: no display: DISPLAY and WAYLAND_DISPLAY are not set \(--headless plays without a window\)$' \
  -- --frames 48 --save-dir "$tmp/save-none"
row_env=("${no_display[@]}" DISPLAY=":$stale" XDG_RUNTIME_DIR="$tmp")
row 1 err "^tollenmark: cannot open the display DISPLAY=:$stale "'\(--headless plays without a window\)$' \
  -- --frames 48 --save-dir "$tmp/save-stale"
row_env=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
row 0 out '^$' -- --frames 48 --save-dir "$tmp/save-dummy"
row_env=()
[ ! -e "$tmp/save-none" ] && [ ! -e "$tmp/save-stale" ] || bad "a game without a display wrote a save"

# Without a sound device the game's one "running silent" line is all
# stderr holds (libasound has lines of its own to print); with one, nothing.
(cd "$tmp" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa "$game" --frames 2 --save-dir "$tmp/save-alsa") \
  >/dev/null 2>"$tmp/err" || bad "the game without a sound device failed: $(cat "$tmp/err")"
lines=$(wc -l <"$tmp/err")
if [ "$lines" -gt 1 ] || { [ "$lines" -eq 1 ] && ! grep -q '^sound: .*; running silent$' "$tmp/err"; }; then
  bad "with ALSA and no device stderr holds more than the running-silent line: $(head -c 600 "$tmp/err")"
fi

# The usage after a bad flag, on stderr.
(cd "$tmp" && "$game" --bogus) 2>"$tmp/err" >/dev/null
grep -q '^usage: tollenmark' "$tmp/err" || bad "no usage after an unknown flag"

# --help names every flag, every script command on a line of its own, and the save's folder.
"$game" --help >"$tmp/help"
for flag in --headless --script --save-dir --lang --seed --fake-clock --stats --frames --scale --fullscreen --help \
            --version; do
  grep -qE "^  $flag( |\$)" "$tmp/help" || bad "--help lacks $flag"
done
for cmd in frames until until-text click tap 'key back' deactivate activate clock screenshot tree expect-text \
           expect-no-text save-dump; do
  grep -qE "^  $cmd( |\$)" "$tmp/help" || bad "--help lacks the script command $cmd"
done
grep -qF '$XDG_DATA_HOME/tollenmark/' "$tmp/help" || bad "--help does not say where the save is"

[ "$failures" -eq 0 ] && echo "flags ok"
exit $((failures > 0))
