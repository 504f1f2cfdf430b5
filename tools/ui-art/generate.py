#!/usr/bin/env python3
"""Writes the interface art under assets/Ui: one folder per screen plus the shared pieces.

The pictures are plain SVG (shapes, paths and gradients, no text, filters, masks or clipping)
so the game's rasteriser draws them as a browser would. One viewBox unit is one canvas unit of
the 1080 x 1920 reference canvas, and width and height say so, so a piece drawn at its natural
size on a phone is drawn 1:1. Gradients use percentages: a bare number in bounding-box units is
read as an absolute length by the game's rasteriser.

The look follows the board skins and the boost row: rounded candy plates with a darker lip
under them, a soft highlight on top, dark outlines taken from the body colour, white glyphs,
gold for stars and coins, and the six difficulty colours of the skins.

Nothing here holds words: every label is laid over the art from the localisation tables, so
plates that carry a label are nine-sliced (their stretchable middle holds nothing but flat
colour and straight bands) and can grow for long German or tall CJK captions. The insets are
listed with each piece in README.md, which this script writes too.

    python3 tools/ui-art/generate.py            write the art and README.md
    python3 tools/ui-art/generate.py --check    compare with what is committed; exit 1 on drift

Whole screens drawn from the art by the engine: tools/ui-art/contact-sheet.sh (gridlock_ui_mockup).
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "Ui")
# Folders this script owns entirely (assets/Ui/Boosts belongs to the boost row).
FOLDERS = ["Common", "Home", "Lists", "Hud", "Win", "Shop", "Paged", "Settings", "Dialogs", "Video"]


# --- numbers and colours ------------------------------------------------------------------

def n(v):
    """A coordinate as short, stable text."""
    v = round(float(v), 2)
    if v == int(v):
        return str(int(v))
    return f"{v:.2f}".rstrip("0").rstrip(".")


def hex2rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#000000", t)


# Palette: the boost row, the skins' exit and star golds, and one colour per difficulty (the
# dominant colour of that difficulty's skin: park, city, desert, neon, snow, lava).
INK = "#141a24"          # the boost row's panel colour
NAVY = "#1c2647"
NAVY_LIGHT = "#34457a"
GOLD = "#ffc928"
GOLD_LIGHT = "#fff7b0"
GOLD_DARK = "#8a5a00"
WHITE = "#ffffff"
COLOURS = {
    "Green": "#45b43c",
    "Blue": "#2f86e0",
    "Orange": "#f0932b",
    "Red": "#e0553a",
    "Teal": "#2fb5a7",
    "Purple": "#8f4fe0",
    "Grey": "#7c8799",
    # near white: made to be tinted (the plate takes the tint, its shading stays)
    "White": "#eef1f6",
}
TIERS = [
    ("Easy", "#45b43c"),
    ("Normal", "#2f7fe0"),
    ("Hard", "#f08a24"),
    ("Super", "#9b4dff"),
    ("Special", "#1fb0d0"),
    ("God", "#e0302a"),
]


# --- svg text -----------------------------------------------------------------------------

class Defs:
    """Gradients of one picture, each with an id unique within it."""

    def __init__(self):
        self.items = []
        self.count = 0

    def _id(self, prefix):
        self.count += 1
        return f"{prefix}{self.count}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self._id("l")
        s = "".join(_stop(o, c, a) for o, c, a in stops)
        self.items.append(f'<linearGradient id="{gid}" x1="{n(x1 * 100)}%" y1="{n(y1 * 100)}%" '
                          f'x2="{n(x2 * 100)}%" y2="{n(y2 * 100)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self._id("r")
        s = "".join(_stop(o, c, a) for o, c, a in stops)
        self.items.append(f'<radialGradient id="{gid}" cx="{n(cx * 100)}%" cy="{n(cy * 100)}%" '
                          f'r="{n(r * 100)}%">{s}</radialGradient>')
        return f"url(#{gid})"


def _stop(o, c, a):
    op = "" if a == 1 else f' stop-opacity="{n(a)}"'
    return f'<stop offset="{n(o)}" stop-color="{c}"{op}/>'


def svg(w, h, body, defs=None):
    d = ""
    if defs is not None and defs.items:
        d = "<defs>\n" + "\n".join(defs.items) + "\n</defs>\n"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(w)}" height="{n(h)}" '
            f'viewBox="0 0 {n(w)} {n(h)}">\n{d}{body}</svg>\n')


def attrs(**kw):
    out = ""
    for k, v in kw.items():
        if v is None:
            continue
        out += f' {k.replace("_", "-")}="{n(v) if isinstance(v, (int, float)) else v}"'
    return out


def rect(x, y, w, h, r=0, **kw):
    r = max(0, min(r, w / 2, h / 2))
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" ry="{n(r)}"{attrs(**kw)}/>\n'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{attrs(**kw)}/>\n'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{attrs(**kw)}/>\n'


def path(d, **kw):
    return f'<path d="{d}"{attrs(**kw)}/>\n'


def group(body, transform=None, opacity=None):
    return f'<g{attrs(transform=transform, opacity=opacity)}>\n{body}</g>\n'


def poly(points):
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points) + " Z"


def star_points(cx, cy, r, inner=0.48, rot=-90):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 36)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


# --- building blocks ----------------------------------------------------------------------

def soft_shadow(x, y, w, h, r, depth=10, strength=0.22):
    """A drop shadow without blur: a few widening translucent copies under the shape."""
    out = ""
    for i in range(3):
        g = 2 + i * 3
        out += rect(x - g + 1, y + depth - g + 4, w + 2 * g - 2, h + 2 * g - 6, r + g,
                    fill="#000000", fill_opacity=n(strength / (i + 1.6)))
    return out


def candy(defs, x, y, w, h, color, r=None, lip=12, outline=None, gloss=True):
    """A pressable plate: outline, a darker lip below, the face with a light top, a gloss band.
    Every feature runs straight along the plate, so it slices cleanly in both directions."""
    r = h * 0.3 if r is None else r
    oc = outline or dark(color, 0.5)
    face_h = h - lip - 8
    out = rect(x, y, w, h, r, fill=oc)
    out += rect(x + 4, y + 4, w - 8, h - 8, r - 3, fill=dark(color, 0.28))
    face = defs.lin([(0, light(color, 0.28), 1), (0.55, color, 1), (1, dark(color, 0.06), 1)])
    out += rect(x + 4, y + 4, w - 8, face_h, r - 3, fill=face)
    if gloss and r >= h * 0.45:
        out += ellipse(x + w / 2, y + 8 + face_h * 0.2, w * 0.3, face_h * 0.15, fill=WHITE, fill_opacity=0.4)
    elif gloss:
        gh = max(10, face_h * 0.36)
        gl = defs.lin([(0, WHITE, 0.5), (1, WHITE, 0.08)])
        out += rect(x + 4 + r * 0.45, y + 9, w - 8 - r * 0.9, gh, min(gh / 2, r * 0.6), fill=gl)
    # a thin light line where the face meets the lip
    out += rect(x + r * 0.6, y + 4 + face_h - 3, w - r * 1.2, 3, 1.5, fill=dark(color, 0.18), opacity=0.8)
    return out


def dark_plate(defs, x, y, w, h, r=None, alpha=0.82, rim=True):
    """The HUD's plate: the boost row's dark panel colour with a faint rim and top light."""
    r = h * 0.3 if r is None else r
    out = rect(x, y, w, h, r, fill=INK, fill_opacity=alpha)
    if rim:
        out += rect(x + 2, y + 2, w - 4, h - 4, r - 2, fill="none", stroke=WHITE, stroke_width=3,
                    stroke_opacity=0.12)
        top = defs.lin([(0, WHITE, 0.12), (1, WHITE, 0)])
        out += rect(x + 6, y + 5, w - 12, h * 0.42, max(1, r - 5), fill=top)
    return out


def well(x, y, w, h, r=None, alpha=0.35):
    """A recessed slot for a value or a caption: darker, with a shadow along its top."""
    r = h / 2 if r is None else r
    out = rect(x, y, w, h, r, fill="#000000", fill_opacity=alpha)
    out += rect(x + 3, y + 2, w - 6, h * 0.3, min(r, h * 0.15), fill="#000000", fill_opacity=0.18)
    out += rect(x + r * 0.5, y + h - 3, w - r, 2, 1, fill=WHITE, fill_opacity=0.18)
    return out


# --- glyphs (white, on a 96 x 96 design square; `g` draws one at any place and size) -------------

def _st(w=12):
    return dict(fill="none", stroke=WHITE, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def glyph_home():
    return (path("M14 46 L48 16 L82 46", **_st(11))
            + path("M24 42 L24 80 L40 80 L40 60 L56 60 L56 80 L72 80 L72 42", **_st(10)))


def glyph_back():
    return path("M60 16 L28 48 L60 80", **_st(14))


def glyph_next():
    return path("M36 16 L68 48 L36 80", **_st(14))


def glyph_play():
    return path("M30 16 L78 48 L30 80 Z", fill=WHITE, stroke=WHITE, stroke_width=8, stroke_linejoin="round")


def glyph_undo():
    return (path("M30 36 L64 36 C78 36 86 46 86 58 C86 70 78 80 64 80 L40 80", **_st(11))
            + path("M14 36 L36 18 L36 54 Z", fill=WHITE, stroke=WHITE, stroke_width=6, stroke_linejoin="round"))


def glyph_restart():
    # a circular arrow turning clockwise: an open arc from the upper right round to the top,
    # and a head there pointing along it
    cx, cy, r = 48, 52, 28
    a0, a1 = math.radians(-30), math.radians(255)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f"M{n(x0)} {n(y0)} A{r} {r} 0 1 1 {n(x1)} {n(y1)}"
    tx, ty = -math.sin(a1), math.cos(a1)  # direction of travel at the end (angle growing)
    nx, ny = -ty, tx
    tip = (x1 + tx * 19, y1 + ty * 19)
    head = poly([tip, (x1 + nx * 15 - tx * 2, y1 + ny * 15 - ty * 2), (x1 - nx * 15 - tx * 2, y1 - ny * 15 - ty * 2)])
    return path(arc, **_st(11)) + path(head, fill=WHITE, stroke=WHITE, stroke_width=5, stroke_linejoin="round")


def glyph_replay():
    # the circular arrow around a small play mark: play this level again
    return (glyph_restart()
            + path("M42 40 L60 52 L42 64 Z", fill=WHITE, stroke=WHITE, stroke_width=5, stroke_linejoin="round"))


def glyph_close():
    return path("M24 24 L72 72 M72 24 L24 72", **_st(14))


def glyph_check():
    return path("M18 50 L40 72 L80 26", **_st(14))


def glyph_plus():
    return path("M48 18 L48 78 M18 48 L78 48", **_st(15))


def glyph_levels():
    out = ""
    for r in range(3):
        for c in range(3):
            out += rect(14 + c * 24, 14 + r * 24, 18, 18, 5, fill=WHITE)
    return out


def glyph_settings():
    # a gear: teeth around a ring
    cx, cy = 48, 48
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        rr = 40 if (i % 4) in (1, 2) else 31
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = poly(pts)
    hole = f" M{cx + 13} {cy} A13 13 0 1 0 {cx - 13} {cy} A13 13 0 1 0 {cx + 13} {cy} Z"
    return path(d + hole, fill=WHITE, fill_rule="evenodd", stroke=WHITE, stroke_width=3, stroke_linejoin="round")


def glyph_shop():
    return (path("M10 20 L22 20 L32 62 L76 62 L84 32 L26 32", **_st(9))
            + circle(38, 78, 8, fill=WHITE) + circle(70, 78, 8, fill=WHITE))


def glyph_music():
    return (path("M38 70 L38 22 L78 14 L78 62", **_st(9))
            + ellipse(28, 72, 13, 10, fill=WHITE) + ellipse(68, 64, 13, 10, fill=WHITE)
            + path("M38 34 L78 26", **_st(9)))


def glyph_effects():
    return (path("M14 38 L30 38 L50 20 L50 76 L30 58 L14 58 Z", fill=WHITE, stroke=WHITE, stroke_width=6,
                 stroke_linejoin="round")
            + path("M62 34 Q72 48 62 62", **_st(8)) + path("M72 24 Q88 48 72 72", **_st(8)))


def glyph_language():
    out = circle(48, 48, 34, **_st(8))
    out += ellipse(48, 48, 14, 34, **_st(7))
    out += path("M14 48 L82 48 M20 30 L76 30 M20 66 L76 66", **_st(6))
    return out


def glyph_link():
    return (path("M42 22 L22 22 Q16 22 16 28 L16 74 Q16 80 22 80 L68 80 Q74 80 74 74 L74 54", **_st(9))
            + path("M52 16 L80 16 L80 44 M80 16 L44 52", **_st(9)))


def glyph_video():
    return (rect(10, 26, 56, 44, 10, fill=WHITE)
            + path("M68 42 L86 30 L86 66 L68 54 Z", fill=WHITE, stroke=WHITE, stroke_width=5, stroke_linejoin="round"))


def glyph_lock():
    return (path("M30 44 L30 32 C30 20 38 14 48 14 C58 14 66 20 66 32 L66 44", **_st(10))
            + rect(20, 42, 56, 42, 10, fill=WHITE))


def glyph_alert():
    return (path("M48 16 L48 58", **_st(15)) + circle(48, 78, 8, fill=WHITE))


def glyph_info():
    return (circle(48, 22, 8, fill=WHITE) + path("M48 42 L48 80", **_st(15)))


def glyph_wifi_off():
    out = ""
    for r, w in ((40, 9), (27, 9), (14, 9)):
        a0, a1 = math.radians(-140), math.radians(-40)
        cx, cy = 48, 72
        out += path(f"M{n(cx + r * math.cos(a0))} {n(cy + r * math.sin(a0))} A{r} {r} 0 0 1 "
                    f"{n(cx + r * math.cos(a1))} {n(cy + r * math.sin(a1))}", **_st(w))
    out += circle(48, 74, 7, fill=WHITE)
    out += path("M18 16 L80 82", **_st(10))
    return out


def glyph_clock():
    return circle(48, 50, 32, **_st(9)) + path("M48 30 L48 50 L62 60", **_st(9)) + path("M40 10 L56 10", **_st(8))


def glyph_moves():
    # two opposed arrows: a vehicle sliding back and forth
    return (path("M16 34 L70 34", **_st(10)) + path("M58 20 L76 34 L58 48", **_st(10))
            + path("M80 64 L26 64", **_st(10)) + path("M38 50 L20 64 L38 78", **_st(10)))


def glyph_target():
    # a chequered finish flag on a pole: the fewest moves
    out = path("M22 12 L22 86", **_st(8))
    out += path("M24 16 L78 16 L78 52 L24 52 Z", fill="none", stroke=WHITE, stroke_width=6, stroke_linejoin="round")
    for r in range(3):
        for c in range(4):
            if (r + c) % 2 == 0:
                out += rect(24 + c * 13.5, 16 + r * 12, 13.5, 12, 0, fill=WHITE)
    return out


def glyph_bolt():
    return path(poly([(56, 8), (20, 54), (44, 54), (36, 88), (76, 38), (52, 38), (62, 8)]),
                fill=WHITE, stroke=WHITE, stroke_width=4, stroke_linejoin="round")


def glyph_arrow_up():
    return path("M16 62 L48 30 L80 62", **_st(14))


def glyph_arrow_down():
    return path("M16 34 L48 66 L80 34", **_st(14))


GLYPHS = {
    "Home": glyph_home, "Back": glyph_back, "Next": glyph_next, "Play": glyph_play, "Undo": glyph_undo,
    "Restart": glyph_restart, "Replay": glyph_replay, "Close": glyph_close, "Check": glyph_check,
    "Plus": glyph_plus, "Levels": glyph_levels, "Settings": glyph_settings, "Shop": glyph_shop,
    "Music": glyph_music, "Effects": glyph_effects, "Language": glyph_language, "Link": glyph_link,
    "Video": glyph_video, "Lock": glyph_lock, "Alert": glyph_alert, "Info": glyph_info,
    "WifiOff": glyph_wifi_off, "Clock": glyph_clock, "Moves": glyph_moves, "Target": glyph_target,
    "Bolt": glyph_bolt, "ArrowUp": glyph_arrow_up, "ArrowDown": glyph_arrow_down,
}


def g(name, x, y, size, shadow=True, color=None):
    """Glyph `name` in a size x size box at (x, y)."""
    body = GLYPHS[name]()
    if color:
        body = body.replace(f'"{WHITE}"', f'"{color}"')
    s = size / 96.0
    out = ""
    if shadow:
        out += group(body.replace(f'"{color or WHITE}"', '"#000000"'),
                     transform=f"translate({n(x)} {n(y + size * 0.05)}) scale({n(s)})", opacity=0.25)
    out += group(body, transform=f"translate({n(x)} {n(y)}) scale({n(s)})")
    return out


# --- gold things ---------------------------------------------------------------------------

def star(defs, cx, cy, r, outline=True):
    pts = star_points(cx, cy, r)
    out = ""
    if outline:
        out += path(poly(star_points(cx, cy + r * 0.08, r * 1.12, 0.5)), fill=GOLD_DARK, stroke=GOLD_DARK,
                    stroke_width=r * 0.16, stroke_linejoin="round")
    body = defs.lin([(0, GOLD_LIGHT, 1), (0.45, GOLD, 1), (1, "#f29a00", 1)])
    out += path(poly(pts), fill=body, stroke="#e08a00", stroke_width=r * 0.06, stroke_linejoin="round")
    # a lighter facet on the upper-left half, like light on a bevelled star
    facet = [(cx, cy)] + [pts[i] for i in (8, 9, 0)]
    out += path(poly(facet), fill=WHITE, fill_opacity=0.35)
    facet2 = [(cx, cy)] + [pts[i] for i in (0, 1, 2)]
    out += path(poly(facet2), fill=WHITE, fill_opacity=0.15)
    out += ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.12, r * 0.08, fill=WHITE, fill_opacity=0.8)
    return out


def star_slot(cx, cy, r):
    out = path(poly(star_points(cx, cy + r * 0.06, r * 1.1, 0.5)), fill="#000000", fill_opacity=0.35,
               stroke="#000000", stroke_opacity=0.35, stroke_width=r * 0.14, stroke_linejoin="round")
    out += path(poly(star_points(cx, cy, r * 0.86, 0.48)), fill=WHITE, fill_opacity=0.1)
    return out


def coin(defs, cx, cy, r):
    out = circle(cx, cy + r * 0.08, r * 1.06, fill=GOLD_DARK)
    rim = defs.lin([(0, "#ffe066", 1), (1, "#e39400", 1)])
    out += circle(cx, cy, r, fill=rim)
    face = defs.rad([(0, "#fff3a6", 1), (0.7, GOLD, 1), (1, "#f0a800", 1)], 0.38, 0.32, 0.75)
    out += circle(cx, cy, r * 0.78, fill=face, stroke="#d98c00", stroke_width=r * 0.06)
    out += path(poly(star_points(cx, cy, r * 0.42, 0.5)), fill="#e79a00", fill_opacity=0.9)
    out += path(poly(star_points(cx, cy - r * 0.04, r * 0.4, 0.5)), fill="#ffe27a")
    out += ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.2, r * 0.12, fill=WHITE, fill_opacity=0.7,
                   transform=f"rotate(-35 {n(cx - r * 0.38)} {n(cy - r * 0.42)})")
    return out


def padlock(defs, x, y, s):
    """A gold padlock in an s-wide box (height 1.2 s)."""
    out = path(f"M{n(x + s * 0.28)} {n(y + s * 0.56)} L{n(x + s * 0.28)} {n(y + s * 0.36)} "
               f"C{n(x + s * 0.28)} {n(y + s * 0.1)} {n(x + s * 0.72)} {n(y + s * 0.1)} {n(x + s * 0.72)} {n(y + s * 0.36)} "
               f"L{n(x + s * 0.72)} {n(y + s * 0.56)}",
               fill="none", stroke="#3b4252", stroke_width=s * 0.17, stroke_linecap="round")
    out += path(f"M{n(x + s * 0.28)} {n(y + s * 0.56)} L{n(x + s * 0.28)} {n(y + s * 0.36)} "
                f"C{n(x + s * 0.28)} {n(y + s * 0.1)} {n(x + s * 0.72)} {n(y + s * 0.1)} {n(x + s * 0.72)} {n(y + s * 0.36)} "
                f"L{n(x + s * 0.72)} {n(y + s * 0.56)}",
                fill="none", stroke="#aab4c4", stroke_width=s * 0.1, stroke_linecap="round")
    body = defs.lin([(0, "#ffe27a", 1), (0.5, GOLD, 1), (1, "#e08a00", 1)])
    out += rect(x + s * 0.08, y + s * 0.48, s * 0.84, s * 0.68, s * 0.14, fill=GOLD_DARK)
    out += rect(x + s * 0.11, y + s * 0.5, s * 0.78, s * 0.6, s * 0.12, fill=body)
    out += rect(x + s * 0.16, y + s * 0.53, s * 0.68, s * 0.1, s * 0.05, fill=WHITE, fill_opacity=0.45)
    out += circle(x + s * 0.5, y + s * 0.76, s * 0.08, fill=GOLD_DARK)
    out += rect(x + s * 0.46, y + s * 0.78, s * 0.08, s * 0.18, s * 0.03, fill=GOLD_DARK)
    return out


# --- pieces --------------------------------------------------------------------------------

PIECES = []  # (folder/name, svg text, insets (l, b, r, t) or None, intended use)


def piece(name, text, use, insets=None):
    if insets:
        w, h = (float(v) for v in size_of(text))
        l, b, r, t = insets
        # the stretchable middle must exist across, and the rows must not overlap
        assert l + r < w and b + t <= h, f"{name}: insets {insets} do not fit {w} x {h}"
    PIECES.append((name, text, insets, use))


def button(color, w=480, h=160):
    d = Defs()
    return svg(w, h, candy(d, 0, 0, w, h, color), d)


def round_button(color, glyph=None, size=150):
    d = Defs()
    body = candy(d, 0, 0, size, size + 6, color, r=size * 0.5 - 1, lip=12)
    if glyph:
        gs = size * 0.5
        body += g(glyph, (size - gs) / 2, (size - 18 - gs) / 2 + 2, gs)
    return svg(size, size + 6, body, d)


def icon_badge(color, glyph, size=112):
    """A round coloured badge with a glyph: the settings rows' icons."""
    d = Defs()
    body = circle(size / 2, size / 2 + 3, size / 2 - 1, fill=dark(color, 0.5))
    face = d.lin([(0, light(color, 0.3), 1), (1, dark(color, 0.1), 1)])
    body += circle(size / 2, size / 2, size / 2 - 4, fill=face)
    body += ellipse(size / 2, size * 0.3, size * 0.3, size * 0.14, fill=WHITE, fill_opacity=0.22)
    gs = size * 0.56
    body += g(glyph, (size - gs) / 2, (size - gs) / 2, gs)
    return svg(size, size + 4, body, d)


