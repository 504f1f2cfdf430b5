#!/usr/bin/env python3
"""Writes the board skins: one folder per difficulty plus the shared effect art.

The pictures are plain SVG (shapes, paths and gradients only) so the game's rasteriser draws
them exactly as a browser would. One cell of the board is 100 viewBox units; the width and
height attributes put one cell at 83 px, which at 100 px per world unit is the board's 0.83
cell pitch. Vehicles are drawn upright with the front at the top: the board turns horizontal
ones a quarter turn clockwise so they face the exit.

Run it from anywhere: python3 tools/skins/generate.py [OUTPUT_FOLDER]
The art goes to the repository's assets/Skins unless another folder is given (the build's
check writes a fresh copy elsewhere and compares it with the committed one).
"""

import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Skins")
PX_PER_UNIT = 0.83


def svg(w, h, body, defs="", scale=PX_PER_UNIT):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * scale:g}" '
        f'height="{h * scale:g}" viewBox="0 0 {w} {h}">\n'
        + (f"<defs>\n{defs}</defs>\n" if defs else "")
        + body
        + "</svg>\n"
    )


def write(path, text):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


# --- colour helpers ---------------------------------------------------------------------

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


def lin(id_, stops, x1=0, y1=0, x2=1, y2=0):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{"" if a == 1 else f" stop-opacity={chr(34)}{a}{chr(34)}"}/>'
                for o, c, a in stops)
    # percentages: a bare number in bounding-box units is read as an absolute length by the
    # game's rasteriser
    return (f'<linearGradient id="{id_}" x1="{x1 * 100:g}%" y1="{y1 * 100:g}%" x2="{x2 * 100:g}%" '
            f'y2="{y2 * 100:g}%">{s}</linearGradient>\n')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{"" if a == 1 else f" stop-opacity={chr(34)}{a}{chr(34)}"}/>'
                for o, c, a in stops)
    return (f'<radialGradient id="{id_}" cx="{cx * 100:g}%" cy="{cy * 100:g}%" r="{r * 100:g}%">{s}'
            f'</radialGradient>\n')


# --- vehicles ---------------------------------------------------------------------------

class Style:
    """How a skin draws its vehicles: outline colour and weight, glass tint, light colours."""

    def __init__(self, outline=None, outline_w=3.5, glass="#23344a", glass_hi="#7fa6c9",
                 head="#ffe97a", tail="#ff3b30", glow=None):
        self.outline = outline
        self.outline_w = outline_w
        self.glass = glass
        self.glass_hi = glass_hi
        self.head = head
        self.tail = tail
        self.glow = glow  # optional halo colour drawn around the body (neon, lava)


def body_defs(color, style):
    d = lin("body", [(0, dark(color, 0.28), 1), (0.18, color, 1), (0.5, light(color, 0.22), 1),
                     (0.82, color, 1), (1, dark(color, 0.28), 1)])
    d += lin("glass", [(0, style.glass_hi, 1), (0.55, style.glass, 1), (1, dark(style.glass, 0.3), 1)],
             0, 0, 0, 1)
    d += lin("roof", [(0, dark(color, 0.12), 1), (0.5, light(color, 0.32), 1), (1, dark(color, 0.12), 1)])
    d += rad("headl", [(0, "#ffffff", 1), (0.6, style.head, 1), (1, dark(style.head, 0.25), 1)])
    if style.glow:
        d += rad("halo", [(0.55, style.glow, 0.55), (1, style.glow, 0)], 0.5, 0.5, 0.5)
    return d


def outline_of(color, style):
    return style.outline or dark(color, 0.45)


