#!/usr/bin/env python3
"""Stages the asset folder for the browser page, as small as it plays the same: JSON files
minified (the same values, no indentation), sounds as Ogg Vorbis (oggenc; the game decodes them
with stb_vorbis, at their exact length), pictures recompressed without loss (optipng), fonts cut
to the letters English and Turkish use (fontTools' pyftsubset), every other file copied as it
is, the folders' notes (*.md) left out. With --levels DIR (tools/levels) the numbered levels go as
their descriptions, DIR's LevelN.json and palette.json in Levels/, in place of their scenes: the
game builds each one's scene from its description (src/described), a twentieth of the bytes.
Usage: pack_web_assets.py [--levels DIR] ASSETS STAGED   (STAGED is replaced)

The new folder is made beside STAGED (STAGED.tmp), every file in it written by the project's one
rule (tools/whole_file.py) or by a tool whose failure ends the run, all of it synced, and only then
put in STAGED's place: a full disk or a broken asset leaves the old STAGED whole, says so and ends
with status 2 (a failure in the swap itself puts the old STAGED back, or says where each folder
is). Only regular files are read."""
import json
import os
import shutil
import stat
import subprocess
import sys
from pathlib import Path

from whole_file import FileProblem, read_whole_file, require_regular_file, sync_file, sync_folder, \
    write_whole_file

# Printable ASCII and Latin-1 (which hold English and most of Turkish), Turkish's own letters
# (Ğğ İı Şş), dashes, quotes, the ellipsis and the bullet.
FONT_LETTERS = "U+0020-007E,U+00A0-00FF,U+011E-011F,U+0130-0131,U+015E-015F,U+2013-2014,U+2018-201D,U+2022,U+2026"
TOOLS = {"oggenc": "vorbis-tools", "optipng": "optipng", "pyftsubset": "fonttools"}
# The engine's own limit for a scene or template file (src/engine/io/json_file.h).
MOST_JSON_BYTES = 8 * 1024 * 1024
# Far beyond any picture, sound or font of the game.
MOST_FILE_BYTES = 64 * 1024 * 1024


def run(command, what):
    if shutil.which(command[0]) is None:
        raise FileProblem(f"{command[0]} is missing (Debian's {TOOLS[command[0]]}; scripts/setup --web installs it)")
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise FileProblem(f"{what}: {command[0]} failed: {done.stderr.strip()[-300:]}")


def stage(path, target):
    if path.suffix == ".json":
        data = read_whole_file(str(path), MOST_JSON_BYTES, "a JSON asset")
        try:
            value = json.loads(data.decode("utf-8"))
        except ValueError as error:
            raise FileProblem(f"{path}: not valid JSON: {error}") from None
        write_whole_file(str(target), json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
        return
    if path.suffix in (".wav", ".png", ".ttf"):
        require_regular_file(str(path))  # a FIFO would hold the encoder for ever
    if path.suffix == ".wav":
        # Quality 3 (about 110 kbit/s for music): the effects are short and bright.
        run(["oggenc", "--quiet", "-q", "3", "-o", str(target.with_suffix(".ogg")), str(path)], str(path))
    elif path.suffix == ".png":
        run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", str(target), str(path)], str(path))
    elif path.suffix == ".ttf":
        run(["pyftsubset", str(path), f"--unicodes={FONT_LETTERS}", "--layout-features=*",
             f"--output-file={target}"], str(path))
    else:
        write_whole_file(str(target), read_whole_file(str(path), MOST_FILE_BYTES, "an asset"))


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


def stage_all(source, staged, described):
    """Writes the staged copy of `source` into the new folder `staged`, synced; the level
    descriptions `described` go to Levels/ in place of their scenes."""
    left_out = {source / "Scenes" / d.name for d in described}
    for folder, folders, files in os.walk(source):
        folders.sort()
        for name in sorted(files):
            path = Path(folder) / name
            if path.suffix == ".md" or path in left_out:
                continue
            target = staged / path.relative_to(source)
            target.parent.mkdir(parents=True, exist_ok=True)
            stage(path, target)
    for path in described:
        target = staged / "Levels" / path.name
        target.parent.mkdir(parents=True, exist_ok=True)
        stage(path, target)
    # What the encoders wrote is synced here; what this tool wrote was synced as it went.
    for folder, _, files in os.walk(staged):
        for name in files:
            sync_file(os.path.join(folder, name))
        sync_folder(folder)


def fail(message):
    print(f"pack_web_assets: {message}", file=sys.stderr)
    return 2


def described_levels(folder):
    """The level descriptions of a folder (LevelN.json) and its palette.json."""
    if not (folder / "palette.json").is_file():
        raise FileProblem(f"{folder} has no palette.json: not a folder of level descriptions")
    return sorted(folder.glob("Level*.json")) + [folder / "palette.json"]


def where_left(staged, old, moved_aside, swapped):
    """Where the folders are after a failed run, put back as they were where that can be done."""
    if swapped:
        kept = f"; the one before is kept as {old}" if moved_aside else ""
        return f"the new {staged} is in place but may not be on the disk yet{kept}"
    if moved_aside:
        try:
            os.rename(old, staged)
        except OSError as error:
            return f"{staged} could not be put back ({error.strerror}): it is now {old}"
    return f"{staged} is left as it was"


def main() -> int:
    args = sys.argv[1:]
    levels = None
    if args[:1] == ["--levels"] and len(args) >= 2:
        levels, args = Path(args[1]), args[2:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source, staged = Path(args[0]), Path(args[1])
    if not (source / "build.json").is_file():
        return fail(f"{source} has no build.json: not an asset folder")
    try:
        if os.path.lexists(staged) and not stat.S_ISDIR(os.lstat(staged).st_mode):
            return fail(f"'{staged}' is not a folder; it is left as it is")
    except OSError as error:
        return fail(f"'{staged}': {error.strerror}")
    fresh = Path(str(staged) + ".tmp")
    old = Path(str(staged) + ".old")
    moved_aside = swapped = False
    try:
        clear_away(fresh)
        clear_away(old)
        fresh.mkdir(parents=True)
        stage_all(source, fresh, described_levels(levels) if levels else [])
        if staged.exists():
            os.rename(staged, old)
            moved_aside = True
        os.rename(fresh, staged)
        swapped = True
        sync_folder(str(staged.parent))
        shutil.rmtree(old, ignore_errors=True)
    except (FileProblem, OSError) as error:
        shutil.rmtree(fresh, ignore_errors=True)
        message = str(error) if isinstance(error, FileProblem) else f"{error.filename}: {error.strerror}"
        return fail(f"{message}; {where_left(staged, old, moved_aside, swapped)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