def common():
    for name, c in COLOURS.items():
        colour = "near white, to be tinted" if name == "White" else name.lower()
        piece(f"Common/Button{name}.svg", button(c),
              f"wide button plate ({colour}); the label sits on the face, above the lip",
              (64, 64, 64, 60))
        piece(f"Common/Round{name}.svg", round_button(c),
              f"round button plate ({colour}) for an icon laid over it")
    for name in GLYPHS:
        piece(f"Common/Icon{name}.svg", svg(96, 96, g(name, 0, 0, 96, shadow=False)),
              f"white glyph '{name}' (tint it, or lay it over a plate)")
    d = Defs()
    piece("Common/Coin.svg", svg(96, 96, coin(d, 48, 46, 42), d), "coin: balances, prices, rewards")
    d = Defs()
    piece("Common/Star.svg", svg(120, 120, star(d, 60, 62, 52), d), "gold star")
    piece("Common/StarEmpty.svg", svg(120, 120, star_slot(60, 62, 52)), "empty star slot, same size as Star.svg")
    d = Defs()
    piece("Common/Lock.svg", svg(80, 96, padlock(d, 0, 0, 80), d), "padlock for locked content")
    d = Defs()
    piece("Common/Panel.svg", svg(600, 600, panel(d, 0, 0, 600, 600), d),
          "popup panel (dialogs, shop, settings); content sits inside a 40-unit margin", (96, 96, 96, 96))
    d = Defs()
    piece("Common/Plate.svg", svg(400, 120, dark_plate(d, 0, 0, 400, 120), d),
          "dark translucent plate behind a label or value (the boost row's colour)", (40, 40, 40, 40))
    piece("Common/Well.svg", svg(300, 80, well(0, 0, 300, 80)),
          "recessed slot for a value on a coloured plate", (40, 30, 40, 30))
    piece("Common/CloseButton.svg", round_button(COLOURS["Red"], "Close", 110), "close button of popups")


