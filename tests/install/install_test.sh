#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout, plays the
# installed game to its title from another working folder, checks the data
# search (../share/tollenmark, $XDG_DATA_DIRS, nothing found) and validates
# the desktop entry and the metadata.
# usage: install_test.sh BUILD_DIR APP_ID TITLE_SCRIPT
set -euo pipefail
build=$1 id=$2 title=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

for f in bin/tollenmark share/tollenmark/lang share/tollenmark/pic/hero_1.png share/tollenmark/sound \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/tollenmark.6.gz \
         share/doc/tollenmark/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/tollenmark" ] || fail "bin/tollenmark is not executable"
[ "$(ls "$prefix/bin")" = tollenmark ] || fail "bin/ holds more than the game: $(ls "$prefix/bin")"
for size in 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "missing icon $icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
[ -z "$(find "$prefix" -name .generated)" ] || fail "build stamps were installed"
zcat "$prefix/share/man/man6/tollenmark.6.gz" | grep -q '^\.TH TOLLENMARK 6' || fail "the manual page has no title line"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
# The window's class is the app id (window_test.sh reads it from the window).
grep -q "^StartupWMClass=$id\$" "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry's StartupWMClass is not $id"
# The window's icon is the installed 64 px icon.
cmp -s "$prefix/share/tollenmark/pic/app_icon.png" "$prefix/share/icons/hicolor/64x64/apps/$id.png" ||
  fail "the window's icon differs from the installed one"
# No address in the metadata that leads nowhere: a screenshot comes with a real one.
! grep -q '<screenshot' "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata names a screenshot address"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata launches another desktop entry"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# The installed game from another working folder: data from ../share/tollenmark.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
XDG_DATA_DIRS=$tmp/nowhere "$prefix/bin/tollenmark" --headless --fake-clock --seed 1 \
  --save-dir "$tmp/save" --script "$title" || fail "the installed game did not reach its title"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$tmp/elsewhere")"

# The executable alone in a folder: data from $XDG_DATA_DIRS.
mkdir -p "$tmp/lone/bin"
cp "$prefix/bin/tollenmark" "$tmp/lone/bin/"
XDG_DATA_DIRS=$tmp/nowhere:$prefix/share "$tmp/lone/bin/tollenmark" --headless --fake-clock --seed 1 \
  --save-dir "$tmp/save2" --script "$title" || fail "the game did not find its files under \$XDG_DATA_DIRS"

# Found nowhere: a non-zero status and every folder searched on stderr.
status=0
XDG_DATA_DIRS=$tmp/nowhere "$tmp/lone/bin/tollenmark" --headless --frames 1 --save-dir "$tmp/save3" \
  >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -ne 0 ] || fail "no data found, yet exit status 0"
for dir in "$tmp/lone/bin" "$tmp/lone/share/tollenmark" "$tmp/nowhere/tollenmark"; do
  grep -qF "  $dir" "$tmp/err" || fail "stderr does not say it looked in $dir: $(cat "$tmp/err")"
done
[ ! -e "$tmp/save3" ] || fail "the game wrote a save without its files"
echo "install layout ok"
