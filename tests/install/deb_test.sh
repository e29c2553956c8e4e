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
# Read from the linked libraries: each of these is in the binary's NEEDED list.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpugixml1v5 \
           libgif7 libpng16-16 libc6 libstdc++6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

dpkg -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/bin/tollenmark" ] || fail "no usr/bin/tollenmark in the package"
[ -d "$tmp/root/usr/share/tollenmark/pic" ] || fail "no usr/share/tollenmark/pic in the package"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
XDG_DATA_DIRS=$tmp/nowhere "$tmp/root/usr/bin/tollenmark" --headless --fake-clock --seed 1 \
  --save-dir "$tmp/save" --script "$title" || fail "the unpacked game did not reach its title"
echo "debian package ok: $depends"
