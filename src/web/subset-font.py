#!/usr/bin/python3
"""Cuts a fallback font down for the browser build, so the page downloads less of it.

    subset-font.py FONT OUT ASSETS_DIR cjk|symbols

cjk      keeps every character from U+2E80 up that the text files under ASSETS_DIR (the
         localisation tables and other data) use, and the CJK punctuation block: a few
         kilobytes instead of the whole font.
symbols  keeps the alphabets and symbol blocks a European text may hold (Latin, Greek,
         Cyrillic, punctuation, currency, arrows, mathematical and other symbols) and every
         character of those text files, without the hinting instructions.

The first face of a collection is used.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".json", ".xml", ".txt", ".csv", ".tsv", ".po", ".strings"}


SYMBOL_BLOCKS = [(0x0020, 0x024F), (0x02B0, 0x036F), (0x0370, 0x03FF), (0x0400, 0x052F),
                 (0x1E00, 0x1EFF), (0x2000, 0x23FF), (0x2460, 0x27BF), (0xFB00, 0xFB06),
                 (0xFFFD, 0xFFFD)]


def text_characters(assets: pathlib.Path, lowest: int) -> set:
    chars = set()
    for path in sorted(assets.rglob("*")):
        if path.suffix.lower() not in TEXT_SUFFIXES or not path.is_file():
            continue
        if path.stat().st_size > 4 * 1024 * 1024:  # the puzzle catalogue: digits only
            continue
        text = path.read_text(encoding="utf-8", errors="ignore")
        chars.update(ord(c) for c in text if ord(c) >= lowest)
    return chars


def main() -> int:
    if len(sys.argv) != 5 or sys.argv[4] not in ("cjk", "symbols"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, out, assets = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    mode = sys.argv[4]
    if source.suffix.lower() == ".ttc":
        font = TTCollection(str(source)).fonts[0]
    else:
        font = TTFont(str(source))
    if mode == "cjk":
        chars = set(range(0x3000, 0x3040)) | {0xFF01, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1F}
        chars |= text_characters(assets, 0x2E80)
    else:
        chars = {c for low, high in SYMBOL_BLOCKS for c in range(low, high + 1)}
        chars |= text_characters(assets, 0x20)
    options = subset.Options()
    options.hinting = mode == "cjk"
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
