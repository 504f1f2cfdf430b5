#!/usr/bin/env python3
"""Shows a screenshot as people with red-green colour blindness see it.

Writes one PNG with three panels side by side: the picture as it is, then as seen with
protanopia and with deuteranopia (the full-strength simulation matrices of Machado, Oliveira and
Fernandes, 2009, applied to linear RGB). Use it on screenshots of the game to check that what
the player must tell apart does not rest on hue alone.

    python3 tools/colour-vision/simulate.py SCREENSHOT.png OUT.png

Only the standard library is needed: 8-bit RGB or RGBA PNGs, as the game writes them, are read
and written here directly.
"""

import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
}


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    # RGB only from here on.
    pixels = [bytes(r[i] for i in range(len(r)) if i % channels < 3) for r in rows] if channels == 4 else rows
    return width, height, pixels


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def tables():
    to_linear = [((v / 255) / 12.92 if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4) for v in range(256)]
    steps = 4096
    to_srgb = []
    for i in range(steps + 1):
        v = i / steps
        s = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
        to_srgb.append(max(0, min(255, round(s * 255))))
    return to_linear, to_srgb, steps


def simulate(rows, matrix):
    to_linear, to_srgb, steps = tables()
    (a, b, c), (d, e, f), (g, h, k) = matrix
    cache = {}
    out = []
    for row in rows:
        line = bytearray(len(row))
        for i in range(0, len(row), 3):
            key = row[i:i + 3]
            got = cache.get(key)
            if got is None:
                r, gg, bb = (to_linear[x] for x in key)
                got = bytes(to_srgb[max(0, min(steps, round(v * steps)))]
                            for v in (a * r + b * gg + c * bb, d * r + e * gg + f * bb, g * r + h * gg + k * bb))
                cache[key] = got
            line[i:i + 3] = got
        out.append(bytes(line))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: simulate.py SCREENSHOT.png OUT.png")
    width, height, rows = read_png(sys.argv[1])
    panels = [rows] + [simulate(rows, MATRICES[name]) for name in ("protanopia", "deuteranopia")]
    gap = b"\xff\xff\xff" * 8
    joined = [gap.join(p[y] for p in panels) for y in range(height)]
    write_png(sys.argv[2], width * 3 + 16, height, joined)


if __name__ == "__main__":
    main()