def panel(defs, x, y, w, h, r=56, header=None, header_h=0):
    out = soft_shadow(x + 6, y + 6, w - 12, h - 12, r, depth=14, strength=0.35)
    out += rect(x, y, w, h, r, fill="#0d1220")
    body = defs.lin([(0, NAVY_LIGHT, 1), (0.25, "#2b3a69", 1), (1, NAVY, 1)])
    out += rect(x + 6, y + 6, w - 12, h - 12, r - 5, fill=body)
    out += rect(x + 12, y + 12, w - 24, h - 24, r - 10, fill="none", stroke="#5a70b5", stroke_width=4,
                stroke_opacity=0.8)
    if header:
        hd = defs.lin([(0, light(header, 0.25), 1), (1, dark(header, 0.1), 1)])
        out += path(f"M{n(x + 6)} {n(y + 6 + header_h)} L{n(x + 6)} {n(y + r)} "
                    f"Q{n(x + 6)} {n(y + 6)} {n(x + r)} {n(y + 6)} L{n(x + w - r)} {n(y + 6)} "
                    f"Q{n(x + w - 6)} {n(y + 6)} {n(x + w - 6)} {n(y + r)} L{n(x + w - 6)} {n(y + 6 + header_h)} Z",
                    fill=hd)
        out += rect(x + 6, y + 6 + header_h - 6, w - 12, 6, 0, fill=dark(header, 0.35))
        out += rect(x + r * 0.6, y + 14, w - r * 1.2, header_h * 0.32, header_h * 0.16, fill=WHITE,
                    fill_opacity=0.22)
    else:
        top = defs.lin([(0, WHITE, 0.16), (1, WHITE, 0)])
        out += rect(x + r * 0.5, y + 16, w - r, 60, 30, fill=top)
    return out


# --- home ----------------------------------------------------------------------------------

LETTERS = {
    # centre lines of bold rounded letters on a 64 x 100 cell (stroke 26 wide)
    "G": ("M56 22 C50 12 42 8 34 8 C18 8 8 26 8 52 C8 78 18 96 34 96 C46 96 56 88 56 74 L56 56 L38 56", 64),
    "R": ("M12 96 L12 8 L34 8 C50 8 58 18 58 30 C58 42 50 52 34 52 L12 52 M34 52 L58 96", 66),
    "I": ("M14 8 L14 96", 28),
    "D": ("M12 8 L12 96 L28 96 C50 96 60 78 60 52 C60 26 50 8 28 8 Z", 68),
    "L": ("M12 8 L12 96 L52 96", 56),
    "O": ("M34 8 C14 8 6 28 6 52 C6 76 14 96 34 96 C54 96 62 76 62 52 C62 28 54 8 34 8 Z", 68),
    "C": ("M58 22 C52 12 44 8 34 8 C16 8 8 28 8 52 C8 76 16 96 34 96 C44 96 52 92 58 82", 62),
    "K": ("M12 8 L12 96 M56 8 L16 58 M30 44 L58 96", 64),
}


def lettering(defs, word, x, y, scale, fill_stops, outline="#10203d", depth=10):
    """Bold rounded letters drawn as thick strokes: an outline, a darker extrusion below, the
    gradient body and a thin highlight."""
    layers = {"outline": "", "extrude": "", "body": "", "shine": ""}
    cx = x
    body_fill = defs.lin(fill_stops)
    for i, ch in enumerate(word):
        d, w = LETTERS[ch]
        tilt = (-3, 2, -2, 3, -2, 2, -3, 3)[i % 8]
        t = f"translate({n(cx)} {n(y)}) scale({n(scale)}) rotate({tilt} 32 52)"
        layers["outline"] += group(path(d, fill="none", stroke=outline, stroke_width=44, stroke_linecap="round",
                                        stroke_linejoin="round"), transform=t)
        t2 = f"translate({n(cx)} {n(y + depth)}) scale({n(scale)}) rotate({tilt} 32 52)"
        layers["extrude"] += group(path(d, fill="none", stroke=outline, stroke_width=44, stroke_linecap="round",
                                        stroke_linejoin="round"), transform=t2)
        layers["extrude"] += group(path(d, fill="none", stroke="#c2410c", stroke_width=26, stroke_linecap="round",
                                        stroke_linejoin="round"), transform=f"translate({n(cx)} {n(y + depth * 0.6)}) "
                                                                             f"scale({n(scale)}) rotate({tilt} 32 52)")
        layers["body"] += group(path(d, fill="none", stroke=body_fill, stroke_width=26, stroke_linecap="round",
                                     stroke_linejoin="round"), transform=t)
        layers["shine"] += group(path(d, fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round",
                                      stroke_linejoin="round", stroke_opacity=0.55),
                                 transform=f"translate({n(cx - 2 * scale)} {n(y - 5 * scale)}) scale({n(scale)}) "
                                           f"rotate({tilt} 32 52)")
        cx += (w + 22) * scale
    return layers["extrude"] + layers["outline"] + layers["body"] + layers["shine"], cx - x - 22 * scale


