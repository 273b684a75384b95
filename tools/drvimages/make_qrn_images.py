#!/usr/bin/python3
"""Draws the pictures of the family-QRN scan-area dialogs and writes them into
resources/QRNDrv/bitmaps: the faces of the time estimate's Update button, the
top and front view buttons, the surface button and the small pictures beside
the height, turn, width, offset and angle fields.

Run from the repository's top folder: tools/drvimages/make_qrn_images.py
It draws with the canvas of make_vek_images.py, so both families' pictures
share one look."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_vek_images import (BLACK, BUTTON_GREY, MAGENTA, WHITE, Canvas,  # noqa: E402
                             mask_of, strip, write_bmp)

DARK = (64, 64, 64)
SHADOW = (128, 128, 128)
BLUE = (0, 0, 160)
RED = (200, 0, 0)
YELLOW = (255, 255, 160)
DISABLED = (160, 160, 160)

# The Update button's faces carry no words: the dialog draws the button's
# caption (its template text in the user's language) over them, in the area
# right of the clock (x 21 to 101, y 2 to 22; kUpdateCaptionArea in
# drivers/qrn/setarea/SetArea3DQRNDlg.cpp). The control is 60 x 15 dialog
# units, this size in the dialogs' font.
BUTTON_W, BUTTON_H = 104, 24


def update_face(pressed=False, focus=False, disabled=False):
    """A raised (or pressed) grey button with a clock and room for the caption."""
    c = Canvas(BUTTON_W, BUTTON_H, BUTTON_GREY)
    light, dark = (SHADOW, WHITE) if pressed else (WHITE, SHADOW)
    c.line(0, 0, BUTTON_W - 1, 0, light)
    c.line(0, 0, 0, BUTTON_H - 1, light)
    c.line(0, BUTTON_H - 1, BUTTON_W - 1, BUTTON_H - 1, BLACK)
    c.line(BUTTON_W - 1, 0, BUTTON_W - 1, BUTTON_H - 1, BLACK)
    c.line(1, BUTTON_H - 2, BUTTON_W - 2, BUTTON_H - 2, dark)
    c.line(BUTTON_W - 2, 1, BUTTON_W - 2, BUTTON_H - 2, dark)
    shift = 1 if pressed else 0
    ink = DISABLED if disabled else BLACK
    c.ring(11 + shift, 12 + shift, 6, 1.5, DISABLED if disabled else BLUE)
    c.line(11 + shift, 12 + shift, 11 + shift, 8 + shift, ink)
    c.line(11 + shift, 12 + shift, 14 + shift, 12 + shift, ink)
    if focus:
        for x in range(3, BUTTON_W - 3, 2):
            c.put(x, 3, BLACK)
            c.put(x, BUTTON_H - 4, BLACK)
        for y in range(3, BUTTON_H - 3, 2):
            c.put(3, y, BLACK)
            c.put(BUTTON_W - 4, y, BLACK)
    return c


def update_mask():
    """The button covers its whole rectangle."""
    return mask_of(Canvas(BUTTON_W, BUTTON_H, BLACK))


# The view buttons' pictures carry no letters: the dialogs draw each
# language's initial (the button's template text) in the middle of them
# (CreateCaptionedIcon in drivers/framework/setarea).
def top_view(c):
    """The turntable seen from above: a ring around the initial."""
    c.ring(8.5, 8.5, 8.4, 1.2, DARK)


def front_view(c):
    """The turntable seen from the front: its edge below the initial."""
    c.rect(2, 15, 15, 16, DARK)


def next_surface(c):
    c.frame(2, 3, 9, 14, DARK)
    c.line(11, 8, 15, 8, BLUE, 2)
    c.triangle((17, 8.5), (13, 5), (13, 12), BLUE)


def height_picture():
    """A part on the turntable with its height arrow."""
    c = Canvas(30, 30, BUTTON_GREY)
    c.rect(10, 8, 20, 24, YELLOW)
    c.frame(10, 8, 20, 24, DARK)
    c.rect(4, 25, 26, 27, DARK)
    c.line(25, 6, 25, 23, RED)
    c.triangle((25, 3), (22, 8), (28, 8), RED)
    return c


def turn_picture():
    """The turntable seen from above with the turn arrow."""
    c = Canvas(30, 30, BUTTON_GREY)
    c.disc(15, 15, 10, YELLOW)
    c.ring(15, 15, 10, 1.2, DARK)
    c.ring(15, 15, 13, 1.2, RED)
    c.rect(15, 0, 29, 14, BUTTON_GREY)
    c.ring(15, 15, 10, 1.2, DARK)
    c.triangle((15, 0), (15, 5), (20, 2.5), RED)
    return c


def across_picture(offset):
    """The plane with the area's width (or the offset of its middle)."""
    c = Canvas(30, 30, BUTTON_GREY)
    c.rect(3, 6, 26, 22, WHITE)
    c.frame(3, 6, 26, 22, DARK)
    if offset:
        c.line(15, 4, 15, 24, DARK)
        c.rect(17, 10, 25, 18, YELLOW)
        c.line(15, 26, 21, 26, RED)
        c.triangle((23, 26), (20, 23.5), (20, 28.5), RED)
    else:
        c.rect(8, 10, 21, 18, YELLOW)
        c.line(9, 26, 20, 26, RED)
        c.triangle((6, 26), (10, 23.5), (10, 28.5), RED)
        c.triangle((23, 26), (19, 23.5), (19, 28.5), RED)
    return c


def angle_picture():
    """A surface turned on the turntable by its angle."""
    c = Canvas(30, 30, BUTTON_GREY)
    c.ring(15, 15, 11, 1.2, DARK)
    c.line(15, 15, 26, 15, DARK)
    c.line(15, 15, 23, 7, RED, 2)
    c.ring(15, 15, 6, 1.2, BLUE)
    c.rect(4, 15, 26, 29, BUTTON_GREY)
    c.line(15, 15, 26, 15, DARK)
    c.line(15, 15, 23, 7, RED, 2)
    return c


def main():
    root = os.path.join('resources', 'QRNDrv', 'bitmaps')
    if not os.path.isdir(os.path.dirname(root)):
        sys.exit('run from the repository top folder')
    os.makedirs(root, exist_ok=True)

    def bitmap(ident, canvas, background=BLACK):
        write_bmp(os.path.join(root, f'{ident}.bmp'), canvas, background)

    bitmap(27039, update_face())
    bitmap(27040, update_face(pressed=True))
    bitmap(27045, update_face(focus=True))
    bitmap(27044, update_face(disabled=True))
    bitmap(27041, update_mask())
    # Image lists of 18-pixel images on magenta: top and front view of the
    # rotary (27042) and planar (27043) dialogs, the next-surface button (132).
    bitmap(27042, strip([top_view, front_view]))
    bitmap(27043, strip([top_view, front_view]))
    bitmap(132, strip([next_surface]))
    bitmap(27036, height_picture())
    bitmap(133, turn_picture())
    bitmap(134, height_picture())
    bitmap(135, across_picture(False))
    bitmap(136, across_picture(True))
    bitmap(137, angle_picture())


if __name__ == '__main__':
    main()
