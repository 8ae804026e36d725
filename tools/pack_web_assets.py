#!/usr/bin/env python3
"""Stages the asset folder for the browser page, as small as it plays the same: JSON files
minified (the same values, no indentation), sounds as Ogg Vorbis (oggenc; the game decodes them
with stb_vorbis, at their exact length), pictures recompressed without loss (optipng), fonts cut
to the letters English and Turkish use (fontTools' pyftsubset), every other file copied as it
is, the folders' notes (*.md) left out. With --levels DIR (tools/levels) the numbered levels go as
their descriptions, DIR's LevelN.json and palette.json in Levels/, in place of their scenes: the
game builds each one's scene from its description (src/described), a twentieth of the bytes.
Usage: pack_web_assets.py [--levels DIR] ASSETS STAGED   (STAGED is replaced)"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

# Printable ASCII and Latin-1 (which hold English and most of Turkish), Turkish's own letters
# (Ğğ İı Şş), dashes, quotes, the ellipsis and the bullet.
FONT_LETTERS = "U+0020-007E,U+00A0-00FF,U+011E-011F,U+0130-0131,U+015E-015F,U+2013-2014,U+2018-201D,U+2022,U+2026"
TOOLS = {"oggenc": "vorbis-tools", "optipng": "optipng", "pyftsubset": "fonttools"}


class PackError(Exception):
    pass


def run(command, what):
    if shutil.which(command[0]) is None:
        raise PackError(f"{command[0]} is missing (Debian's {TOOLS[command[0]]}; scripts/setup --web installs it)")
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise PackError(f"{what}: {command[0]} failed: {done.stderr.strip()[-300:]}")


def stage(path, target):
    if path.suffix == ".json":
        try:
            value = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as error:
            raise PackError(f"{path}: not valid JSON: {error}")
        target.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    elif path.suffix == ".wav":
        # Quality 3 (about 110 kbit/s for music): the effects are short and bright.
        run(["oggenc", "--quiet", "-q", "3", "-o", str(target.with_suffix(".ogg")), str(path)], str(path))
    elif path.suffix == ".png":
        run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", str(target), str(path)], str(path))
    elif path.suffix == ".ttf":
        run(["pyftsubset", str(path), f"--unicodes={FONT_LETTERS}", "--layout-features=*",
             f"--output-file={target}"], str(path))
    else:
        shutil.copyfile(path, target)


def described_levels(folder):
    """The level descriptions of a folder (LevelN.json) and its palette.json."""
    if not (folder / "palette.json").is_file():
        raise PackError(f"{folder} has no palette.json: not a folder of level descriptions")
    return sorted(folder.glob("Level*.json")) + [folder / "palette.json"]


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
        print(f"pack_web_assets: {source} has no build.json: not an asset folder", file=sys.stderr)
        return 2
    if staged.exists():
        shutil.rmtree(staged)
    try:
        described = described_levels(levels) if levels else []
        left_out = {source / "Scenes" / d.name for d in described}
        for path in sorted(source.rglob("*")):
            if path.is_dir() or path.suffix == ".md" or path in left_out:
                continue
            target = staged / path.relative_to(source)
            target.parent.mkdir(parents=True, exist_ok=True)
            stage(path, target)
        for path in described:
            target = staged / "Levels" / path.name
            target.parent.mkdir(parents=True, exist_ok=True)
            stage(path, target)
    except PackError as error:
        print(f"pack_web_assets: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