def side_car(defs, x, y, w, color="#e02424", stripe=WHITE):
    """The player's red sports car seen from above, facing right, w long (w/2 wide)."""
    h = w * 0.5
    out = ellipse(x + w / 2, y + h * 0.58, w * 0.5, h * 0.5, fill="#000000", fill_opacity=0.25)
    for wx in (0.2, 0.72):
        out += rect(x + w * wx, y - h * 0.04, w * 0.14, h * 0.14, h * 0.05, fill="#1b1b1f")
        out += rect(x + w * wx, y + h * 0.9, w * 0.14, h * 0.14, h * 0.05, fill="#1b1b1f")
    body = defs.lin([(0, dark(color, 0.28), 1), (0.2, color, 1), (0.5, light(color, 0.22), 1), (0.8, color, 1),
                     (1, dark(color, 0.28), 1)])
    out += rect(x + w * 0.03, y + h * 0.06, w * 0.94, h * 0.88, h * 0.3, fill=body, stroke=dark(color, 0.45),
                stroke_width=w * 0.02)
    out += rect(x + w * 0.05, y + h * 0.38, w * 0.9, h * 0.08, 0, fill=stripe, fill_opacity=0.95)
    out += rect(x + w * 0.05, y + h * 0.54, w * 0.9, h * 0.08, 0, fill=stripe, fill_opacity=0.95)
    glass = defs.lin([(0, "#7fa6c9", 1), (0.55, "#23344a", 1), (1, "#16202e", 1)], 1, 0, 0, 0)
    out += path(f"M{n(x + w * 0.62)} {n(y + h * 0.2)} Q{n(x + w * 0.74)} {n(y + h * 0.5)} {n(x + w * 0.62)} {n(y + h * 0.8)} "
                f"L{n(x + w * 0.55)} {n(y + h * 0.76)} L{n(x + w * 0.55)} {n(y + h * 0.24)} Z", fill=glass,
                stroke=dark(color, 0.45), stroke_width=w * 0.01)
    out += rect(x + w * 0.34, y + h * 0.22, w * 0.21, h * 0.56, h * 0.1, fill=dark(color, 0.1),
                stroke=dark(color, 0.45), stroke_width=w * 0.008)
    out += rect(x + w * 0.38, y + h * 0.38, w * 0.13, h * 0.08, 0, fill=stripe)
    out += rect(x + w * 0.38, y + h * 0.54, w * 0.13, h * 0.08, 0, fill=stripe)
    out += path(f"M{n(x + w * 0.34)} {n(y + h * 0.24)} L{n(x + w * 0.25)} {n(y + h * 0.28)} "
                f"L{n(x + w * 0.25)} {n(y + h * 0.72)} L{n(x + w * 0.34)} {n(y + h * 0.76)} Z", fill=glass)
    for ly in (0.16, 0.84):
        out += ellipse(x + w * 0.94, y + h * ly, w * 0.03, h * 0.1, fill="#ffe97a")
        out += rect(x + w * 0.02, y + h * ly - h * 0.08, w * 0.025, h * 0.16, w * 0.01, fill="#ff3b30")
    return out


def logo():
    d = Defs()
    W, H = 960, 400
    word = "GRIDLOCK"
    scale = 1.22
    total = sum((LETTERS[c][1] + 22) * scale for c in word) - 22 * scale
    body = ""
    # the road strip below the word: a board row with the red car driving out of the exit
    ry, rh = 250, 120
    body += soft_shadow(80, ry, 800, rh, 30, depth=10, strength=0.35)
    body += rect(80, ry, 800, rh, 30, fill="#0d1220")
    road = d.lin([(0, "#59616e", 1), (1, "#3d4350", 1)])
    body += rect(86, ry + 6, 788, rh - 12, 25, fill=road)
    for i in range(1, 6):
        body += rect(86 + i * 120 - 1.5, ry + 10, 3, rh - 20, 1.5, fill="#e9edf2", fill_opacity=0.35)
    body += rect(836, ry + 6, 38, rh - 12, 0, fill="#ffe14d", fill_opacity=0.35)
    body += path(f"M846 {ry + 42} L862 {ry + 60} L846 {ry + 78}", fill="none", stroke="#ffe14d", stroke_width=7,
                 stroke_linecap="round", stroke_linejoin="round")
    for i, sy in enumerate((ry + 32, ry + 60, ry + 88)):
        body += rect(160 - i * 20, sy - 4, 150 + i * 30, 8, 4, fill=WHITE, fill_opacity=0.45 - i * 0.1)
    body += side_car(d, 430, ry + 14, 184)
    # the word
    letters, width = lettering(d, word, (W - total) / 2, 40, scale,
                               [(0, "#fff7b0", 1), (0.45, "#ffc928", 1), (1, "#ff8a1c", 1)])
    body += letters
    # sparkles
    for (sx, sy, ss) in ((70, 70, 26), (900, 46, 20), (918, 200, 14)):
        body += path(f"M{sx} {sy - ss} Q{sx + ss * 0.15} {sy - ss * 0.15} {sx + ss} {sy} Q{sx + ss * 0.15} {sy + ss * 0.15} "
                     f"{sx} {sy + ss} Q{sx - ss * 0.15} {sy + ss * 0.15} {sx - ss} {sy} Q{sx - ss * 0.15} {sy - ss * 0.15} "
                     f"{sx} {sy - ss} Z", fill=WHITE)
    return svg(W, H, body, d)


def menu_background(lot=True):
    """1440 x 2340: covers a 1080 x 2340 phone and a 1440 x 1920 tablet canvas when centred.
    Without the lot: the same sky fading to the same dark ground, no bays and no cars (for screens
    that lie over the home screen and need a quiet ground of their own)."""
    d = Defs()
    W, H = 1440, 2340
    sky = d.lin([(0, "#3a7bd5", 1), (0.5, "#2a56b0", 1), (1, "#1b2f6e", 1)])
    body = rect(0, 0, W, H, 0, fill=sky)
    # sun rays from behind the logo
    cx, cy = W / 2, 560
    for i in range(18):
        a0 = math.radians(i * 20)
        a1 = math.radians(i * 20 + 9)
        R = 2600
        body += path(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)),
                           (cx + R * math.cos(a1), cy + R * math.sin(a1))]), fill=WHITE, fill_opacity=0.045)
    glow = d.rad([(0, "#9fd0ff", 0.55), (1, "#9fd0ff", 0)])
    body += circle(cx, cy, 620, fill=glow)
    # a parking lot drifting away at the bottom: rows of bays in perspective
    ground = d.lin([(0, "#16285e", 0), (0.25, "#16285e", 0.75), (1, "#0f1c45", 1)])
    body += rect(0, 1400, W, H - 1400, 0, fill=ground)
    for row in range(7 if lot else 0):
        y0 = 1520 + row * (60 + row * 18)
        hh = 40 + row * 14
        body += rect(0, y0 + hh, W, 5 + row, 0, fill=WHITE, fill_opacity=0.08 + row * 0.01)
        step = 110 + row * 26
        k = 0
        x = (W / 2) % step - step
        while x < W + step:
            body += rect(x, y0, 4 + row * 0.8, hh, 0, fill=WHITE, fill_opacity=0.08 + row * 0.01)
            k += 1
            x += step
    # soft bokeh dots
    rnd = random.Random("menu-background")
    for _ in range(34):
        x, y, r = rnd.randint(0, W), rnd.randint(0, 1500), rnd.randint(14, 60)
        body += circle(x, y, r, fill=WHITE, fill_opacity=n(rnd.uniform(0.03, 0.09)))
    # small cars parked in some bays, seen from above
    cols = ["#f6c445", "#3fa7e0", "#9b59d0", "#f08a24", "#1fb5a6", "#f2f2f2", "#e02424"]
    for row in (2, 4, 6) if lot else ():
        y0 = 1520 + row * (60 + row * 18)
        hh = 40 + row * 14
        step = 110 + row * 26
        x = (W / 2) % step - step
        idx = 0
        while x < W + step:
            if rnd.random() < 0.45:
                cw = step * 0.62
                col = cols[idx % len(cols)]
                body += rect(x + (step - cw) / 2 + 2, y0 + hh * 0.12 + 5, cw, hh * 0.76, hh * 0.25, fill="#000000",
                             fill_opacity=0.3)
                body += rect(x + (step - cw) / 2, y0 + hh * 0.12, cw, hh * 0.76, hh * 0.25, fill=col, fill_opacity=0.55)
                body += rect(x + (step - cw) / 2 + cw * 0.3, y0 + hh * 0.25, cw * 0.4, hh * 0.5, hh * 0.12,
                             fill="#1b2f6e", fill_opacity=0.45)
            idx += 1
            x += step
    return svg(W, H, body, d)


def home():
    piece("Home/Background.svg", menu_background(),
          "menu background behind every menu screen; 1440 x 2340, centred: covers 1080 x 2340 phones and "
          "1440 x 1920 tablet canvases without scaling")
    piece("Home/Logo.svg", logo(), "the game's logo on the home screen (pulses in scale)")
    d = Defs()
    body = candy(d, 0, 0, 640, 190, COLOURS["Green"], r=62, lip=16)
    body += g("Play", 46, 40, 92)
    piece("Home/PlayButton.svg", svg(640, 190, body, d),
          "the big play / continue button: play glyph on the left, the label right of it", (170, 95, 70, 95))
    d = Defs()
    piece("Home/InfoPlate.svg", svg(640, 150, dark_plate(d, 0, 0, 640, 150, r=40, alpha=0.6), d),
          "plate under the continue button for the next level's difficulty, stage and level", (48, 48, 48, 48))
    piece("Home/SettingsButton.svg", round_button(COLOURS["Grey"], "Settings"), "settings button")
    piece("Home/ShopButton.svg", round_button(COLOURS["Orange"], "Shop"), "shop button")
    piece("Home/LevelsButton.svg", round_button(COLOURS["Blue"], "Levels"), "level select button")


