#!/usr/bin/python3
"""Cuts a CJK font down to the characters the game's texts use, for the browser build.

    subset-font.py FONT OUT ASSETS_DIR

Every character from U+2E80 up found in the text files under ASSETS_DIR (the localisation
tables and other data) is kept, with the CJK punctuation block; the rest of the font's glyphs
go, so the page downloads kilobytes instead of the whole font. The first face of a collection
is used.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".json", ".xml", ".txt", ".csv", ".tsv", ".po", ".strings"}


def wanted_characters(assets: pathlib.Path) -> set:
    chars = set(range(0x3000, 0x3040)) | {0xFF01, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1F}
    for path in sorted(assets.rglob("*")):
        if path.suffix.lower() not in TEXT_SUFFIXES or not path.is_file():
            continue
        if path.stat().st_size > 4 * 1024 * 1024:  # the puzzle catalogue: digits only
            continue
        text = path.read_text(encoding="utf-8", errors="ignore")
        chars.update(ord(c) for c in text if ord(c) >= 0x2E80)
    return chars


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, out, assets = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    if source.suffix.lower() == ".ttc":
        font = TTCollection(str(source)).fonts[0]
    else:
        font = TTFont(str(source))
    chars = wanted_characters(assets)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    out.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(out))
    kept = len(set(font.getBestCmap()) & chars)
    print(f"subset-font: kept {kept} of {len(chars)} wanted characters in {out.name} "
          f"({out.stat().st_size // 1024} KiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
