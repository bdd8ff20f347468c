#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control data and contents.
# Usage: deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
arch="$(dpkg --print-architecture)"
deb="$tmp/tessavoy_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"), only: $(ls "$tmp")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessavoy ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends="$(field Depends)"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 libc6; do
  echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/tessavoy ./usr/share/tessavoy/DejaVuSans.ttf ./usr/share/tessavoy/DejaVuSans-Bold.ttf ./usr/share/tessavoy/window-icon.png \
         ./usr/share/applications/net.tessavoy.tessavoy.desktop ./usr/share/metainfo/net.tessavoy.tessavoy.metainfo.xml \
         ./usr/share/icons/hicolor/512x512/apps/net.tessavoy.tessavoy.png ./usr/share/man/man6/tessavoy.6.gz; do
  echo "$contents" | grep -qx "$f" || fail "package lacks $f"
done
echo "deb test passed: Depends: $depends"