# --- lists ---------------------------------------------------------------------------------

def tier_emblem(d, name, color, cx, cy, r):
    """The difficulty's sign: a round badge with its skin's motif."""
    out = circle(cx, cy + 4, r, fill=dark(color, 0.55))
    ring = d.lin([(0, "#fff3c4", 1), (1, "#e3a21a", 1)])
    out += circle(cx, cy, r, fill=ring)
    face = d.lin([(0, light(color, 0.15), 1), (1, dark(color, 0.3), 1)])
    out += circle(cx, cy, r * 0.84, fill=face)
    s = r * 1.12
    x0, y0 = cx - s / 2, cy - s / 2
    st = dict(fill="none", stroke=WHITE, stroke_width=s * 0.1, stroke_linecap="round", stroke_linejoin="round")
    if name == "Easy":  # a leaf
        out += path(f"M{n(x0 + s * 0.2)} {n(y0 + s * 0.82)} C{n(x0 + s * 0.1)} {n(y0 + s * 0.3)} {n(x0 + s * 0.5)} "
                    f"{n(y0 + s * 0.1)} {n(x0 + s * 0.86)} {n(y0 + s * 0.14)} C{n(x0 + s * 0.9)} {n(y0 + s * 0.55)} "
                    f"{n(x0 + s * 0.6)} {n(y0 + s * 0.9)} {n(x0 + s * 0.2)} {n(y0 + s * 0.82)} Z", fill=WHITE)
        out += path(f"M{n(x0 + s * 0.22)} {n(y0 + s * 0.8)} L{n(x0 + s * 0.62)} {n(y0 + s * 0.4)}",
                    fill="none", stroke=dark(color, 0.2), stroke_width=s * 0.06, stroke_linecap="round")
    elif name == "Normal":  # city towers
        for bx, bh in ((0.14, 0.5), (0.4, 0.8), (0.66, 0.62)):
            out += rect(x0 + s * bx, y0 + s * (0.9 - bh), s * 0.22, s * bh, s * 0.03, fill=WHITE)
            for wy in range(int(bh * 10) - 2):
                out += rect(x0 + s * (bx + 0.06), y0 + s * (0.9 - bh + 0.1 + wy * 0.1), s * 0.1, s * 0.04, 0,
                            fill=dark(color, 0.1))
    elif name == "Hard":  # a desert sun over dunes
        out += circle(x0 + s * 0.5, y0 + s * 0.42, s * 0.2, fill=WHITE)
        for i in range(8):
            a = math.radians(i * 45)
            out += path(f"M{n(x0 + s * (0.5 + 0.28 * math.cos(a)))} {n(y0 + s * (0.42 + 0.28 * math.sin(a)))} "
                        f"L{n(x0 + s * (0.5 + 0.38 * math.cos(a)))} {n(y0 + s * (0.42 + 0.38 * math.sin(a)))}",
                        **dict(st, stroke_width=s * 0.07))
        out += path(f"M{n(x0 + s * 0.04)} {n(y0 + s * 0.86)} Q{n(x0 + s * 0.3)} {n(y0 + s * 0.66)} {n(x0 + s * 0.56)} "
                    f"{n(y0 + s * 0.84)} Q{n(x0 + s * 0.76)} {n(y0 + s * 0.72)} {n(x0 + s * 0.96)} {n(y0 + s * 0.84)}",
                    **st)
    elif name == "Super":  # a lightning bolt
        out += group(GLYPHS["Bolt"](), transform=f"translate({n(x0)} {n(y0)}) scale({n(s / 96)})")
    elif name == "Special":  # a snowflake
        c = (x0 + s / 2, y0 + s / 2)
        for i in range(3):
            a = math.radians(i * 60 + 90)
            dx, dy = s * 0.42 * math.cos(a), s * 0.42 * math.sin(a)
            out += path(f"M{n(c[0] - dx)} {n(c[1] - dy)} L{n(c[0] + dx)} {n(c[1] + dy)}", **st)
        for i in range(6):
            a = math.radians(i * 60 + 90)
            px, py = c[0] + s * 0.28 * math.cos(a), c[1] + s * 0.28 * math.sin(a)
            for da in (-50, 50):
                b = a + math.radians(180 + da)
                out += path(f"M{n(px)} {n(py)} L{n(px + s * 0.13 * math.cos(b))} {n(py + s * 0.13 * math.sin(b))}",
                            **dict(st, stroke_width=s * 0.07))
    elif name == "God":  # a flame
        out += path(f"M{n(x0 + s * 0.5)} {n(y0 + s * 0.04)} C{n(x0 + s * 0.62)} {n(y0 + s * 0.3)} {n(x0 + s * 0.9)} "
                    f"{n(y0 + s * 0.42)} {n(x0 + s * 0.84)} {n(y0 + s * 0.7)} C{n(x0 + s * 0.8)} {n(y0 + s * 0.9)} "
                    f"{n(x0 + s * 0.62)} {n(y0 + s * 0.98)} {n(x0 + s * 0.5)} {n(y0 + s * 0.98)} C{n(x0 + s * 0.3)} "
                    f"{n(y0 + s * 0.98)} {n(x0 + s * 0.14)} {n(y0 + s * 0.86)} {n(x0 + s * 0.16)} {n(y0 + s * 0.64)} "
                    f"C{n(x0 + s * 0.2)} {n(y0 + s * 0.42)} {n(x0 + s * 0.4)} {n(y0 + s * 0.36)} {n(x0 + s * 0.5)} "
                    f"{n(y0 + s * 0.04)} Z", fill=WHITE)
        out += path(f"M{n(x0 + s * 0.5)} {n(y0 + s * 0.5)} C{n(x0 + s * 0.6)} {n(y0 + s * 0.66)} {n(x0 + s * 0.66)} "
                    f"{n(y0 + s * 0.74)} {n(x0 + s * 0.6)} {n(y0 + s * 0.86)} C{n(x0 + s * 0.54)} {n(y0 + s * 0.94)} "
                    f"{n(x0 + s * 0.4)} {n(y0 + s * 0.92)} {n(x0 + s * 0.38)} {n(y0 + s * 0.8)} C{n(x0 + s * 0.36)} "
                    f"{n(y0 + s * 0.68)} {n(x0 + s * 0.46)} {n(y0 + s * 0.64)} {n(x0 + s * 0.5)} {n(y0 + s * 0.5)} Z",
                    fill="#ffc928")
    return out


def difficulty_plate(name, color, w=900, h=210):
    d = Defs()
    body = candy(d, 0, 0, w, h, color, r=54, lip=16)
    body += tier_emblem(d, name, color, 104, 90, 66)
    body += well(w - 262, 50, 220, 82, r=41)
    return svg(w, h, body, d)


def stage_plate(name, color, w=900, h=150):
    d = Defs()
    body = candy(d, 0, 0, w, h, color, r=40, lip=12)
    # a small chequered flag: one stage of the road
    fx, fy = 30, 20
    body += circle(fx + 40, fy + 42, 44, fill=dark(color, 0.35), fill_opacity=0.55)
    body += path(f"M{fx + 20} {fy + 10} L{fx + 20} {fy + 76}", fill="none", stroke=WHITE, stroke_width=8,
                 stroke_linecap="round")
    for r in range(3):
        for c in range(4):
            body += rect(fx + 23 + c * 12, fy + 12 + r * 11, 12, 11, 0,
                         fill=WHITE if (r + c) % 2 == 0 else dark(color, 0.55))
    body += well(w - 242, 34, 200, 66, r=33)
    return svg(w, h, body, d)


def level_tile(color=None, w=180, h=210):
    """A level button: the number sits on the face, the star strip on the shelf below it."""
    d = Defs()
    c = color or "#c9d4e6"
    body = candy(d, 0, 0, w, h, c, r=34, lip=14, outline=dark(color, 0.5) if color else "#47536b")
    shelf = "#000000"
    body += rect(14, h - 80, w - 28, 50, 25, fill=shelf, fill_opacity=0.2 if color else 0.12)
    return svg(w, h, body, d)


def star_strip(filled, w=150, h=56, empty_alpha=1.0):
    d = Defs()
    body = ""
    for i in range(3):
        cx = 25 + i * 50
        cy = 30 if i != 1 else 24
        r = 20 if i != 1 else 23
        if i < filled:
            body += star(d, cx, cy, r)
        else:
            body += group(star_slot(cx, cy, r), opacity=empty_alpha if empty_alpha < 1 else None)
    return svg(w, h, body, d)


def lists():
    for name, color in TIERS:
        piece(f"Lists/Difficulty{name}.svg", difficulty_plate(name, color),
              f"difficulty list entry, {name}: emblem on the left, name in the middle, the N/40 figure in the "
              f"slot on the right", (210, 105, 270, 105))
        piece(f"Lists/Stage{name}.svg", stage_plate(name, color),
              f"stage list entry, {name}: \"STAGE s\" in the middle, the M/100 figure in the slot on the right",
              (130, 75, 250, 75))
        piece(f"Lists/LevelTileClear{name}.svg", level_tile(color),
              f"cleared level tile, {name}: laid over the plain tile (the clear image)")
    piece("Lists/LevelTile.svg", level_tile(), "level tile: number on the face, star strip on the shelf")
    for k in range(4):
        piece(f"Lists/Stars{k}.svg", star_strip(k), f"star strip with {k} of 3 stars, on a level tile's shelf")
    piece("Lists/StarsEmpty.svg", star_strip(0, empty_alpha=0.55), "star strip of a level not yet cleared")
    d = Defs()
    piece("Lists/Lock.svg", svg(70, 84, padlock(d, 0, 0, 70), d), "lock over a level tile's number")
    d = Defs()
    body = dark_plate(d, 0, 0, 900, 150, r=44, alpha=0.7)
    piece("Lists/HeaderPlate.svg", svg(900, 150, body, d), "the list screens' title plate, with a back button "
          "beside it", (60, 50, 60, 50))
    piece("Lists/BackButton.svg", round_button(COLOURS["Blue"], "Back", 130), "back to the previous list")


