#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control data and contents, runs lintian on
# it and plays the unpacked game with its fonts from where fonts-dejavu-core puts them.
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
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
depends="$(field Depends)"
for lib in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 libc6; do
  echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib: $depends"
done
listing="$(dpkg-deb -c "$deb")"
contents="$(echo "$listing" | awk '{print $6}')"
for f in ./usr/games/tessavoy ./usr/share/tessavoy/window-icon.png \
         ./usr/share/applications/net.tessavoy.tessavoy.desktop ./usr/share/metainfo/net.tessavoy.tessavoy.metainfo.xml \
         ./usr/share/icons/hicolor/512x512/apps/net.tessavoy.tessavoy.png ./usr/share/man/man6/tessavoy.6.gz \
         ./usr/share/doc/tessavoy/copyright ./usr/share/doc/tessavoy/changelog.gz; do
  echo "$contents" | grep -qx "$f" || fail "package lacks $f"
done
echo "$contents" | grep -q '^\./usr/bin/' && fail "a program in /usr/bin: a package in section games keeps it in /usr/games"
# The fonts are fonts-dejavu-core's, linked, not copied.
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  echo "$listing" | grep -q " \./usr/share/tessavoy/$font -> \.\./fonts/truetype/dejavu/$font\$" || fail "$font is not a link to fonts-dejavu-core's"
done
echo "$listing" | grep -q '^-rwxr-xr-x .* \./usr/games/tessavoy$' || fail "the program is not 0755"
echo "$listing" | grep -v '^d' | grep -v '^l' | grep -v '\./usr/games/tessavoy$' | grep -qv '^-rw-r--r-- ' && fail "a file that is not 0644: $(echo "$listing" | grep -v '^[dl]' | grep -v '^-rw-r--r-- ' | grep -v 'usr/games/tessavoy$')"

# Debian's own checker: no error and no warning.
command -v lintian >/dev/null || fail "lintian is not installed (tools/install-deps installs it)"
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }

# The unpacked package runs, finding its fonts through the links as an installed one would.
dpkg-deb -x "$deb" "$tmp/root"
fonts=/usr/share/fonts/truetype/dejavu
[ -f "$fonts/DejaVuSans.ttf" ] || fail "fonts-dejavu-core is not installed here (tools/install-deps installs it)"
mkdir -p "$tmp/root/usr/share/fonts/truetype/dejavu"
cp "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSans-Bold.ttf" "$tmp/root/usr/share/fonts/truetype/dejavu/"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  [ -f "$tmp/root/usr/share/tessavoy/$font" ] || fail "the link to $font leads nowhere"
done
[ "$("$tmp/root/usr/games/tessavoy" --version)" = "tessavoy $version" ] || fail "the packaged program's --version"
(cd "$tmp" && env -u TESSAVOY_ASSET_DIR ASAN_OPTIONS=detect_leaks=0 "$tmp/root/usr/games/tessavoy" --headless --seed 3 --frames 30 \
  --data-dir "$tmp/data" --screenshot "$tmp/shot.png" 2>"$tmp/run.log") || { cat "$tmp/run.log"; fail "the packaged game did not run"; }
file "$tmp/shot.png" | grep -q "PNG image data" || fail "no screenshot from the packaged game"
echo "deb test passed: Depends: $depends"
