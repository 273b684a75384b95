#!/usr/bin/python3
"""Draws the pictures of the main view's scan dialogs and writes them into
resources/Skavo: the two-image strips of the scanning-method choosers
(bitmap 215 for family VEK, 204 for family QRN: a rotary scan of a
cylinder on a turntable, a plane scan of a flat object under the head; each
image 56 x 56 on magenta, which is the mask colour) and the hint icon 134.

Run from the repository's top folder: tools/viewimages/make_view_images.py
The drawing primitives are those of the driver pictures
(tools/drvimages/make_vek_images.py)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'drvimages'))
from make_vek_images import BLACK, TRANSPARENT, WHITE, Canvas, write_bmp, write_png  # noqa: E402

MAGENTA = (255, 0, 255)
GREY = (128, 128, 128)
LIGHT = (200, 200, 200)
HEAD = (60, 90, 160)
BEAM = (230, 30, 30)
OBJECT = (230, 170, 60)
YELLOW = (250, 220, 40)
SIDE = 56


def head(c, x, y):
    """The scanning head: a block with its laser beam going down."""
    c.rect(x - 7, y, x + 7, y + 8, HEAD)
    c.frame(x - 7, y, x + 7, y + 8, BLACK)


def rotary(c, qrn):
    # Turntable, the cylinder on it, the head at the side.
    c.rect(8, 44, 40, 48, GREY)
    c.frame(8, 44, 40, 48, BLACK)
    c.rect(14, 14, 34, 44, OBJECT)
    c.frame(14, 14, 34, 44, BLACK)
    c.ring(24, 14, 10, 1.2, BLACK)
    c.ring(24, 52, 14, 1.5, BLACK if not qrn else HEAD)
    c.rect(44, 20, 52, 34, HEAD)
    c.frame(44, 20, 52, 34, BLACK)
    c.line(35, 27, 43, 27, BEAM, 2)
    c.triangle((30, 53), (36, 50), (36, 56), BLACK)


def plane(c, qrn):
    # Base plate, a flat object, the head above with its beam.
    c.rect(4, 46, 52, 50, GREY)
    c.frame(4, 46, 52, 50, BLACK)
    c.rect(12, 34, 44, 46, OBJECT)
    c.frame(12, 34, 44, 46, BLACK)
    head(c, 28, 6)
    c.line(28, 15, 28, 33, BEAM, 2)
    for x in (16, 40):
        c.line(x, 20, x, 28, BLACK if not qrn else HEAD)
    c.line(16, 24, 40, 24, BLACK if not qrn else HEAD)


def strip(qrn):
    c = Canvas(2 * SIDE, SIDE, MAGENTA)
    left = Canvas(SIDE, SIDE, MAGENTA)
    rotary(left, qrn)
    right = Canvas(SIDE, SIDE, MAGENTA)
    plane(right, qrn)
    c.paste(left, 0, 0)
    c.paste(right, SIDE, 0)
    return c


def hint_icon():
    c = Canvas(32, 32, TRANSPARENT)
    c.disc(16, 12, 9, YELLOW)
    c.ring(16, 12, 9, 1.2, BLACK)
    c.rect(12, 21, 20, 27, LIGHT)
    c.frame(12, 21, 20, 27, BLACK)
    c.line(12, 24, 20, 24, BLACK)
    c.line(14, 29, 18, 29, BLACK)
    c.line(16, 6, 16, 9, WHITE, 2)
    return c


def main():
    root = os.path.join('resources', 'Skavo')
    write_bmp(os.path.join(root, 'bitmaps', '215.bmp'), strip(False), MAGENTA)
    write_bmp(os.path.join(root, 'bitmaps', '204.bmp'), strip(True), MAGENTA)
    write_png(os.path.join(root, 'icons', '134.png'), hint_icon())
    with open(os.path.join(root, 'icons', '134.icon'), 'w') as out:
        out.write('# Hint of the family-QRN scanning-method chooser\nimage 134.png\n')


if __name__ == '__main__':
    main()
