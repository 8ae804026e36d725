#!/usr/bin/env bash
# Every program of the project on a disk that is really full: a small tmpfs, filled up, in a mount
# namespace of this test's own (unshare -m as root, else unshare -rm as a user with user
# namespaces), so nothing outside it is mounted or filled. Each row writes over an old file there;
# the program must end with status 2 and a message that says "No space left on device", the old
# file must be whole and no temporary file left beside it. The everyday suite stands in for a full
# disk with a file size limit (tests/file_edges_test.cpp); this shows the real thing.
# Where no mount namespace can be made (no root, no user namespaces) it skips (status 77).
# Usage: full_disk_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source="$2"
if [ -z "${FULL_DISK_INSIDE:-}" ]; then
  for how in "-m" "-rm"; do
    if unshare $how true 2>/dev/null; then
      FULL_DISK_INSIDE=1 exec unshare $how "$0" "$@"
    fi
  done
  echo "skipped: no mount namespace can be made here (not root and no user namespaces)"
  exit 77
fi

work=$(mktemp -d)
trap 'umount "$work"/disk* 2>/dev/null; rm -rf "$work"' EXIT
failures=0
rows=0
game="$build/game"
assets="$source/assets"

# disk NAME SIZE: a fresh tmpfs of SIZE at $work/disk-NAME, printed.
disk() {
  local d="$work/disk-$1"
  mkdir -p "$d"
  if ! mount -t tmpfs -o "size=$2" tmpfs "$d" 2>/dev/null; then
    echo "skipped: cannot mount a tmpfs here"
    exit 77
  fi
  echo "$d"
}

# fill DISK: nothing more fits on it.
fill() {
  dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null
  dd if=/dev/zero of="$1/filler2" bs=1 2>/dev/null
  true
}

# row WHAT STATUS ERRORS_FILE DISK: checks the status and the message of a run, and that no
# temporary file is left on DISK.
row() {
  local what=$1 status=$2 errors=$3 disk=$4
  rows=$((rows + 1))
  local problems=""
  [ "$status" -eq 2 ] || problems+=" status $status, not 2;"
  grep -q "No space left on device" "$errors" || problems+=" no 'No space left on device' in: $(head -c 300 "$errors");"
  # One line for each file that could not be written (the game's stores each say their own),
  # every one beginning with the program's or the store's name.
  if grep -vqE '^(game|level_bot|make_levels|make_sounds|make_sprites|pack_web_assets|prefs|results|plays): ' "$errors"; then
    problems+=" a line not of the program's own: $(grep -vE '^[a-z_]+: ' "$errors" | head -n 1);"
  fi
  if find "$disk" -name '*.tmp' | grep -q .; then problems+=" a temporary file left: $(find "$disk" -name '*.tmp');"; fi
  if [ -n "$problems" ]; then
    echo "FAIL $what:$problems"
    failures=$((failures + 1))
  else
    echo "ok   $what: $(head -n 1 "$errors" | cut -c1-160)"
  fi
}

# same WHAT FILE COPY: the old file is whole.
same() {
  if ! cmp -s "$2" "$3"; then
    echo "FAIL $1: $2 is not the old file"
    failures=$((failures + 1))
  fi
}

err="$work/errors.txt"

# 1. level_bot --write: the description it proves stays whole.
d=$(disk bot 1m)
cp "$source"/tools/levels/*.json "$d/"
python3 -c "
import json, sys
f = sys.argv[1]
j = json.load(open(f)); j.pop('plan', None)
open(f, 'w').write(json.dumps(j, indent=2) + '\n')" "$d/Level1.json"
cp "$d/Level1.json" "$work/Level1.old"
# The scenes carry the plans: made again, off the full disk, from the descriptions as they are.
"$build/make_levels" --in "$d" --out "$work/scenes" --assets "$assets" >/dev/null
fill "$d"
"$build/level_bot" --level 1 --write --in "$d" --assets "$assets" --scenes "$work/scenes" \
  --search-seconds 5 >/dev/null 2>"$err"
row "level_bot --write" $? "$err" "$d"
same "level_bot --write" "$d/Level1.json" "$work/Level1.old"

# 2. make_levels: no scene is left empty or cut short.
d=$(disk levels 256k)
"$build/make_levels" --in "$source/tools/levels" --out "$d" --assets "$assets" >/dev/null 2>"$err"
row "make_levels" $? "$err" "$d"
for scene in "$d"/Level*.json; do
  [ -e "$scene" ] || continue
  same "make_levels $(basename "$scene")" "$scene" "$assets/Scenes/$(basename "$scene")"
done

# 3. the game's preferences, trace and screenshot.
d=$(disk game 1m)
echo '{"Eff": 0}' >"$d/prefs.json"
echo "an old trace" >"$d/trace.jsonl"
echo "an old picture" >"$d/shot.png"
cp "$d/prefs.json" "$work/prefs.old"
cp "$d/trace.jsonl" "$work/trace.old"
cp "$d/shot.png" "$work/shot.old"
fill "$d"
"$game" --headless --level 1 --seconds 3 --tap 1.275 --tap 1.725 --prefs "$d/prefs.json" \
  >/dev/null 2>"$err"
row "game --prefs" $? "$err" "$d"
same "game --prefs" "$d/prefs.json" "$work/prefs.old"
"$game" --headless --level 1 --frames 30 --trace "$d/trace.jsonl" >/dev/null 2>"$err"
row "game --trace" $? "$err" "$d"
same "game --trace" "$d/trace.jsonl" "$work/trace.old"
"$game" --headless --level 1 --frames 10 --size 270x480 --at 0.1 --screenshot "$d/shot.png" \
  >/dev/null 2>"$err"
row "game --screenshot" $? "$err" "$d"
same "game --screenshot" "$d/shot.png" "$work/shot.old"

# 4. make_sounds and make_sprites.
d=$(disk pictures 1m)
mkdir -p "$d/music" "$d/sprites"
cp "$assets/Music/Click.wav" "$d/music/Click.wav"
cp "$assets/Sprites/Ball.png" "$d/sprites/Ball.png"
fill "$d"
"$build/make_sounds" "$d/music" >/dev/null 2>"$err"
row "make_sounds" $? "$err" "$d"
same "make_sounds" "$d/music/Click.wav" "$assets/Music/Click.wav"
"$build/make_sprites" "$d/sprites" >/dev/null 2>"$err"
row "make_sprites" $? "$err" "$d"
same "make_sprites" "$d/sprites/Ball.png" "$assets/Sprites/Ball.png"

# 5. the web packer: the old staged folder stays whole.
d=$(disk web 1m)
mkdir -p "$d/staged"
echo "the old staging" >"$d/staged/marker"
fill "$d"
python3 "$source/tools/pack_web_assets.py" "$assets" "$d/staged" >/dev/null 2>"$err"
row "pack_web_assets" $? "$err" "$d"
[ "$(cat "$d/staged/marker")" = "the old staging" ] || { echo "FAIL pack_web_assets: the old staging is gone"; failures=$((failures + 1)); }
[ ! -e "$d/staged.tmp" ] || { echo "FAIL pack_web_assets: staged.tmp left"; failures=$((failures + 1)); }

echo "$rows rows, $failures failures"
[ "$failures" -eq 0 ]
