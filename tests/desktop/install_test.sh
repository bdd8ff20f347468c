#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the menu entry, the metainfo and the
# icons, moves the prefix elsewhere and runs the installed game (--version, a headless
# screenshot) from outside the source tree, with the source and build trees hidden.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION. Without user and mount namespaces the moved
# prefix cannot be run with the trees hidden: see cannot_run.sh.
set -euo pipefail
build="$1" source="$2" version="$3"
id=net.tessavoy.tessavoy
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
p="$tmp/prefix"
desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" || fail "metainfo lacks release $version"
grep -qx "Categories=Game;LogicGame;" "$p/share/applications/$id.desktop" || fail "categories"
for size in 64 128 256 512; do
  icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "icon $icon: $(file -b "$icon" 2>&1)"
done
file "$p/share/tessavoy/window-icon.png" | grep -q "PNG image data, 128 x 128, 8-bit/color RGBA" || fail "window icon: $(file -b "$p/share/tessavoy/window-icon.png" 2>&1)"
[ "$(head -c 4 "$p/share/tessavoy/assets.pack" 2>/dev/null)" = "TVAP" ] || fail "asset pack missing from share/tessavoy"
zcat "$p/share/man/man6/tessavoy.6.gz" | grep -q "^\.TH TESSAVOY 6 .*tessavoy $version" || fail "man page"

# A prefix is not tied to where it was installed: move it.
mv "$p" "$tmp/moved"
p="$tmp/moved"
if ! unshare -rm true 2>/dev/null; then
  . "$(dirname "$0")/cannot_run.sh"
  cannot_run "the moved prefix starting with the source and build trees hidden: no user and mount namespaces here (unshare -rm: $(unshare -rm true 2>&1 | head -1))"
fi
# In a private mount namespace, empty folders cover the source and the build tree.
unshare -rm bash -s -- "$p" "$source" "$build" "$tmp" "$version" <<'INNER'
set -euo pipefail
p="$1" source="$2" build="$3" tmp="$4" version="$5"
# The build tree first: it may lie inside the source tree.
for d in "$build" "$source"; do mount -t tmpfs none "$d"; done
[ -z "$(ls -A "$source")" ] || { echo "FAIL: source tree still visible"; exit 1; }
cd "$tmp"
unset TESSAVOY_ASSET_DIR
out="$("$p/bin/tessavoy" --version)"
[ "$out" = "tessavoy $version" ] || { echo "FAIL: --version printed '$out'"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$p/bin/tessavoy" --headless --seed 3 --frames 90 --data-dir "$tmp/data" \
  --screenshot "$tmp/shot.png" 2>"$tmp/run.log" || { cat "$tmp/run.log"; echo "FAIL: installed game did not run"; exit 1; }
file "$tmp/shot.png" | grep -q "PNG image data, 540 x 960" || { echo "FAIL: screenshot: $(file -b "$tmp/shot.png")"; exit 1; }
INNER
echo "install test passed"
