#!/usr/bin/env python3
"""Stages the asset folder for the browser page: JSON files minified (the same values, no
indentation), every other file copied as it is, the folders' notes (*.md) left out.
Usage: pack_web_assets.py ASSETS STAGED   (STAGED is replaced)"""
import json
import shutil
import sys
from pathlib import Path


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, staged = Path(sys.argv[1]), Path(sys.argv[2])
    if not (source / "build.json").is_file():
        print(f"pack_web_assets: {source} has no build.json: not an asset folder", file=sys.stderr)
        return 2
    if staged.exists():
        shutil.rmtree(staged)
    for path in sorted(source.rglob("*")):
        target = staged / path.relative_to(source)
        if path.is_dir() or path.suffix == ".md":
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == ".json":
            try:
                value = json.loads(path.read_text(encoding="utf-8"))
            except ValueError as error:
                print(f"pack_web_assets: {path}: not valid JSON: {error}", file=sys.stderr)
                return 2
            target.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")),
                              encoding="utf-8")
        else:
            shutil.copyfile(path, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