def halo(style, w, h):
    if not style.glow:
        return ""
    return f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.62}" ry="{h * 0.56}" fill="url(#halo)"/>\n'


def wheels(ys, x_left=9, x_right=85, w=6, h=26):
    out = ""
    for y in ys:
        out += f'<rect x="{x_left}" y="{y}" width="{w}" height="{h}" rx="3" fill="#1b1b1f"/>\n'
        out += f'<rect x="{x_right}" y="{y}" width="{w}" height="{h}" rx="3" fill="#1b1b1f"/>\n'
    return out


def lights(style, front_y, rear_y):
    out = (f'<ellipse cx="27" cy="{front_y}" rx="9" ry="5.5" fill="url(#headl)"/>\n'
           f'<ellipse cx="73" cy="{front_y}" rx="9" ry="5.5" fill="url(#headl)"/>\n')
    out += (f'<rect x="18" y="{rear_y}" width="16" height="5" rx="2.5" fill="{style.tail}"/>\n'
            f'<rect x="66" y="{rear_y}" width="16" height="5" rx="2.5" fill="{style.tail}"/>\n')
    return out


def sport_stripes(top, height, stripe, edge):
    fill = stripe or "#ffffff"
    return "".join(f'<rect x="{x}" y="{top}" width="10" height="{height}" fill="{fill}" '
                   f'stroke="{edge}" stroke-width="1.5" opacity="0.97"/>\n' for x in (36, 54))


def racing_wing(color, edge):
    """The rear wing of the player's car: end plates beyond the body and a band of checks."""
    out = (f'<rect x="2" y="172" width="96" height="20" rx="4" fill="{dark(color, 0.45)}" '
           f'stroke="{edge}" stroke-width="2"/>\n')
    for i in range(11):
        for j in range(2):
            fill = "#ffffff" if (i + j) % 2 == 0 else "#111111"
            out += f'<rect x="{6 + i * 8}" y="{175 + j * 7}" width="8" height="7" fill="{fill}"/>\n'
    out += (f'<rect x="0" y="168" width="6" height="28" rx="2" fill="{dark(color, 0.55)}" stroke="{edge}" stroke-width="1.5"/>\n'
            f'<rect x="94" y="168" width="6" height="28" rx="2" fill="{dark(color, 0.55)}" stroke="{edge}" stroke-width="1.5"/>\n')
    return out


def car(kind, color, style, stripe=None):
    """A two-cell car, 100 x 200 units, front at the top.

    kind: "sedan", "hatch", "pickup" or "sport" (the player's car)."""
    oc = outline_of(color, style)
    ow = style.outline_w
    b = halo(style, 100, 200)
    b += wheels([30, 140])
    # body
    b += (f'<rect x="13" y="7" width="74" height="186" rx="26" fill="url(#body)" '
          f'stroke="{oc}" stroke-width="{ow}"/>\n')
    # bonnet crease lines give the front away at a glance
    b += (f'<path d="M34 14 Q50 9 66 14" fill="none" stroke="{light(color, 0.45)}" '
          f'stroke-width="3" stroke-linecap="round" opacity="0.8"/>\n')
    if kind == "sport":
        # The player's car must be found at a glance without its colour: broad twin stripes
        # edged in a dark line, and a chequered wing wider than any other vehicle's body.
        b += sport_stripes(8, 184, stripe, oc)
    # windscreen
    if kind == "pickup":
        ws_top, roof_top, roof_bot, rear_bot = 46, 70, 100, 110
    elif kind == "sport":
        ws_top, roof_top, roof_bot, rear_bot = 58, 88, 128, 146
    else:
        ws_top, roof_top, roof_bot, rear_bot = 50, 80, 132, 154
    b += (f'<path d="M22 {roof_top} Q21 {ws_top + 4} 30 {ws_top} L70 {ws_top} Q79 {ws_top + 4} 78 {roof_top} Z" '
          f'fill="url(#glass)" stroke="{oc}" stroke-width="2"/>\n')
    # roof
    b += (f'<rect x="22" y="{roof_top}" width="56" height="{roof_bot - roof_top}" rx="9" '
          f'fill="url(#roof)" stroke="{oc}" stroke-width="1.5"/>\n')
    if kind == "sport":
        b += sport_stripes(roof_top, roof_bot - roof_top, stripe, oc)
    # side windows
    b += (f'<path d="M17 {roof_top + 4} L21 {roof_top + 2} L21 {roof_bot - 2} L17 {roof_bot - 6} Z" fill="{style.glass}"/>\n'
          f'<path d="M83 {roof_top + 4} L79 {roof_top + 2} L79 {roof_bot - 2} L83 {roof_bot - 6} Z" fill="{style.glass}"/>\n')
    if kind == "pickup":
        # open load bed with ribs
        b += (f'<rect x="20" y="{rear_bot + 4}" width="60" height="{184 - rear_bot - 8}" rx="5" '
              f'fill="{dark(color, 0.38)}" stroke="{oc}" stroke-width="2"/>\n')
        for y in range(rear_bot + 18, 178, 16):
            b += f'<rect x="24" y="{y}" width="52" height="3" rx="1.5" fill="{dark(color, 0.5)}"/>\n'
        b += (f'<rect x="20" y="{roof_bot}" width="60" height="{rear_bot - roof_bot}" rx="3" '
              f'fill="url(#glass)" stroke="{oc}" stroke-width="1.5"/>\n')
    else:
        # rear window
        b += (f'<path d="M24 {roof_bot} L76 {roof_bot} Q77 {rear_bot - 4} 70 {rear_bot} L30 {rear_bot} '
              f'Q23 {rear_bot - 4} 24 {roof_bot} Z" fill="url(#glass)" stroke="{oc}" stroke-width="2"/>\n')
    if kind == "hatch":
        # roof rack
        for y in (roof_top + 10, roof_bot - 14):
            b += f'<rect x="26" y="{y}" width="48" height="4" rx="2" fill="{dark(color, 0.5)}"/>\n'
    # side mirrors
    b += (f'<ellipse cx="11" cy="{ws_top + 14}" rx="5" ry="7" fill="{color}" stroke="{oc}" stroke-width="2"/>\n'
          f'<ellipse cx="89" cy="{ws_top + 14}" rx="5" ry="7" fill="{color}" stroke="{oc}" stroke-width="2"/>\n')
    b += lights(style, 17, 185)
    if kind == "sport":
        b += racing_wing(color, oc)
    return svg(100, 200, b, body_defs(color, style))


def truck(kind, color, style):
    """A three-cell vehicle, 100 x 300 units, front at the top: "box", "tanker" or "bus"."""
    oc = outline_of(color, style)
    ow = style.outline_w
    defs = body_defs(color, style)
    b = halo(style, 100, 300)
    b += wheels([34, 190, 240])
    if kind == "bus":
        b += (f'<rect x="12" y="7" width="76" height="286" rx="20" fill="url(#body)" '
              f'stroke="{oc}" stroke-width="{ow}"/>\n')
        b += (f'<path d="M20 60 Q20 30 32 26 L68 26 Q80 30 80 60 Z" fill="url(#glass)" '
              f'stroke="{oc}" stroke-width="2"/>\n')
        b += (f'<rect x="21" y="66" width="58" height="214" rx="10" fill="url(#roof)" '
              f'stroke="{oc}" stroke-width="1.5"/>\n')
        # rows of side windows and roof hatches
        for y in range(72, 272, 34):
            b += f'<rect x="14" y="{y}" width="6" height="26" rx="2" fill="{style.glass}"/>\n'
            b += f'<rect x="80" y="{y}" width="6" height="26" rx="2" fill="{style.glass}"/>\n'
        for y in (100, 190):
            b += (f'<rect x="36" y="{y}" width="28" height="34" rx="5" fill="{dark(color, 0.2)}" '
                  f'stroke="{oc}" stroke-width="1.5"/>\n')
        b += lights(style, 15, 285)
        return svg(100, 300, b, defs)
    # cab at the front
    b += (f'<rect x="14" y="7" width="72" height="82" rx="22" fill="url(#body)" '
          f'stroke="{oc}" stroke-width="{ow}"/>\n')
    b += (f'<path d="M22 48 Q22 28 32 25 L68 25 Q78 28 78 48 Z" fill="url(#glass)" '
          f'stroke="{oc}" stroke-width="2"/>\n')
    b += (f'<rect x="22" y="50" width="56" height="30" rx="7" fill="url(#roof)" '
          f'stroke="{oc}" stroke-width="1.5"/>\n')
    b += (f'<ellipse cx="10" cy="40" rx="5" ry="8" fill="{color}" stroke="{oc}" stroke-width="2"/>\n'
          f'<ellipse cx="90" cy="40" rx="5" ry="8" fill="{color}" stroke="{oc}" stroke-width="2"/>\n')
    b += f'<rect x="40" y="89" width="20" height="10" fill="#3a3a40"/>\n'
    cargo = light(color, 0.15) if kind == "box" else color
    if kind == "box":
        defs += lin("cargo", [(0, dark(cargo, 0.18), 1), (0.5, light(cargo, 0.35), 1), (1, dark(cargo, 0.18), 1)])
        b += (f'<rect x="10" y="97" width="80" height="196" rx="10" fill="url(#cargo)" '
              f'stroke="{oc}" stroke-width="{ow}"/>\n')
        for y in range(115, 285, 22):
            b += f'<rect x="16" y="{y}" width="68" height="3" rx="1.5" fill="{dark(cargo, 0.25)}" opacity="0.7"/>\n'
        b += (f'<rect x="26" y="150" width="48" height="70" rx="8" fill="{light(cargo, 0.55)}" '
              f'stroke="{dark(cargo, 0.3)}" stroke-width="2"/>\n')
        b += f'<circle cx="50" cy="185" r="16" fill="{dark(cargo, 0.1)}"/>\n'
    else:  # tanker: a long rounded drum on a chassis
        defs += lin("cargo", [(0, dark(cargo, 0.5), 1), (0.3, light(cargo, 0.35), 1),
                              (0.45, light(cargo, 0.7), 1), (0.7, cargo, 1), (1, dark(cargo, 0.5), 1)])
        b += f'<rect x="16" y="97" width="68" height="196" rx="6" fill="#3a3a40"/>\n'
        b += (f'<rect x="11" y="101" width="78" height="188" rx="39" fill="url(#cargo)" '
              f'stroke="{oc}" stroke-width="{ow}"/>\n')
        for y in (150, 240):
            b += f'<rect x="11" y="{y}" width="78" height="5" fill="{dark(cargo, 0.35)}"/>\n'
        b += (f'<circle cx="50" cy="196" r="11" fill="{dark(cargo, 0.15)}" stroke="{oc}" stroke-width="2"/>\n')
        b += f'<rect x="47" y="110" width="6" height="170" rx="3" fill="{light(cargo, 0.8)}" opacity="0.5"/>\n'
    b += lights(style, 15, 286)
    return svg(100, 300, b, defs)


# --- shared effect art ------------------------------------------------------------------

def shadow(cells):
    h = cells * 100
    defs = lin("sh", [(0, "#000000", 0.0), (0.12, "#000000", 0.42), (0.88, "#000000", 0.42),
                      (1, "#000000", 0.0)], 0, 0, 1, 0)
    b = (f'<rect x="9" y="5" width="82" height="{h - 10}" rx="28" fill="#000000" fill-opacity="0.12"/>\n'
         f'<rect x="13" y="9" width="74" height="{h - 18}" rx="24" fill="url(#sh)"/>\n')
    return svg(100, h, b, defs)


def flash(cells):
    h = cells * 100
    defs = rad("fl", [(0, "#ffffff", 1), (0.7, "#ffffff", 0.85), (1, "#fffbe0", 0.55)])
    b = (f'<rect x="10" y="4" width="80" height="{h - 8}" rx="27" fill="url(#fl)" '
         f'stroke="#ffffff" stroke-width="5"/>\n')
    return svg(100, h, b, defs)


def pulse(cells):
    h = cells * 100
    b = (f'<rect x="6" y="3" width="88" height="{h - 6}" rx="30" fill="none" stroke="#fff3a0" '
         f'stroke-width="6" stroke-opacity="0.9"/>\n'
         f'<rect x="2" y="-1" width="96" height="{h + 2}" rx="34" fill="none" stroke="#ffe14d" '
         f'stroke-width="3" stroke-opacity="0.5"/>\n')
    return svg(100, h, b)


def guide_arrow():
    defs = lin("ar", [(0, "#fff7b0", 1), (1, "#ffc928", 1)], 0, 0, 1, 0)
    b = ('<circle cx="50" cy="50" r="40" fill="#ffffff" fill-opacity="0.18"/>\n'
         '<path d="M26 26 L50 50 L26 74 L38 74 L62 50 L38 26 Z" fill="url(#ar)" '
         'stroke="#8a5a00" stroke-width="3" stroke-linejoin="round"/>\n'
         '<path d="M46 26 L70 50 L46 74 L58 74 L82 50 L58 26 Z" fill="url(#ar)" '
         'stroke="#8a5a00" stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(100, 100, b, defs)


def drive_trail():
    """The player's car's second child: speed streaks behind it while it is being driven."""
    defs = lin("tr", [(0, "#ffffff", 0.0), (1, "#ffffff", 0.5)], 0, 1, 0, 0)
    b = ('<rect x="22" y="0" width="8" height="60" rx="4" fill="url(#tr)"/>\n'
         '<rect x="46" y="10" width="8" height="50" rx="4" fill="url(#tr)"/>\n'
         '<rect x="70" y="0" width="8" height="60" rx="4" fill="url(#tr)"/>\n')
    return svg(100, 60, b, defs)


# --- skins ------------------------------------------------------------------------------

def grid(theme):
    """The board: 6 x 6 cells of 100 units inside a 50-unit frame, with the exit gap on the
    right of row 2 and a short exit lane beyond it."""
    t = theme
    defs = lin("frame", [(0, light(t["frame"], 0.25), 1), (1, dark(t["frame"], 0.25), 1)], 0, 0, 0, 1)
    defs += lin("floor", [(0, light(t["floor"], 0.06), 1), (1, dark(t["floor"], 0.08), 1)], 0, 0, 1, 1)
    defs += lin("exit", [(0, t["exit"], 0.9), (1, t["exit"], 0.0)], 0, 0, 1, 0)
    b = ""
    # frame with a notch cut for the exit: drawn as one path with the gap left open
    b += (f'<path d="M22 8 L678 8 Q692 8 692 22 L692 250 L650 250 L650 50 L50 50 L50 650 L650 650 '
          f'L650 350 L692 350 L692 678 Q692 692 678 692 L22 692 Q8 692 8 678 L8 22 Q8 8 22 8 Z" '
          f'fill="url(#frame)" stroke="{dark(t["frame"], 0.45)}" stroke-width="4"/>\n')
    # decorative studs on the frame
    for i in range(7):
        p = 50 + i * 100
        for (x, y) in ((p, 29), (p, 671), (29, p)):
            b += f'<circle cx="{x}" cy="{y}" r="6" fill="{light(t["frame"], 0.4)}" opacity="0.7"/>\n'
        if not (200 <= p <= 400):
            b += f'<circle cx="671" cy="{p}" r="6" fill="{light(t["frame"], 0.4)}" opacity="0.7"/>\n'
    # floor
    b += f'<rect x="50" y="50" width="600" height="600" fill="url(#floor)"/>\n'
    # exit lane beyond the frame (the gap) with a glow that says "out here"
    b += f'<rect x="650" y="250" width="50" height="100" fill="{t["floor"]}"/>\n'
    b += f'<rect x="620" y="250" width="80" height="100" fill="url(#exit)"/>\n'
    b += (f'<path d="M664 285 L682 300 L664 315" fill="none" stroke="{t["exit_mark"]}" '
          f'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n')
    # parking bays: inset tiles and lines
    for r in range(6):
        for c in range(6):
            x, y = 50 + c * 100, 50 + r * 100
            b += (f'<rect x="{x + 6}" y="{y + 6}" width="88" height="88" rx="12" fill="{t["tile"]}" '
                  f'fill-opacity="{t["tile_a"]}"/>\n')
    for i in range(1, 6):
        p = 50 + i * 100
        b += f'<rect x="{p - 1.5}" y="50" width="3" height="600" fill="{t["line"]}" fill-opacity="0.55"/>\n'
        b += f'<rect x="50" y="{p - 1.5}" width="600" height="3" fill="{t["line"]}" fill-opacity="0.55"/>\n'
    # the exit row gets a faint lane tint so the goal reads
    b += f'<rect x="50" y="252" width="600" height="96" fill="{t["exit"]}" fill-opacity="0.12"/>\n'
    b += (f'<rect x="50" y="50" width="600" height="600" fill="none" stroke="{dark(t["frame"], 0.5)}" '
          f'stroke-width="5"/>\n')
    # the wall's cut edges at the exit
    b += f'<rect x="650" y="244" width="44" height="8" rx="3" fill="{t["exit_mark"]}"/>\n'
    b += f'<rect x="650" y="348" width="44" height="8" rx="3" fill="{t["exit_mark"]}"/>\n'
    return svg(700, 700, b, defs)


def background(name, t):
    """Portrait backdrop, 1080 x 2340 units (wide enough to cover a tablet when centred)."""
    W, H = 1080, 2340
    defs = lin("sky", [(0, t["bg_top"], 1), (1, t["bg_bottom"], 1)], 0, 0, 0, 1)
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>\n'
    import random
    rnd = random.Random(hash(name) & 0xffff)
    rnd.seed(name)
    if name == "Park":
        defs += rad("tree", [(0, "#7ccf5a", 1), (0.7, "#3f9a3a", 1), (1, "#2c7a2d", 1)])
        b += ('<path d="M0 1500 C300 1400 600 1600 1080 1480 L1080 2340 L0 2340 Z" fill="#5fb24a" opacity="0.6"/>\n')
        b += ('<path d="M-50 1900 C250 1750 500 2050 1130 1850 L1130 2340 L-50 2340 Z" fill="#4aa03d" opacity="0.7"/>\n')
        b += ('<path d="M540 2340 C520 2100 640 1900 560 1700 C500 1550 620 1450 600 1300" fill="none" '
              'stroke="#e7d7a0" stroke-width="70" stroke-linecap="round" opacity="0.7"/>\n')
        for _ in range(26):
            x, y, r = rnd.randint(0, W), rnd.randint(0, H), rnd.randint(40, 95)
            b += f'<ellipse cx="{x + 12}" cy="{y + 16}" rx="{r}" ry="{r * 0.9:.0f}" fill="#1e5a22" opacity="0.35"/>\n'
            b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#tree)"/>\n'
        for _ in range(60):
            x, y = rnd.randint(0, W), rnd.randint(0, H)
            col = rnd.choice(["#ffe066", "#ffffff", "#ff9ec7"])
            b += f'<circle cx="{x}" cy="{y}" r="7" fill="{col}" opacity="0.85"/>\n'
    elif name == "City":
        for i in range(14):
            x = i * 80 - 20
            h = rnd.randint(300, 900)
            col = rnd.choice(["#2a4d7a", "#31598c", "#244369"])
            b += f'<rect x="{x}" y="{0}" width="74" height="{h}" fill="{col}" opacity="0.8"/>\n'
            for wy in range(30, h - 30, 50):
                for wx in (12, 44):
                    if rnd.random() < 0.6:
                        b += f'<rect x="{x + wx}" y="{wy}" width="18" height="24" fill="#ffd86b" opacity="0.55"/>\n'
        for i in range(14):
            x = i * 80 - 10
            h = rnd.randint(300, 800)
            col = rnd.choice(["#2a4d7a", "#31598c", "#244369"])
            b += f'<rect x="{x}" y="{H - h}" width="74" height="{h}" fill="{col}" opacity="0.8"/>\n'
            for wy in range(H - h + 30, H - 30, 50):
                for wx in (12, 44):
                    if rnd.random() < 0.6:
                        b += f'<rect x="{x + wx}" y="{wy}" width="18" height="24" fill="#ffd86b" opacity="0.55"/>\n'
        # streets with dashed centre lines across the middle band
        for y in (620, 1720):
            b += f'<rect x="0" y="{y}" width="{W}" height="110" fill="#3b4656"/>\n'
            for x in range(0, W, 90):
                b += f'<rect x="{x + 10}" y="{y + 50}" width="50" height="10" fill="#f2f2f2" opacity="0.8"/>\n'
    elif name == "Desert":
        defs += rad("sun", [(0, "#fff4c2", 1), (0.6, "#ffd36b", 1), (1, "#ffb347", 0)])
        b += '<circle cx="820" cy="300" r="240" fill="url(#sun)"/>\n'
        for i, (y, col) in enumerate(((900, "#e9c27d"), (1400, "#ddb06a"), (1900, "#cf9d57"))):
            b += (f'<path d="M0 {y} C300 {y - 160} 600 {y + 120} 1080 {y - 80} L1080 2340 L0 2340 Z" '
                  f'fill="{col}"/>\n')
        for _ in range(9):
            x, y = rnd.randint(40, W - 40), rnd.randint(700, H - 100)
            b += (f'<path d="M{x} {y} L{x} {y - 120} M{x} {y - 60} L{x - 30} {y - 60} L{x - 30} {y - 95} '
                  f'M{x} {y - 75} L{x + 28} {y - 75} L{x + 28} {y - 108}" fill="none" stroke="#4f8a3c" '
                  f'stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>\n')
        for _ in range(40):
            x, y = rnd.randint(0, W), rnd.randint(600, H)
            b += f'<ellipse cx="{x}" cy="{y}" rx="{rnd.randint(8, 20)}" ry="6" fill="#b98a4a" opacity="0.6"/>\n'
    elif name == "Neon":
        # a perspective grid towards a glowing horizon, stars above
        defs += lin("hz", [(0, "#ff2fd0", 0), (0.5, "#ff2fd0", 0.55), (1, "#ff2fd0", 0)], 0, 0, 0, 1)
        b += f'<rect x="0" y="1050" width="{W}" height="240" fill="url(#hz)"/>\n'
        for i in range(-10, 21):
            x = 540 + i * 60
            b += (f'<line x1="540" y1="1170" x2="{540 + (x - 540) * 6}" y2="{H}" stroke="#00e5ff" '
                  f'stroke-width="3" stroke-opacity="0.45"/>\n')
        y, gap = 1200, 20
        while y < H:
            b += f'<line x1="0" y1="{y}" x2="{W}" y2="{y}" stroke="#00e5ff" stroke-width="3" stroke-opacity="0.45"/>\n'
            gap *= 1.35
            y += gap
        for _ in range(90):
            x, y = rnd.randint(0, W), rnd.randint(0, 1050)
            b += f'<circle cx="{x}" cy="{y}" r="{rnd.choice([2, 3, 4])}" fill="#ffffff" opacity="{rnd.uniform(0.3, 0.9):.2f}"/>\n'
        b += ('<path d="M0 1170 L120 1060 L220 1120 L360 990 L480 1110 L600 1030 L760 1140 L900 1010 '
              'L1080 1120 L1080 1175 L0 1175 Z" fill="#2a0a4a" stroke="#b84dff" stroke-width="4"/>\n')
    elif name == "Snow":
        for i, (y, col) in enumerate(((1000, "#eef6fc"), (1500, "#e2eef8"), (2000, "#d6e7f5"))):
            b += (f'<path d="M0 {y} C350 {y - 120} 700 {y + 100} 1080 {y - 60} L1080 2340 L0 2340 Z" '
                  f'fill="{col}"/>\n')
        for _ in range(16):
            x, y, s = rnd.randint(0, W), rnd.randint(100, H), rnd.randint(70, 130)
            b += (f'<path d="M{x} {y - s} L{x - s * 0.45:.0f} {y} L{x + s * 0.45:.0f} {y} Z" fill="#2f7a5a"/>\n'
                  f'<path d="M{x} {y - s * 1.4:.0f} L{x - s * 0.35:.0f} {y - s * 0.55:.0f} L{x + s * 0.35:.0f} {y - s * 0.55:.0f} Z" fill="#3a8f69"/>\n'
                  f'<path d="M{x} {y - s * 1.4:.0f} L{x - s * 0.2:.0f} {y - s * 1.0:.0f} L{x + s * 0.2:.0f} {y - s * 1.0:.0f} Z" fill="#ffffff"/>\n'
                  f'<rect x="{x - 8}" y="{y}" width="16" height="24" fill="#6b4a2f"/>\n')
        for _ in range(70):
            x, y, r = rnd.randint(0, W), rnd.randint(0, H), rnd.randint(8, 18)
            b += (f'<path d="M{x - r} {y} L{x + r} {y} M{x - r / 2:.1f} {y - r * 0.87:.1f} L{x + r / 2:.1f} {y + r * 0.87:.1f} '
                  f'M{x - r / 2:.1f} {y + r * 0.87:.1f} L{x + r / 2:.1f} {y - r * 0.87:.1f}" stroke="#ffffff" '
                  f'stroke-width="3" stroke-linecap="round" opacity="0.9"/>\n')
    elif name == "Lava":
        # Basalt plates floating on glowing lava: the backdrop is the molten glow, and dark
        # hexagonal plates with a little gap between them let it shine through the seams.
        defs += rad("glow", [(0, "#ffb21f", 1), (0.45, "#ff5a00", 1), (1, "#8a1400", 1)], 0.5, 0.45, 0.75)
        b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#glow)"/>\n'
        import math
        r = 64.0
        dx, dy = r * math.sqrt(3), r * 1.5
        row = 0
        y = -r
        while y < H + r:
            x = -dx + (dx / 2 if row % 2 else 0)
            while x < W + dx:
                rr = r - rnd.uniform(5, 12)
                pts = " ".join(f"{x + rr * math.cos(math.radians(60 * k + 30)):.0f},{y + rr * math.sin(math.radians(60 * k + 30)):.0f}"
                               for k in range(6))
                shade = rnd.choice(["#2a1f1d", "#332624", "#241b1a", "#3a2b27"])
                b += f'<polygon points="{pts}" fill="{shade}" stroke="#1a1110" stroke-width="3"/>\n'
                if rnd.random() < 0.25:
                    b += f'<circle cx="{x + rnd.uniform(-20, 20):.0f}" cy="{y + rnd.uniform(-20, 20):.0f}" r="{rnd.uniform(4, 9):.0f}" fill="#4a3833"/>\n'
                x += dx
            y += dy
            row += 1
        for _ in range(40):
            x, y = rnd.randint(0, W), rnd.randint(0, H)
            b += f'<circle cx="{x}" cy="{y}" r="{rnd.choice([3, 4, 5])}" fill="#ffd27a" opacity="0.85"/>\n'
    return svg(W, H, b, defs, scale=1)


SKINS = [
    ("Park", dict(bg_top="#8fd16a", bg_bottom="#4e9e3c", frame="#8a5a2b", floor="#5c6470", tile="#6b7480",
                  tile_a=0.6, line="#e9edf2", exit="#ffe14d", exit_mark="#ffe14d"),
     Style(), "#e02424", "#ffffff",
     ["#f6c445", "#3fa7e0", "#9b59d0", "#f08a24", "#1fb5a6", "#f2f2f2"],
     ["#2f6fd6", "#8bc34a", "#e8b923", "#c2409a", "#28b7d6", "#ff8c3a"]),
    ("City", dict(bg_top="#1d3557", bg_bottom="#3a6ea5", frame="#8e9aab", floor="#3d4350", tile="#4a515f",
                  tile_a=0.7, line="#ffd84d", exit="#4dd2ff", exit_mark="#4dd2ff"),
     Style(glass="#1a2636"), "#e8202a", "#111111",
     ["#ffd400", "#f4f4f4", "#2ec4b6", "#ff9f1c", "#7b61ff", "#9ad14b"],
     ["#1f7ae0", "#ffbe0b", "#8338ec", "#06d6a0", "#fb8500", "#e0e0e0"]),
    ("Desert", dict(bg_top="#ffd89b", bg_bottom="#d9a25f", frame="#b5793f", floor="#c9a46b", tile="#d8b785",
                    tile_a=0.75, line="#fff3d6", exit="#ff6f3c", exit_mark="#ffffff"),
     Style(glass="#2c3e50"), "#d7261e", "#ffe8a0",
     ["#1aa6b7", "#f7f3e3", "#6a8d3a", "#3d5a98", "#8e44ad", "#f39c12"],
     ["#16a085", "#2e86de", "#7d5ba6", "#e6e6e6", "#27ae60", "#34495e"]),
    ("Neon", dict(bg_top="#0b0221", bg_bottom="#2b0b4a", frame="#1d1240", floor="#120a2a", tile="#1e1147",
                  tile_a=0.9, line="#00e5ff", exit="#ff2fd0", exit_mark="#ff2fd0"),
     Style(outline="#ffffff", outline_w=3, glass="#140a30", glass_hi="#5a3fc0", glow=None),
     "#ff1f4b", "#ffffff",
     ["#00e5ff", "#b6ff00", "#ffe600", "#ff8a00", "#9d4dff", "#00ff9c"],
     ["#2979ff", "#ff4fd8", "#00e676", "#ffc400", "#18ffff", "#ea80fc"]),
    ("Snow", dict(bg_top="#cfe6f7", bg_bottom="#f6fbff", frame="#6f95b8", floor="#dfeef9", tile="#ffffff",
                  tile_a=0.75, line="#9cc3e3", exit="#ff7a00", exit_mark="#ff7a00"),
     Style(glass="#27445e"), "#d91a2a", "#ffffff",
     ["#ff8c1a", "#2463c4", "#2fa84f", "#8e44ad", "#f1c40f", "#00897b"],
     ["#1565c0", "#6d4c41", "#ef6c00", "#00838f", "#558b2f", "#5e35b1"]),
    ("Lava", dict(bg_top="#1a0d0b", bg_bottom="#3b1610", frame="#2a1c1a", floor="#30292a", tile="#3d3435",
                  tile_a=0.9, line="#ff6a00", exit="#ffcc33", exit_mark="#ffcc33"),
     Style(outline="#140a08", glass="#1c1c24", glass_hi="#6c6c88"), "#ff2a1a", "#ffd23f",
     ["#c0c8d2", "#ffb300", "#26c6da", "#7e57c2", "#9ccc65", "#f5f5f5"],
     ["#90a4ae", "#ffca28", "#4dd0e1", "#b39ddb", "#aed581", "#ff8f00"]),
]

CAR_KINDS = ["sedan", "hatch", "pickup"]
TRUCK_KINDS = ["box", "tanker", "bus"]


def main():
    for name, theme, style, hero, stripe, cars, trucks in SKINS:
        write(f"{name}/Background.svg", background(name, theme))
        write(f"{name}/Grid.svg", grid(theme))
        write(f"{name}/Player.svg", car("sport", hero, style, stripe))
        # entries 0-2 upright (vertical), 3-5 for horizontal vehicles
        for i in range(6):
            orient = "V" if i < 3 else "H"
            write(f"{name}/Car{orient}{i % 3}.svg", car(CAR_KINDS[i % 3], cars[i], style))
            write(f"{name}/Truck{orient}{i % 3}.svg", truck(TRUCK_KINDS[i % 3], trucks[i], style))
    write("Common/Shadow2.svg", shadow(2))
    write("Common/Shadow3.svg", shadow(3))
    write("Common/Flash2.svg", flash(2))
    write("Common/Flash3.svg", flash(3))
    write("Common/Pulse2.svg", pulse(2))
    write("Common/Pulse3.svg", pulse(3))
    write("Common/ExitGuide.svg", guide_arrow())
    write("Common/DriveTrail.svg", drive_trail())


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: generate.py [OUTPUT_FOLDER]")
    if len(sys.argv) == 2:
        OUT = sys.argv[1]
    main()