# --- hud -----------------------------------------------------------------------------------

def hud():
    d = Defs()
    body = dark_plate(d, 0, 0, 760, 150, r=46)
    body += rect(60, 132, 640, 6, 3, fill=GOLD, fill_opacity=0.85)
    piece("Hud/HeadingPlate.svg", svg(760, 150, body, d),
          "level and stage headings at the top of a level (two lines of text)", (64, 50, 64, 50))
    d = Defs()
    body = dark_plate(d, 0, 0, 380, 110, r=36)
    body += circle(56, 55, 38, fill=COLOURS["Teal"])
    body += g("Moves", 30, 29, 52)
    piece("Hud/MovesPlate.svg", svg(380, 110, body, d), "move counter: icon on the left, the count right of it",
          (110, 55, 40, 55))
    d = Defs()
    body = dark_plate(d, 0, 0, 380, 110, r=36)
    body += coin(d, 56, 53, 36)
    body += circle(328, 55, 36, fill=dark(COLOURS["Green"], 0.5))
    body += circle(328, 53, 33, fill=COLOURS["Green"])
    body += g("Plus", 308, 33, 40)
    piece("Hud/CoinPlate.svg", svg(380, 110, body, d),
          "coin balance (opens the shop's coin tab): coin on the left, plus on the right, the figure between",
          (110, 55, 110, 55))
    for stars in (3, 2, 1):
        d = Defs()
        body = dark_plate(d, 0, 0, 260, 84, r=28, alpha=0.72)
        for i in range(stars):
            body += star(d, 28 + i * 30, 42, 18)
        piece(f"Hud/Threshold{stars}.svg", svg(260, 84, body, d),
              f"the move limit for {stars} star{'s' if stars > 1 else ''}: stars on the left, the bound (\"<14\", "
              f"\"14-18\", \">18\") right of them", (120, 42, 30, 42))
    piece("Hud/HomeButton.svg", round_button(COLOURS["Blue"], "Home", 130), "home button of a level")
    piece("Hud/BackButton.svg", round_button(COLOURS["Blue"], "Back", 130), "back button")
    piece("Hud/UndoButton.svg", round_button(COLOURS["Orange"], "Undo", 130), "undo the last move")
    piece("Hud/RestartButton.svg", round_button(COLOURS["Orange"], "Restart", 130), "restart the level")


# --- win popup -----------------------------------------------------------------------------

def ribbon(w=860, h=190):
    d = Defs()
    red, deep, edge = "#e5343a", "#a11c25", "#5e0d13"
    inset, band_y, band_h = 110, 14, 116
    tail_y, tail_h, tuck = 58, 112, 44
    body = ""
    for sign, x0 in ((1, 0), (-1, w)):
        def X(v):
            return x0 + sign * v
        tail = [(X(0), tail_y), (X(inset + tuck), tail_y), (X(inset + tuck), tail_y + tail_h), (X(0), tail_y + tail_h),
                (X(38), tail_y + tail_h / 2)]
        tface = d.lin([(0, "#c4262f", 1), (1, "#7d131b", 1)])
        body += path(poly(tail), fill=tface, stroke=edge, stroke_width=5, stroke_linejoin="round")
        body += rect(min(X(14), X(inset)), tail_y + 12, inset - 14, 5, 2.5, fill=WHITE, fill_opacity=0.25)
        # the fold where the tail tucks under the band
        body += path(poly([(X(inset), band_y + band_h), (X(inset + tuck), band_y + band_h),
                           (X(inset + tuck), tail_y + tail_h)]), fill=edge)
    face = d.lin([(0, "#ff7366", 1), (0.45, red, 1), (1, "#b3202a", 1)])
    body += rect(inset - 4, band_y - 4, w - 2 * inset + 8, band_h + 8, 16, fill=edge)
    body += rect(inset, band_y, w - 2 * inset, band_h, 13, fill=face)
    body += rect(inset + 14, band_y + 9, w - 2 * inset - 28, 6, 3, fill=WHITE, fill_opacity=0.5)
    body += rect(inset + 14, band_y + band_h - 14, w - 2 * inset - 28, 4, 2, fill=edge, fill_opacity=0.5)
    return svg(w, h, body, d)


def rays(size=640):
    d = Defs()
    c = size / 2
    body = ""
    fade = d.rad([(0, "#fff4b0", 0.9), (0.55, "#ffd23f", 0.35), (1, "#ffd23f", 0)])
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        body += path(poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)),
                           (c + c * math.cos(a1), c + c * math.sin(a1))]), fill=fade)
    glow = d.rad([(0, "#fff7d0", 0.8), (1, "#fff7d0", 0)])
    body += circle(c, c, c * 0.5, fill=glow)
    return svg(size, size, body, d)


def confetti(w=1080, h=900):
    rnd = random.Random("confetti")
    cols = ["#ffc928", "#ff5a5f", "#3fa7e0", "#45b43c", "#9b4dff", "#ff8ad8", "#ffffff"]
    body = ""
    for _ in range(90):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        c = rnd.choice(cols)
        a = rnd.randint(0, 179)
        kind = rnd.random()
        if kind < 0.55:
            pw, ph = rnd.uniform(12, 22), rnd.uniform(24, 40)
            body += rect(x - pw / 2, y - ph / 2, pw, ph, 3, fill=c, transform=f"rotate({a} {n(x)} {n(y)})",
                         opacity=n(rnd.uniform(0.75, 1)))
        elif kind < 0.8:
            body += circle(x, y, rnd.uniform(6, 11), fill=c, opacity=n(rnd.uniform(0.75, 1)))
        else:
            s = rnd.uniform(16, 26)
            body += path(f"M{n(x - s)} {n(y)} Q{n(x - s / 2)} {n(y - s * 0.7)} {n(x)} {n(y)} T{n(x + s)} {n(y)}",
                         fill="none", stroke=c, stroke_width=7, stroke_linecap="round",
                         transform=f"rotate({a} {n(x)} {n(y)})")
    return svg(w, h, body)


def stat_plate(glyph, color, w=280, h=120):
    d = Defs()
    body = dark_plate(d, 0, 0, w, h, r=34, alpha=0.55)
    body += circle(58, h / 2 + 3, 40, fill=dark(color, 0.45))
    body += circle(58, h / 2, 40, fill=color)
    body += g(glyph, 30, h / 2 - 28, 56)
    return svg(w, h, body, d)


def win():
    d = Defs()
    piece("Win/Panel.svg", svg(920, 1100, panel(d, 0, 0, 920, 1100, r=70), d),
          "the win popup's panel; the ribbon overlaps its top edge, the stars sit below the ribbon",
          (110, 110, 110, 110))
    piece("Win/Ribbon.svg", ribbon(), "praise ribbon across the top of the panel; the praise text on the band",
          (170, 70, 170, 60))
    d = Defs()
    piece("Win/Star.svg", svg(200, 200, star(d, 100, 104, 86), d), "a star won (shown one by one)")
    piece("Win/StarSlot.svg", svg(200, 200, star_slot(100, 104, 86)), "the place of a star not (yet) won")
    piece("Win/Rays.svg", rays(), "light rays turning slowly behind the stars")
    piece("Win/Confetti.svg", confetti(), "confetti falling over the popup (a particle container)")
    piece("Win/TimePlate.svg", stat_plate("Clock", COLOURS["Blue"]), "time of the solve, \"1:05\"",
          (110, 60, 40, 60))
    piece("Win/MovesPlate.svg", stat_plate("Moves", COLOURS["Teal"]), "moves taken", (110, 60, 40, 60))
    piece("Win/MinimumPlate.svg", stat_plate("Target", COLOURS["Purple"]), "the puzzle's minimum moves",
          (110, 60, 40, 60))
    d = Defs()
    body = dark_plate(d, 0, 0, 360, 120, r=40, alpha=0.55)
    body += coin(d, 62, 58, 40)
    piece("Win/RewardPlate.svg", svg(360, 120, body, d), "coins paid for new stars, \"+20\"", (120, 60, 40, 60))
    d = Defs()
    body = candy(d, 0, 0, 300, 96, COLOURS["Purple"], r=34, lip=10)
    body += g("Bolt", 20, 14, 58)
    piece("Win/QuickPlate.svg", svg(300, 96, body, d), "the quick-solve figure, \"15%\"", (90, 48, 36, 48))
    d = Defs()
    body = candy(d, 0, 0, 520, 170, COLOURS["Green"], r=56, lip=16)
    body += g("Next", 420, 36, 80)
    piece("Win/NextButton.svg", svg(520, 170, body, d), "next level: the label on the left part, arrow on the right",
          (70, 85, 150, 85))
    piece("Win/ReplayButton.svg", round_button(COLOURS["Orange"], "Replay", 150), "play the level again")
    piece("Win/HomeButton.svg", round_button(COLOURS["Blue"], "Home", 150), "back to the menu")


# --- shop ----------------------------------------------------------------------------------

def coin_pile(count, w=220, h=170):
    d = Defs()
    body = ""
    spots = [(110, 104), (70, 116), (150, 116), (92, 86), (132, 86), (112, 64), (50, 92), (170, 92), (112, 40)]
    order = sorted(spots[:count], key=lambda p: p[1])
    for (x, y) in order:
        body += coin(d, x, y, 34)
    return svg(w, h, body, d)


