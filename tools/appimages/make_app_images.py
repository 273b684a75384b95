#!/usr/bin/python3
"""Draws the program's own pictures: the splash picture (bitmap 140, a
24-bit BMP) and the icons of the program and of its three file kinds
(48-pixel PNG files with transparency), and the Play button's speaker.

    tools/appimages/make_app_images.py [repository root]

The splash picture is a wire-frame relief over a dark blue gradient, the
way a scan looks in the program's view; the splash window writes the legal
notice over it. The program icon is the same relief on a blue tile; the
file icons are pages with a corner folded, marked by kind: an orange mesh
(project), blue scan lines (scan data) and grey text lines (scan log)."""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bitmaps"))
from make_bitmaps import Canvas  # noqa: E402  the drawing surface shared with the driver's pictures


def relief(canvas, cx, cy, size, colour, rows=14):
    """A wire-frame height field seen from above and in front."""
    def project(i, j):
        u = i / rows - 0.5
        v = j / rows - 0.5
        h = math.exp(-((u + 0.1) ** 2 + v ** 2) * 9) * 0.45 + \
            math.exp(-((u - 0.25) ** 2 + (v - 0.2) ** 2) * 30) * 0.2
        x = cx + (u - v * 0.5) * size
        y = cy + (v * 0.45 - h) * size
        return x, y
    for i in range(rows + 1):
        for j in range(rows + 1):
            x, y = project(i, j)
            if i < rows:
                canvas.line(x, y, *project(i + 1, j), colour)
            if j < rows:
                canvas.line(x, y, *project(i, j + 1), colour)


def write_png(path, canvas):
    """canvas pixels are (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in canvas.pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def splash():
    c = Canvas(400, 250, (0, 0, 0))
    for y in range(c.height):
        t = y / (c.height - 1)
        colour = (int(10 + 30 * t), int(30 + 60 * t), int(70 + 90 * t))
        for x in range(c.width):
            c.pixels[y][x] = colour
    relief(c, 200, 150, 260, (170, 220, 255), rows=22)
    # The scanner's light line across the relief.
    c.line(40, 122, 360, 122, (255, 90, 60))
    c.line(40, 123, 360, 123, (255, 150, 120))
    return c


CLEAR = (0, 0, 0, 0)


def program_icon():
    c = Canvas(48, 48, CLEAR)
    c.rect(3, 3, 44, 44, (20, 60, 140, 255), fill=(20, 60, 140, 255))
    for x in range(3, 45):
        c.put(x, 3, (90, 140, 220, 255))
        c.put(x, 44, (10, 30, 80, 255))
    relief(c, 24, 28, 34, (200, 235, 255, 255), rows=8)
    return c


def page_icon(mark):
    c = Canvas(48, 48, CLEAR)
    ink = (90, 90, 90, 255)
    paper = (250, 250, 250, 255)
    c.rect(8, 3, 39, 44, paper, fill=paper)
    for y in range(3, 12):  # the folded corner
        for x in range(39 - (11 - y), 40):
            c.put(x, y, CLEAR)
    c.line(8, 3, 31, 3, ink)
    c.line(31, 3, 39, 11, ink)
    c.line(39, 11, 39, 44, ink)
    c.line(39, 44, 8, 44, ink)
    c.line(8, 44, 8, 3, ink)
    c.line(31, 3, 31, 11, ink)
    c.line(31, 11, 39, 11, ink)
    mark(c)
    return c


def project_mark(c):
    relief(c, 24, 32, 26, (230, 110, 0, 255), rows=6)


def data_mark(c):
    for i in range(6):
        y = 18 + i * 4
        c.line(12, y + (i % 2), 35, y - (i % 2), (20, 80, 200, 255))


def log_mark(c):
    for i, width in enumerate((20, 14, 22, 18, 10, 20)):
        y = 16 + i * 4
        c.line(12, y, 12 + width, y, (120, 120, 120, 255))


def speaker_icon():
    c = Canvas(32, 32, CLEAR)
    body = (40, 40, 40, 255)
    c.rect(5, 12, 10, 19, body, fill=body)
    for x in range(10, 18):  # the cone widens to the right
        spread = (x - 10) * 0.9
        c.line(x, 12 - spread, x, 19 + spread, body)
    wave = (20, 80, 200, 255)
    for radius in (5, 9):
        for step in range(-6, 7):
            angle = step / 6 * 0.9
            c.put(18 + radius * math.cos(angle), 15.5 + radius * math.sin(angle), wave)
            c.put(18 + radius * math.cos(angle) + 1, 15.5 + radius * math.sin(angle), wave)
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    res = os.path.join(root, "resources", "Skavo")
    os.makedirs(os.path.join(res, "bitmaps"), exist_ok=True)
    os.makedirs(os.path.join(res, "icons"), exist_ok=True)
    with open(os.path.join(res, "bitmaps", "140.bmp"), "wb") as out:
        out.write(splash().bmp())
    icons = {128: ("the program", program_icon()),
             129: ("project files (.vkj)", page_icon(project_mark)),
             130: ("scan-data files (.vek)", page_icon(data_mark)),
             131: ("scan-log files (.vkl)", page_icon(log_mark)),
             181: ("the Play button of the scan-end sound", speaker_icon())}
    for number, (what, canvas) in icons.items():
        write_png(os.path.join(res, "icons", f"{number}.png"), canvas)
        with open(os.path.join(res, "icons", f"{number}.icon"), "w") as f:
            f.write(f"# Icon of {what}\nimage {number}.png\n")


if __name__ == "__main__":
    main()
