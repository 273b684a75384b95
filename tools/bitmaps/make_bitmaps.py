#!/usr/bin/python3
"""Draws the bitmaps of the family-QRN scan-area dialogs and the small
bitmaps of the bitmap-button tests, and writes them as 24-bit BMP files.

    tools/bitmaps/make_bitmaps.py [repository root]

The pictures are simple line drawings: the height, turn, width, offset and
angle of a scan area beside the dialogs' fields, the faces of the time
estimate's Update button (up, down, focus, disabled and its mask), and the
18-pixel icon strips of the view and surface buttons (magenta is their
transparent colour). Button faces use the three greys that are mapped to
the desktop's colours when the button loads them."""

import math
import os
import struct
import sys

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FACE = (192, 192, 192)     # mapped to the button face colour
SHADOW = (128, 128, 128)   # mapped to the button shadow colour
LIGHT = (223, 223, 223)    # mapped to the button light colour
MAGENTA = (255, 0, 255)
BLUE = (0, 64, 192)
RED = (200, 0, 0)
YELLOW = (255, 255, 160)
DARK = (64, 64, 64)


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def line(self, x0, y0, x1, y1, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    def rect(self, x0, y0, x1, y1, colour, fill=None):
        if fill is not None:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.put(x, y, fill)
        self.line(x0, y0, x1, y0, colour)
        self.line(x1, y0, x1, y1, colour)
        self.line(x1, y1, x0, y1, colour)
        self.line(x0, y1, x0, y0, colour)

    def ellipse(self, cx, cy, rx, ry, colour, start=0, end=360, fill=None):
        if fill is not None:
            for y in range(self.height):
                for x in range(self.width):
                    if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                        self.put(x, y, fill)
        a = start
        while a <= end:
            r = math.radians(a)
            self.put(cx + rx * math.cos(r), cy - ry * math.sin(r), colour)
            a += 2

    def arrow_head(self, x, y, dx, dy, colour, size=3):
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        for side in (-1, 1):
            self.line(x, y, x - size * ux + side * size * uy * 0.8,
                      y - size * uy - side * size * ux * 0.8, colour)

    def double_arrow(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y1, colour)
        self.arrow_head(x1, y1, x1 - x0, y1 - y0, colour)
        self.arrow_head(x0, y0, x0 - x1, y0 - y1, colour)

    def paste(self, other, left):
        for y in range(other.height):
            for x in range(other.width):
                self.pixels[y][left + x] = other.pixels[y][x]

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        rows = b""
        for y in range(self.height - 1, -1, -1):
            row = b"".join(bytes((b, g, r)) for (r, g, b) in self.pixels[y])
            rows += row + b"\0" * (stride - self.width * 3)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(rows),
                           2835, 2835, 0, 0)
        return header + info + rows


def card():
    c = Canvas(24, 24, WHITE)
    c.rect(0, 0, 23, 23, SHADOW)
    return c


def height_picture():
    c = card()
    c.rect(11, 6, 18, 19, DARK, fill=YELLOW)      # the object
    c.line(4, 20, 21, 20, DARK)                   # the table
    c.double_arrow(6, 5, 6, 19, BLUE)
    return c


def turn_picture():
    c = card()
    c.ellipse(12, 14, 8, 4, DARK, fill=YELLOW)    # the turntable
    c.ellipse(12, 8, 8, 4, BLUE, start=200, end=340)
    c.arrow_head(19, 10, 2, 2, BLUE)
    c.line(12, 14, 12, 4, DARK)                   # the axis
    return c


def width_picture():
    c = card()
    c.rect(4, 9, 19, 19, DARK, fill=YELLOW)       # the plane
    c.double_arrow(4, 5, 19, 5, BLUE)
    return c


def offset_picture():
    c = card()
    c.line(12, 3, 12, 21, RED)                    # the axis
    c.rect(13, 9, 20, 19, DARK, fill=YELLOW)      # the area beside it
    c.line(12, 6, 16, 6, BLUE)
    c.arrow_head(16, 6, 1, 0, BLUE)
    return c


def angle_picture():
    c = card()
    c.ellipse(12, 13, 9, 6, DARK, fill=YELLOW)
    c.line(12, 13, 21, 13, DARK)
    c.line(12, 13, 17, 8, BLUE)
    c.ellipse(12, 13, 5, 3, BLUE, start=0, end=50)
    return c


def button_face(pressed):
    c = Canvas(24, 22, FACE)
    top_left, bottom_right = (SHADOW, WHITE) if pressed else (WHITE, DARK)
    c.line(0, 0, 23, 0, top_left)
    c.line(0, 0, 0, 21, top_left)
    c.line(0, 21, 23, 21, bottom_right)
    c.line(23, 0, 23, 21, bottom_right)
    inner = LIGHT if not pressed else FACE
    c.line(1, 1, 22, 1, inner)
    c.line(1, 1, 1, 20, inner)
    if not pressed:
        c.line(1, 20, 22, 20, SHADOW)
        c.line(22, 1, 22, 20, SHADOW)
    return c


