#!/usr/bin/env bash
# Builds the Debian package of the build, checks its fields and that its
# library dependencies were found, unpacks it into a temporary root and plays
# the game from there to its title.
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

dpkg -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/bin/tollenmark" ] || fail "no usr/bin/tollenmark in the package"
[ -d "$tmp/root/usr/share/tollenmark/pic" ] || fail "no usr/share/tollenmark/pic in the package"

# Every library the packaged binary needs comes with a dependency on the
# package that holds it here.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(readelf -d "$tmp/root/usr/bin/tollenmark" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the packaged binary needs no libraries?"
for lib in $needed; do
  pkg=$(dpkg -S "$lib" 2>/dev/null | awk -F': ' -v want="/$multiarch/$lib" \
    'substr($2, length($2) - length(want) + 1) == want { sub(/:.*/, "", $1); print $1; exit }')
  [ -n "$pkg" ] || fail "no installed package holds $lib"
  [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] || fail "Depends lacks $pkg (for $lib): $depends"
done

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
XDG_DATA_DIRS=$tmp/nowhere "$tmp/root/usr/bin/tollenmark" --headless --fake-clock --seed 1 \
  --save-dir "$tmp/save" --script "$title" || fail "the unpacked game did not reach its title"
echo "debian package ok: $depends"
