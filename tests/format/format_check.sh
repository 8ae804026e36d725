#!/usr/bin/env bash
# Fails when a C++ source of the tree is not as clang-format 14 (Debian's, pinned by scripts/setup)
# would write it, naming each such file; `scripts/format` rewrites them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="${CLANG_FORMAT:-clang-format-14}"
command -v "$tool" >/dev/null || { echo "format check: $tool not found (scripts/setup installs it)"; exit 2; }
cd "$root"
mapfile -t files < <(find src tools tests bench -name '*.cpp' -o -name '*.h' | sort)
bad=()
for f in "${files[@]}"; do
  "$tool" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format check: ${#bad[@]} of ${#files[@]} files are not formatted (run scripts/format):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
