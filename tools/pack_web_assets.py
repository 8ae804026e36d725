#!/usr/bin/env python3
"""Stages the asset folder for the browser page: JSON files minified (the same values, no
indentation), every other file copied as it is, the folders' notes (*.md) left out.
Usage: pack_web_assets.py ASSETS STAGED   (STAGED is replaced)

The new folder is made beside STAGED (STAGED.tmp), every file in it written by the project's one
rule (tools/whole_file.py), and only then put in STAGED's place: a full disk or a broken asset
leaves the old STAGED whole, says so and ends with status 2. Only regular files are read."""
import json
import os
import shutil
import stat
import sys
from pathlib import Path

from whole_file import FileProblem, read_whole_file, sync_folder, write_whole_file

# The engine's own limit for a scene or template file (src/engine/io/json_file.h).
MOST_JSON_BYTES = 8 * 1024 * 1024
# Far beyond any picture, sound or font of the game.
MOST_FILE_BYTES = 64 * 1024 * 1024


def fail(message):
    print(f"pack_web_assets: {message}", file=sys.stderr)
    return 2


def clear_away(path):
    """Removes a folder or file this tool left at `path` (a killed run's temporary folder)."""
    if not os.path.lexists(path):
        return
    mode = os.lstat(path).st_mode
    if stat.S_ISDIR(mode):
        shutil.rmtree(path)
    elif stat.S_ISREG(mode) or stat.S_ISLNK(mode):
        os.unlink(path)
    else:
        raise FileProblem(f"'{path}' is in the way and not a file or folder of this tool's")


def stage(source, staged):
    """Writes the staged copy of `source` into the new folder `staged`."""
    for folder, folders, files in os.walk(source):
        folders.sort()
        for name in sorted(files):
            path = Path(folder) / name
            if path.suffix == ".md":
                continue
            target = staged / path.relative_to(source)
            target.parent.mkdir(parents=True, exist_ok=True)
            if path.suffix == ".json":
                data = read_whole_file(str(path), MOST_JSON_BYTES, "a JSON asset")
                try:
                    value = json.loads(data.decode("utf-8"))
                except ValueError as error:
                    raise FileProblem(f"{path}: not valid JSON: {error}") from None
                data = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
            else:
                data = read_whole_file(str(path), MOST_FILE_BYTES, "an asset")
            write_whole_file(str(target), data)
    for folder, _, _ in os.walk(staged):
        sync_folder(folder)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, staged = Path(sys.argv[1]), Path(sys.argv[2])
    if not (source / "build.json").is_file():
        return fail(f"{source} has no build.json: not an asset folder")
    if os.path.lexists(staged) and not stat.S_ISDIR(os.lstat(staged).st_mode):
        return fail(f"'{staged}' is not a folder; it is left as it is")
    fresh = Path(str(staged) + ".tmp")
    old = Path(str(staged) + ".old")
    try:
        clear_away(fresh)
        clear_away(old)
        fresh.mkdir(parents=True)
        stage(source, fresh)
        if staged.exists():
            os.rename(staged, old)
        os.rename(fresh, staged)
        sync_folder(str(staged.parent))
        shutil.rmtree(old, ignore_errors=True)
    except (FileProblem, OSError) as error:
        shutil.rmtree(fresh, ignore_errors=True)
        message = str(error) if isinstance(error, FileProblem) else f"{error.filename}: {error.strerror}"
        return fail(f"{message}; {staged} is left as it was")
    return 0


if __name__ == "__main__":
    sys.exit(main())