def clock(c, dx, dy, line, hands):
    c.ellipse(12 + dx, 11 + dy, 6, 6, line, fill=WHITE if hands != SHADOW else FACE)
    c.line(12 + dx, 11 + dy, 12 + dx, 7 + dy, hands)
    c.line(12 + dx, 11 + dy, 15 + dx, 11 + dy, hands)


def update_up():
    c = button_face(False)
    clock(c, 0, 0, DARK, BLUE)
    return c


def update_down():
    c = button_face(True)
    clock(c, 1, 1, DARK, BLUE)
    return c


def update_focus():
    c = update_up()
    for x in range(3, 21, 2):
        c.put(x, 3, BLACK)
        c.put(x, 18, BLACK)
    for y in range(3, 19, 2):
        c.put(3, y, BLACK)
        c.put(20, y, BLACK)
    return c


def update_disabled():
    c = button_face(False)
    clock(c, 1, 1, WHITE, WHITE)
    clock(c, 0, 0, SHADOW, SHADOW)
    return c


def with_corners(c, colour):
    for x, y in ((0, 0), (c.width - 1, 0), (0, c.height - 1), (c.width - 1, c.height - 1)):
        c.put(x, y, colour)
    return c


def update_mask():
    # Black where the button is drawn, white where the dialog shows through.
    return with_corners(Canvas(24, 22, BLACK), WHITE)


def icon(draw):
    c = Canvas(18, 18, MAGENTA)
    draw(c)
    return c


def strip(*icons):
    c = Canvas(18 * len(icons), 18, MAGENTA)
    for i, one in enumerate(icons):
        c.paste(one, 18 * i)
    return c


def top_turntable(c):
    c.ellipse(9, 9, 7, 7, DARK, fill=YELLOW)
    c.line(9, 9, 16, 9, RED)
    c.put(9, 9, BLACK)


def front_turntable(c):
    c.rect(5, 4, 12, 13, DARK, fill=YELLOW)
    c.line(1, 14, 16, 14, DARK)
    c.line(2, 15, 15, 15, SHADOW)


def top_planes(c):
    c.ellipse(9, 9, 7, 7, SHADOW)
    c.rect(4, 4, 13, 13, DARK)
    c.line(4, 13, 13, 13, BLUE)
    c.line(9, 9, 16, 9, RED)


def front_plane(c):
    c.rect(3, 3, 14, 13, DARK, fill=YELLOW)
    c.line(1, 15, 16, 15, DARK)


def next_plane(c):
    c.rect(2, 4, 9, 13, DARK, fill=YELLOW)
    c.line(11, 8, 16, 8, BLUE)
    c.arrow_head(16, 8, 1, 0, BLUE)


def solid(colour):
    return Canvas(8, 8, colour)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    qrn = os.path.join(root, "resources", "QRNDrv", "bitmaps")
    tests = os.path.join(root, "app", "controls", "tests", "resources", "bitmaps")
    pictures = {
        qrn: {
            27036: height_picture(), 133: turn_picture(), 134: height_picture(),
            135: width_picture(), 136: offset_picture(), 137: angle_picture(),
            27039: update_up(), 27040: update_down(), 27045: update_focus(),
            27044: update_disabled(), 27041: update_mask(),
            27042: strip(icon(top_turntable), icon(front_turntable)),
            27043: strip(icon(top_planes), icon(front_plane)),
            132: strip(icon(next_plane)),
        },
        # The bitmap-button tests: one plain colour per image, the mask black
        # but for its white top-left quarter, and an up image with the three
        # greys that are mapped to the desktop's colours.
        tests: {
            1: solid((10, 20, 30)), 2: solid((40, 50, 60)), 3: solid((70, 80, 90)),
            4: solid((100, 110, 120)), 5: quarter_mask(), 6: greys(),
        },
    }
    for folder, images in pictures.items():
        os.makedirs(folder, exist_ok=True)
        for number, canvas in images.items():
            with open(os.path.join(folder, "%d.bmp" % number), "wb") as out:
                out.write(canvas.bmp())


def quarter_mask():
    c = Canvas(8, 8, BLACK)
    c.rect(0, 0, 3, 3, WHITE, fill=WHITE)
    return c


def greys():
    c = Canvas(8, 8, (1, 2, 3))
    c.put(0, 0, SHADOW)
    c.put(1, 0, FACE)
    c.put(2, 0, LIGHT)
    return c


if __name__ == "__main__":
    main()
