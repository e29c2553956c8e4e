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

# run [ENV_WORD...] -- ARGS...: the game from $tmp with env(1)'s words before
# it (-u NAME, then NAME=VALUE); the word in-a-deleted-folder runs it from a
# working folder removed after entering it. XDG_DATA_HOME is a folder of
# $tmp unless a row says otherwise, so that no row can touch the user's own
# save; the arguments in row_env (none by default) go to env before the
# row's own. Sets status, writes out and err.
row_env=()
as_user=()
run() {
  local envs=() gone=0
  while [ "$1" != -- ]; do
    if [ "$1" = in-a-deleted-folder ]; then gone=1; else envs+=("$1"); fi
    shift
  done
  shift
  status=0
  (if [ "$gone" = 1 ]; then mkdir "$tmp/gone" && cd "$tmp/gone" && rmdir "$tmp/gone"; else cd "$tmp"; fi &&
     exec env XDG_DATA_HOME="$tmp/data-home" env "${row_env[@]}" env "${envs[@]}" timeout 60 "${as_user[@]}" \
       "$game" "$@") \
    >"$tmp/out" 2>"$tmp/err" || status=$?
}

# row STATUS STREAM FIRST_LINE_PATTERN [ENV_WORD...] -- ARGS...   (STREAM: out or err; the other must stay empty)
row() {
  local want_status=$1 stream=$2 pattern=$3
  shift 3
  run "$@"
  while [ "$1" != -- ]; do shift; done
  shift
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
row 2 err "^tollenmark: cannot read the script $tmp/missing.txt: No such file or directory\$" -- --script "$tmp/missing.txt"
# a flag's value that looks like a flag stays its value
row 2 err '^tollenmark: cannot read the script --help: No such file or directory$' -- --script --help
# only a regular file of at most 1 MiB is read as a script: nothing that never ends or never answers
mkfifo "$tmp/fifo"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$tmp/huge.txt"
row 2 err "^tollenmark: cannot read the script $tmp: a folder, not a regular file\$" -- --script "$tmp"
row 2 err '^tollenmark: cannot read the script /dev/zero: a device, not a regular file$' -- --script /dev/zero
row 2 err "^tollenmark: cannot read the script $tmp/fifo: a FIFO, not a regular file\$" -- --script "$tmp/fifo"
row 2 err "^tollenmark: cannot read the script $tmp/huge.txt: larger than 1 MiB\$" -- --script "$tmp/huge.txt"
# an empty value would quietly mean the default (--save-dir "" the real save)
for flag in --script --save-dir --lang --seed --frames --scale; do
  row 2 err "^tollenmark: $flag needs a value, not an empty one\$" -- "$flag" ""
done
# a working folder that is gone is no error
row 0 out '^usage: tollenmark' -u HOME in-a-deleted-folder -- --help
row 0 out '^$' in-a-deleted-folder -- --headless --fake-clock --frames 3 --save-dir "$tmp/save"

# Where the save goes (the last line of --help), one row per environment:
# HOME unset, empty or relative gives the home folder of the password
# database; a relative XDG_DATA_HOME is ignored.
home=$(getent passwd "$(id -u)" | cut -d: -f6)
save_at() {
  local want=$1
  shift
  run "$@" -- --help
  local last
  last=$(tail -n 1 "$tmp/out")
  [ "$status" -eq 0 ] && [ "$last" = "or in the folder given by --save-dir; now $want" ] ||
    bad "save folder with env $*: status $status, \"$last\" (want $want)"
}
save_at "$home/.local/share/tollenmark" -u HOME -u XDG_DATA_HOME
save_at "$home/.local/share/tollenmark" -u XDG_DATA_HOME HOME=
save_at "$home/.local/share/tollenmark" HOME=relative/home XDG_DATA_HOME=relative/data
save_at "$home/.local/share/tollenmark" -u HOME -u XDG_DATA_HOME in-a-deleted-folder
save_at "$tmp/h/.local/share/tollenmark" HOME="$tmp/h" XDG_DATA_HOME=data
save_at "$tmp/data/tollenmark" HOME=relative XDG_DATA_HOME="$tmp/data"
# A user the password database does not know, without HOME: no save folder,
# so the game does not start, and says why (as root, through setpriv).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && ! getent passwd 54321 >/dev/null; then
  chmod 755 "$tmp"
  as_user=(setpriv --reuid=54321 --regid=54321 --clear-groups)
  save_at "none (no home folder)" -u HOME -u XDG_DATA_HOME
  row 1 err '^tollenmark: no folder for the save: HOME is not an absolute path' -u HOME -u XDG_DATA_HOME -- \
      --headless --frames 1
  as_user=()
fi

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
