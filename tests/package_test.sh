#!/usr/bin/env bash
# The Debian package as a player gets it: made with cpack from this build, it holds the program,
# its assets, the desktop entry, the icons at every size and valid AppStream metadata, and depends
# on the SDL2, SDL2_image, SDL2_ttf and Box2D libraries. Unpacked into a temporary root (dpkg -x),
# the installed program finds its assets from its own place and wins level 1 by its plan; run in
# a window it keeps its preferences in the player's folder and writes nothing into the install.
# Usage: package_test.sh BUILD_DIR PLANS_FILE
set -euo pipefail
build="$1"
plans="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libbox2d; do
  check "depends on $lib" grep -q "$lib" <<<"$depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
app=com.ringbreaker.game
check "the program is usr/bin/ring-breaker" test -x "$root/usr/bin/ring-breaker"
check "the assets are in usr/share/ring-breaker" test -f "$root/usr/share/ring-breaker/build.json"
check "the font's licence comes with it" test -f "$root/usr/share/ring-breaker/Fonts/Comfortaa-OFL.txt"
for size in 48 64 128 192 256 512; do
  check "an icon at ${size}x$size" test -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png"
done
check "the desktop entry is valid" desktop-file-validate "$root/usr/share/applications/$app.desktop"
check "the AppStream metadata is valid" appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app.metainfo.xml"

# Level 1 won by its plan, from the unpacked tree, with no source tree to fall back on.
taps=$(python3 -c 'import json,sys; print(" ".join("--tap %s" % t for t in json.load(open(sys.argv[1]))["plan"]["taps"]))' "$plans")
touch "$work/before"
# shellcheck disable=SC2086
report=$(cd / && "$root/usr/bin/ring-breaker" --headless --level 1 $taps --seconds 6 --report)
check "the installed game wins level 1 by its plan" grep -q '"GameWin":true' <<<"$report"

# In a window (an off-screen one) the level select opens level 1; preferences go to the player's folder, never to the install.
home="$work/home"
mkdir -p "$home"
(cd / && HOME="$home" XDG_DATA_HOME="$home/.local/share" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/usr/bin/ring-breaker" --scene LevelSelect --seconds 1) >/dev/null 2>&1 || true
check "a windowed run keeps its preferences in the player's folder" \
  test -f "$home/.local/share/RingBreaker/RingBreaker/prefs.json"
check "nothing is written into the installed tree" test -z "$(find "$root" -newer "$work/before" -print -quit)"

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
