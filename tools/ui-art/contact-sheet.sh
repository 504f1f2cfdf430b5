#!/usr/bin/env bash
# Renders every mock screen with the engine (gridlock_ui_mockup) on a phone (1080x1920, English),
# a tall phone (1080x2340, German) and a tablet (1536x2048, Chinese and German), and lays them
# out in one PNG to look at. Needs a release build and rsvg-convert (Debian: librsvg2-bin).
#
#   tools/ui-art/contact-sheet.sh OUT_DIR   -> OUT_DIR/contact-sheet.png, the single shots, and
#                                              OUT_DIR/pieces.png (every piece on its own)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOL="$ROOT/build/release/tools/ui-art/gridlock_ui_mockup"
OUT="${1:?usage: contact-sheet.sh OUT_DIR}"
command -v rsvg-convert >/dev/null || { echo "contact-sheet: rsvg-convert missing (apt-get install librsvg2-bin)"; exit 2; }
[ -x "$TOOL" ] || { echo "contact-sheet: build first (cmake --build --preset release)"; exit 2; }
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

SCREENS=(home lists levels paged hud win shop settings dialogs video)
ROWS=("1080x1920 en" "1080x2340 de" "1536x2048 zh" "1536x2048 de")
CELL_H=640 # every shot is scaled to this height on the sheet
PAD=24

body=""
y=$PAD
width=0
for row in "${ROWS[@]}"; do
  read -r size lang <<<"$row"
  w=${size%x*}
  h=${size#*x}
  cell_w=$((w * CELL_H / h))
  x=$PAD
  body+="<text x=\"$PAD\" y=\"$((y + 30))\" font-family=\"DejaVu Sans\" font-size=\"28\" fill=\"#e6ebf5\">$size  $lang</text>"
  y=$((y + 44))
  for s in "${SCREENS[@]}"; do
    shot="$s-$size-$lang.png"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TOOL" "$s" "$size" "$lang" "$OUT/$shot" >/dev/null 2>"$OUT/$shot.log" ||
      { cat "$OUT/$shot.log"; exit 1; }
    body+="<image x=\"$x\" y=\"$y\" width=\"$cell_w\" height=\"$CELL_H\" href=\"$shot\"/>"
    x=$((x + cell_w + PAD))
  done
  [ $x -gt $width ] && width=$x
  y=$((y + CELL_H + PAD))
done

cat >"$OUT/contact-sheet.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$width" height="$y"><rect width="$width" height="$y" fill="#1b2130"/>$body</svg>
SVG
rsvg-convert -o "$OUT/contact-sheet.png" "$OUT/contact-sheet.svg"
# and every piece on its own, drawn by the engine
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TOOL" pieces 1536x2048 en "$OUT/pieces.png" >/dev/null 2>"$OUT/pieces.log"
echo "contact-sheet: $OUT/contact-sheet.png, $OUT/pieces.png"