def card(color, w=320, h=440, video=False):
    d = Defs()
    body = soft_shadow(4, 4, w - 8, h - 8, 40, depth=10, strength=0.3)
    body += rect(0, 0, w, h, 40, fill="#0d1220")
    face = d.lin([(0, light(color, 0.12), 1), (1, dark(color, 0.25), 1)])
    body += rect(5, 5, w - 10, h - 10, 36, fill=face)
    body += rect(11, 11, w - 22, h - 22, 31, fill="none", stroke=WHITE, stroke_width=3, stroke_opacity=0.18)
    # the window for the pack's picture and the shelf for its price
    body += rect(22, 22, w - 44, h * 0.56, 26, fill="#000000", fill_opacity=0.25)
    glow = d.rad([(0, WHITE, 0.28), (1, WHITE, 0)])
    body += ellipse(w / 2, 22 + h * 0.28, (w - 44) * 0.46, h * 0.24, fill=glow)
    if video:
        # film holes along both sides of the window
        for i in range(7):
            y = 34 + i * (h * 0.56 - 24) / 7
            body += rect(30, y, 14, 16, 4, fill=WHITE, fill_opacity=0.35)
            body += rect(w - 44, y, 14, 16, 4, fill=WHITE, fill_opacity=0.35)
    return svg(w, h, body, d)


def tab(active, w=380, h=120):
    d = Defs()
    r = 36
    if active:
        face = d.lin([(0, "#4a63b0", 1), (1, "#2b3a69", 1)])
        body = path(f"M0 {h} L0 {r} Q0 0 {r} 0 L{w - r} 0 Q{w} 0 {w} {r} L{w} {h} Z", fill="#0d1220")
        body += path(f"M6 {h} L6 {r + 2} Q6 6 {r + 2} 6 L{w - r - 2} 6 Q{w - 6} 6 {w - 6} {r + 2} L{w - 6} {h} Z",
                     fill=face)
        body += rect(r * 0.6, 14, w - r * 1.2, 28, 14, fill=WHITE, fill_opacity=0.2)
        body += rect(24, h - 10, w - 48, 6, 3, fill=GOLD)
    else:
        face = d.lin([(0, "#2a3560", 1), (1, "#1b2444", 1)])
        body = path(f"M0 {h} L0 {r + 14} Q0 14 {r} 14 L{w - r} 14 Q{w} 14 {w} {r + 14} L{w} {h} Z", fill="#0d1220")
        body += path(f"M6 {h} L6 {r + 16} Q6 20 {r + 2} 20 L{w - r - 2} 20 Q{w - 6} 20 {w - 6} {r + 16} L{w - 6} {h} Z",
                     fill=face)
    return svg(w, h, body, d)


def shop():
    piece("Shop/BoostCard.svg", card("#3f5aa6"),
          "boost pack card: the pack's boost icons in the window, the price tag on the shelf below", (60, 60, 60, 60))
    piece("Shop/CoinCard.svg", card("#c98a12"), "coin offer card (coins tab)", (60, 60, 60, 60))
    piece("Shop/VideoCard.svg", card("#8f3fc9", video=True),
          "the coins-for-a-video card: film edges around the window", (60, 60, 60, 60))
    d = Defs()
    body = candy(d, 0, 0, 260, 96, COLOURS["Green"], r=34, lip=10)
    body += coin(d, 48, 40, 28)
    piece("Shop/PriceTag.svg", svg(260, 96, body, d), "price of a pack: coin on the left, the price right of it",
          (90, 48, 36, 48))
    d = Defs()
    body = candy(d, 0, 0, 260, 96, COLOURS["Purple"], r=34, lip=10)
    body += g("Video", 18, 16, 58)
    piece("Shop/VideoTag.svg", svg(260, 96, body, d), "the video card's button: camera on the left, the label right "
          "of it", (90, 48, 36, 48))
    piece("Shop/TabOn.svg", tab(True), "the selected tab header", (50, 20, 50, 50))
    piece("Shop/TabOff.svg", tab(False), "a tab header not selected", (50, 20, 50, 50))
    piece("Shop/CoinsSmall.svg", coin_pile(3), "picture of a small coin offer")
    piece("Shop/CoinsMedium.svg", coin_pile(6), "picture of a medium coin offer")
    piece("Shop/CoinsLarge.svg", coin_pile(9), "picture of a large coin offer")
    d = Defs()
    body = circle(60, 62, 56, fill="#5e1c8a")
    body += circle(60, 58, 54, fill=d.lin([(0, "#c38bff", 1), (1, "#7a2fc4", 1)]))
    body += g("Video", 24, 24, 72)
    piece("Shop/VideoBadge.svg", svg(120, 120, body, d), "picture of the video card")
    d = Defs()
    piece("Shop/TitlePlate.svg", title_plate(d), "the shop's title plate above its panel: opaque, as it "
          "lies over whatever screen the shop was opened from", (64, 50, 64, 50))


def title_plate(d, w=720, h=150, r=46):
    """A title plate in the panel's colours, solid so that nothing behind it shows through."""
    body = soft_shadow(4, 2, w - 8, h - 6, r, depth=8, strength=0.3)
    body += rect(0, 0, w, h, r, fill="#0d1220")
    face = d.lin([(0, NAVY_LIGHT, 1), (0.45, "#2b3a69", 1), (1, NAVY, 1)])
    body += rect(5, 5, w - 10, h - 10, r - 4, fill=face)
    body += rect(10, 10, w - 20, h - 20, r - 8, fill="none", stroke="#5a70b5", stroke_width=3,
                 stroke_opacity=0.8)
    top = d.lin([(0, WHITE, 0.16), (1, WHITE, 0)])
    body += rect(14, 13, w - 28, h * 0.4, r - 12, fill=top)
    body += rect(60, h - 22, w - 120, 6, 3, fill=GOLD, fill_opacity=0.9)
    return svg(w, h, body, d)


# --- paged level select ---------------------------------------------------------------------

def page_arrow(left, w=120, h=170):
    d = Defs()
    body = candy(d, 0, 0, w, h, COLOURS["Orange"], r=40, lip=14)
    body += g("Back" if left else "Next", (w - 70) / 2, (h - 16 - 70) / 2, 70)
    return svg(w, h, body, d)


def progress_track(w=600, h=44):
    body = rect(0, 0, w, h, h / 2, fill="#0d1220", fill_opacity=0.85)
    body += rect(4, 4, w - 8, h - 8, (h - 8) / 2, fill="#000000", fill_opacity=0.35)
    body += rect(10, 6, w - 20, 6, 3, fill="#000000", fill_opacity=0.3)
    return svg(w, h, body)


def progress_fill(color, w=600, h=44):
    d = Defs()
    face = d.lin([(0, light(color, 0.35), 1), (0.5, color, 1), (1, dark(color, 0.2), 1)])
    body = rect(4, 4, w - 8, h - 8, (h - 8) / 2, fill=face)
    body += rect(14, 9, w - 28, 8, 4, fill=WHITE, fill_opacity=0.45)
    return svg(w, h, body, d)


def paged():
    piece("Paged/Backdrop.svg", menu_background(lot=False),
          "the paged select's own ground over the home screen: the menu background's sky without the "
          "parking lot and its cars; 1440 x 2340, covers the canvas")
    piece("Paged/PageLeft.svg", page_arrow(True), "previous stage")
    piece("Paged/PageRight.svg", page_arrow(False), "next stage")
    piece("Paged/DifficultyUp.svg", round_button(COLOURS["Blue"], "ArrowUp", 110), "next difficulty")
    piece("Paged/DifficultyDown.svg", round_button(COLOURS["Blue"], "ArrowDown", 110), "previous difficulty")
    piece("Paged/ProgressTrack.svg", progress_track(), "track of a progress bar", (22, 22, 22, 22))
    piece("Paged/ProgressFill.svg", progress_fill(COLOURS["Green"]),
          "fill of the difficulty's progress (a horizontally filled image over the track, same size)")
    piece("Paged/ProgressFillGold.svg", progress_fill("#f5b014"),
          "fill of the stage's progress, under the gold stage number (a horizontally filled image over the "
          "track, same size)")
    d = Defs()
    body = dark_plate(d, 0, 0, 720, 200, r=50, alpha=0.7)
    body += rect(40, 184, 640, 6, 3, fill=GOLD, fill_opacity=0.85)
    piece("Paged/HeaderPlate.svg", svg(720, 200, body, d),
          "difficulty name and stage number, each with its progress bar, above the page", (64, 60, 64, 60))
    d = Defs()
    piece("Paged/PagePanel.svg", svg(600, 600, dark_plate(d, 0, 0, 600, 600, r=60, alpha=0.45), d),
          "the panel behind one page of level tiles", (70, 70, 70, 70))


# --- settings -------------------------------------------------------------------------------

def switch_track(on, w=180, h=92):
    d = Defs()
    c = COLOURS["Green"] if on else "#596275"
    body = rect(0, 0, w, h, h / 2, fill=dark(c, 0.5))
    face = d.lin([(0, dark(c, 0.2), 1), (0.5, c, 1), (1, light(c, 0.15), 1)])
    body += rect(5, 5, w - 10, h - 10, (h - 10) / 2, fill=face)
    body += rect(14, 9, w - 28, 12, 6, fill="#000000", fill_opacity=0.22)
    if on:
        body += g("Check", 28, h / 2 - 20, 40, shadow=False)
    else:
        body += g("Close", w - 68, h / 2 - 20, 40, shadow=False)
    return svg(w, h, body, d)


def switch_knob(size=84):
    d = Defs()
    body = circle(size / 2, size / 2 + 4, size / 2 - 2, fill="#000000", fill_opacity=0.3)
    face = d.lin([(0, WHITE, 1), (1, "#cfd6e4", 1)])
    body += circle(size / 2, size / 2, size / 2 - 4, fill=face, stroke="#8e99ad", stroke_width=3)
    body += ellipse(size / 2, size * 0.32, size * 0.26, size * 0.12, fill=WHITE, fill_opacity=0.9)
    return svg(size, size + 4, body, d)


def radio(on, size=72):
    d = Defs()
    body = circle(size / 2, size / 2 + 2, size / 2 - 2, fill="#0d1220")
    well_fill = d.lin([(0, "#1c2233", 1), (1, "#3a4560", 1)])
    body += circle(size / 2, size / 2, size / 2 - 6, fill=well_fill)
    body += circle(size / 2, size / 2, size / 2 - 6, fill="none", stroke=WHITE, stroke_width=4, stroke_opacity=0.6)
    if on:
        dot = d.lin([(0, light(COLOURS["Green"], 0.35), 1), (1, dark(COLOURS["Green"], 0.1), 1)])
        body += circle(size / 2, size / 2, size / 2 - 14, fill=dot)
        body += ellipse(size / 2, size * 0.38, size * 0.14, size * 0.07, fill=WHITE, fill_opacity=0.7)
    return svg(size, size, body, d)


