#!/usr/bin/env bash
# scripts/play on a warm start says nothing but what the game itself says: no setup lines, no
# build lines. (A headless run of two frames says nothing at all.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/play" --headless --frames 2 >/dev/null 2>&1  # warm it up
out="$("$root/scripts/play" --headless --frames 2 2>&1)"
if [ -n "$out" ]; then
  echo "play_is_quiet_test: a warm start printed:"
  printf '%s\n' "$out"
  exit 1
fi
# And what a bad argument gets is the game's own one line.
set +e
out="$("$root/scripts/play" --headless --level abc 2>&1)"
status=$?
set -e
if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || [ "${out#game: }" = "$out" ]; then
  echo "play_is_quiet_test: --level abc gave status $status and:"
  printf '%s\n' "$out"
  exit 1
fi
