#!/usr/bin/env bash
# Builds the Debian package of the build, checks its fields and that its
# library dependencies were found, has lintian find no error but the missing
# copyright file (the project states no licence yet), unpacks it into a
# temporary root and plays the game from /usr/games there to its title.
# usage: deb_test.sh BUILD_DIR VERSION TITLE_SCRIPT
set -euo pipefail
build=$1 version=$2 title=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$tmp"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = tollenmark ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ ", $depends," == *", fonts-noto-cjk,"* ]] || fail "Depends lacks fonts-noto-cjk (the Chinese texts): $depends"
want_description="single-player fantasy role-playing game
 Choose a main hero, build a team of four, travel a world map of a home and ten
 locations, and fight 71 stages of battles on action bars against waves of
 monsters. Traditional Chinese, Simplified Chinese and English."
description=$(dpkg-deb -f "$deb" Description)
[ "$description" = "$want_description" ] || fail "the package's description reads: $description"

if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>&1 || true  # judged by its lines
  errors=$(grep '^E: ' "$tmp/lintian.log" | grep -v '^E: tollenmark: no-copyright-file$' || true)
  [ -z "$errors" ] || fail "lintian: $errors"
  grep -q '^E: tollenmark: no-copyright-file$' "$tmp/lintian.log" ||
    echo "lintian no longer misses the copyright file: drop its exception here"
else
  echo "lintian is not installed: the package is not linted"
fi

dpkg -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/games/tollenmark" ] || fail "no usr/games/tollenmark in the package"
[ ! -e "$tmp/root/usr/bin" ] || fail "the package has a usr/bin: $(ls "$tmp/root/usr/bin")"
[ -d "$tmp/root/usr/share/tollenmark/pic" ] || fail "no usr/share/tollenmark/pic in the package"
for f in usr/share/man/man6/tollenmark.6.gz usr/share/doc/tollenmark/changelog.gz; do
  gzip -t "$tmp/root/$f" 2>/dev/null || fail "no compressed $f in the package"
done
zcat "$tmp/root/usr/share/doc/tollenmark/changelog.gz" | head -n 1 | grep -q "^tollenmark ($version) " ||
  fail "the changelog's first entry is not of version $version"

# Every library the packaged binary needs comes with a dependency on the
# package that holds it here.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(readelf -d "$tmp/root/usr/games/tollenmark" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the packaged binary needs no libraries?"
for lib in $needed; do
  pkg=$(dpkg -S "$lib" 2>/dev/null | awk -F': ' -v want="/$multiarch/$lib" \
    'substr($2, length($2) - length(want) + 1) == want { sub(/:.*/, "", $1); print $1; exit }')
  [ -n "$pkg" ] || fail "no installed package holds $lib"
  [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] || fail "Depends lacks $pkg (for $lib): $depends"
done

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
XDG_DATA_DIRS=$tmp/nowhere "$tmp/root/usr/games/tollenmark" --headless --fake-clock --seed 1 \
  --save-dir "$tmp/save" --script "$title" || fail "the unpacked game did not reach its title"
echo "debian package ok: $depends"