def settings():
    piece("Settings/SwitchTrackOn.svg", switch_track(True), "music / effects switch, on (knob on the right)")
    piece("Settings/SwitchTrackOff.svg", switch_track(False), "music / effects switch, off (knob on the left)")
    piece("Settings/SwitchKnob.svg", switch_knob(), "the switch's knob; slides between the track's ends")
    piece("Settings/IconMusic.svg", icon_badge(COLOURS["Purple"], "Music"), "music row icon")
    piece("Settings/IconEffects.svg", icon_badge(COLOURS["Teal"], "Effects"), "sound effects row icon")
    piece("Settings/IconLanguage.svg", icon_badge(COLOURS["Blue"], "Language"), "language row icon")
    piece("Settings/RadioOn.svg", radio(True), "language toggle, chosen")
    piece("Settings/RadioOff.svg", radio(False), "language toggle, not chosen")
    d = Defs()
    piece("Settings/Row.svg", svg(860, 140, dark_plate(d, 0, 0, 860, 140, r=40, alpha=0.55), d),
          "one settings row: icon on the left, label, control on the right", (60, 50, 60, 50))
    d = Defs()
    body = candy(d, 0, 0, 600, 120, COLOURS["Grey"], r=40, lip=12)
    body += g("Link", 518, 22, 56)
    piece("Settings/LinkButton.svg", svg(600, 120, body, d),
          "privacy policy / terms link: label on the left part, the open-outside glyph on the right",
          (50, 60, 120, 60))
    d = Defs()
    body = candy(d, 0, 0, 860, 120, "#4a5570", r=40, lip=12)
    piece("Settings/LanguageRow.svg", svg(860, 120, body, d),
          "one language of the language panel: the radio toggle on the left, the language's own name",
          (50, 44, 50, 44))


# --- dialogs ----------------------------------------------------------------------------------

def alert_emblem(d, color, glyph, size=150):
    body = circle(size / 2, size / 2 + 5, size / 2 - 2, fill="#0d1220")
    face = d.lin([(0, light(color, 0.3), 1), (1, dark(color, 0.15), 1)])
    body += circle(size / 2, size / 2, size / 2 - 7, fill=face)
    body += ellipse(size / 2, size * 0.28, size * 0.28, size * 0.12, fill=WHITE, fill_opacity=0.25)
    gs = size * 0.52
    body += g(glyph, (size - gs) / 2, (size - gs) / 2, gs)
    return body


def dialogs():
    d = Defs()
    piece("Dialogs/ErrorPanel.svg", svg(800, 600, panel(d, 0, 0, 800, 600, r=56, header=COLOURS["Red"],
                                                         header_h=120), d),
          "error popup: the title on the red header band, the message below", (96, 96, 96, 150))
    d = Defs()
    piece("Dialogs/ErrorIcon.svg", svg(150, 150, alert_emblem(d, COLOURS["Orange"], "Alert"), d),
          "the error popup's emblem, overlapping the header")
    d = Defs()
    piece("Dialogs/NoInternetPanel.svg", svg(800, 640, panel(d, 0, 0, 800, 640, r=56, header=COLOURS["Blue"],
                                                             header_h=120), d),
          "the no-connection popup (slides in over the dimming layer)", (96, 96, 96, 150))
    d = Defs()
    piece("Dialogs/NoInternetIcon.svg", svg(150, 150, alert_emblem(d, COLOURS["Blue"], "WifiOff"), d),
          "the no-connection emblem")
    body = ""
    for i in range(8):
        a = math.radians(i * 45 - 90)
        body += circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 4 + i * 0.9, fill=WHITE,
                       fill_opacity=n(0.25 + i * 0.1))
    piece("Dialogs/Spinner.svg", svg(96, 96, body), "waiting indicator (turn it)")


# --- rewarded video ------------------------------------------------------------------------------

def video():
    d = Defs()
    W, H = 1000, 660
    bezel = d.lin([(0, "#3a4256", 1), (1, "#141925", 1)])
    # the frame with its screen cut out, so the video shows through
    outer = f"M56 0 L{W - 56} 0 Q{W} 0 {W} 56 L{W} {H - 56} Q{W} {H} {W - 56} {H} L56 {H} Q0 {H} 0 {H - 56} L0 56 Q0 0 56 0 Z"
    inner = f" M60 40 L{W - 60} 40 Q{W - 40} 40 {W - 40} 60 L{W - 40} {H - 100} Q{W - 40} {H - 80} {W - 60} {H - 80} " \
            f"L60 {H - 80} Q40 {H - 80} 40 {H - 100} L40 60 Q40 40 60 40 Z"
    body = soft_shadow(6, 6, W - 12, H - 12, 56, depth=14, strength=0.35)
    body += path(outer + inner, fill=bezel, fill_rule="evenodd")
    body += path(outer, fill="none", stroke="#0b0e15", stroke_width=4)
    body += rect(38, 38, W - 76, H - 116, 22, fill="none", stroke="#0b0e15", stroke_width=4)
    body += rect(16, 10, W - 32, 14, 7, fill=WHITE, fill_opacity=0.12)
    # the control strip at the bottom: a progress groove and a small play mark
    body += rect(120, H - 52, W - 240, 14, 7, fill="#000000", fill_opacity=0.5)
    body += g("Play", 56, H - 66, 40, shadow=False)
    piece("Video/PlayerFrame.svg", svg(W, H, body, d),
          "frame of the rewarded-video player; the video shows through the cut-out screen (inset 40 / 80 at the "
          "bottom)", (100, 90, 70, 70))
    d = Defs()
    body = circle(70, 72, 68, fill="#000000", fill_opacity=0.35)
    body += circle(70, 70, 66, fill="#141925")
    body += circle(70, 70, 52, fill="none", stroke=WHITE, stroke_width=12, stroke_opacity=0.15)
    piece("Video/CountdownBase.svg", svg(140, 144, body, d), "countdown: the disc and groove; seconds as text")
    ring = circle(70, 70, 52, fill="none", stroke=GOLD, stroke_width=12)
    piece("Video/CountdownRing.svg", svg(140, 144, ring),
          "countdown: the ring, drawn as a radially filled image over the base (fill = time left)")
    piece("Video/SkipButton.svg", round_button(COLOURS["Grey"], "Close", 100), "close the player once allowed")
    d = Defs()
    body = dark_plate(d, 0, 0, 360, 110, r=36, alpha=0.75)
    body += coin(d, 56, 53, 36)
    piece("Video/RewardPlate.svg", svg(360, 110, body, d), "the reward for watching, \"+50\"", (110, 55, 40, 55))


# --- writing, checking, mock-ups ------------------------------------------------------------------

def build():
    PIECES.clear()
    common()
    home()
    lists()
    hud()
    win()
    shop()
    paged()
    settings()
    dialogs()
    video()
    return list(PIECES)


def readme(pieces):
    out = ["# Interface art",
           "",
           "Written by `tools/ui-art/generate.py` (run it after changing the art; a test checks that the",
           "files here match it). One unit is one canvas unit of the 1080 x 1920 reference canvas; sizes",
           "are the natural sizes. The art holds no words: every label comes from the localisation tables",
           "and is laid over it. Insets are nine-slice borders in units, left, bottom, right, top; only",
           "the part between them stretches, so a plate can grow for a long German label or a taller",
           "line of CJK text. A plate with a picture at one end (an emblem, an icon, a coin) has",
           "insets that cover its whole height: it grows in length only (draw it at its natural height",
           "or lower) and keeps the picture whole.",
           "`Boosts/` (the boost row) is not written by the script.",
           "",
           "To see whole screens made of these pieces, drawn by the engine at phone and tablet sizes",
           "with German and Chinese captions: `tools/ui-art/contact-sheet.sh OUT_DIR`.",
           ""]
    folder = None
    for name, text, insets, use in pieces:
        f, file = name.split("/")
        if f != folder:
            folder = f
            out += ["", f"## {f}", "", "| piece | size | insets | use |", "|---|---|---|---|"]
        w, h = size_of(text)
        ins = " ".join(n(v) for v in insets) if insets else "-"
        out.append(f"| {file} | {w} x {h} | {ins} | {use} |")
    return "\n".join(out) + "\n"


def size_of(text):
    head = text.split(">", 2)[0]
    w = head.split('width="', 1)[1].split('"', 1)[0]
    h = head.split('height="', 1)[1].split('"', 1)[0]
    return w, h


def outputs():
    pieces = build()
    files = {os.path.join(OUT, name): text for name, text, _, _ in pieces}
    files[os.path.join(OUT, "README.md")] = readme(pieces)
    return files


def check(files):
    problems = []
    for full, text in sorted(files.items()):
        rel = os.path.relpath(full, ROOT)
        if not os.path.exists(full):
            problems.append(f"missing: {rel}")
            continue
        with open(full, encoding="utf-8") as fh:
            if fh.read() != text:
                problems.append(f"differs: {rel}")
    for folder in FOLDERS:
        base = os.path.join(OUT, folder)
        if not os.path.isdir(base):
            continue
        for file in sorted(os.listdir(base)):
            full = os.path.join(base, file)
            if full not in files:
                problems.append(f"not written by the generator: {os.path.relpath(full, ROOT)}")
    return problems


def main(argv):
    files = outputs()
    if "--check" in argv:
        problems = check(files)
        for p in problems:
            print(p)
        if problems:
            print(f"{len(problems)} file(s) out of step with tools/ui-art/generate.py; run it and commit the result")
            return 1
        print(f"ui art: {len(files)} files match the generator")
        return 0
    for full, text in files.items():
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            fh.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
