#!/usr/bin/python3
"""Draws the pictures of the program's main frame and writes them into
resources/Skavo: the button strips of the three toolbars, the family-QRN
Rescan image, the Scan button's faces and mask, and the icons of the
Rescan pop-up.

Run from the repository's top folder: tools/frameimages/make_frame_images.py
The drawing primitives are those of the driver pictures
(tools/drvimages/make_vek_images.py)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'drvimages'))
from make_vek_images import (BLACK, BUTTON_GREY, FONT, TRANSPARENT, WHITE, Canvas,  # noqa: E402
                             fit, four_way, magnifier, mask_of, rotate, write_bmp,
                             write_png)

BLUE = (0, 0, 170)
RED = (210, 0, 0)
GREEN = (0, 130, 0)
YELLOW = (250, 220, 40)
DARK = (96, 96, 96)
LIGHT_BLUE = (160, 200, 240)
W, H = 16, 15  # a toolbar button image

FONT.update({
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
})


# --- Toolbar buttons (16 x 15 on the button grey) -----------------------------

def page(c):
    c.rect(3, 1, 12, 13, WHITE)
    c.frame(3, 1, 12, 13, BLACK)
    c.rect(10, 1, 12, 3, BUTTON_GREY)
    c.line(10, 1, 10, 3, BLACK)
    c.line(10, 3, 12, 3, BLACK)


def folder(c):
    c.rect(1, 4, 13, 12, YELLOW)
    c.frame(1, 4, 13, 12, BLACK)
    c.rect(2, 2, 6, 3, YELLOW)
    c.frame(2, 2, 6, 4, BLACK)
    c.line(13, 2, 15, 4, BLACK)


def floppy(c):
    c.rect(2, 1, 13, 13, BLUE)
    c.rect(4, 2, 11, 6, WHITE)
    c.rect(5, 9, 10, 13, DARK)
    c.frame(2, 1, 13, 13, BLACK)


def curved_arrow(c, leftwards):
    c.ring(8, 9, 4.5, 1.6, BLUE)
    c.rect(0, 9, 15, 14, BUTTON_GREY)
    if leftwards:
        c.triangle((1, 9), (6.5, 9), (3.75, 13), BLUE)
    else:
        c.triangle((9.5, 9), (15, 9), (12.25, 13), BLUE)


def export(c):
    page(c)
    c.line(5, 8, 12, 8, GREEN, 2)
    c.triangle((15, 8.5), (11, 4.5), (11, 12.5), GREEN)


def mesh(c, colour=BLUE):
    for x in (2, 7, 12):
        c.line(x, 2, x, 12, colour)
    for y in (2, 7, 12):
        c.line(2, y, 12, y, colour)
    c.line(2, 2, 12, 12, colour)
    c.line(2, 7, 7, 12, colour)
    c.line(7, 2, 12, 7, colour)


def player(c):
    c.frame(1, 2, 14, 12, BLACK)
    c.triangle((5, 4), (5, 11), (11, 7.5), GREEN)


def tailor(c):
    mesh(c, DARK)
    c.line(3, 13, 13, 3, RED, 2)


def carver(c):
    c.line(1, 11, 4, 6, BLACK)
    c.line(4, 6, 7, 10, BLACK)
    c.line(7, 10, 10, 4, BLACK)
    c.line(10, 4, 14, 11, BLACK)
    c.line(1, 13, 14, 13, DARK)
    c.line(12, 1, 9, 5, RED, 2)


def scanner(c, colour):
    c.rect(3, 1, 12, 5, colour)
    c.frame(3, 1, 12, 5, BLACK)
    c.line(7, 6, 3, 13, RED)
    c.line(8, 6, 12, 13, RED)
    c.line(2, 13, 13, 13, BLACK)


def rescan(c, colour):
    scanner(c, colour)
    c.text(6, 7, 'R', BLACK)


def create_mesh(c):
    mesh(c)
    c.triangle((9, 9), (15, 9), (12, 14), YELLOW)


def remove_noise(c):
    for (x, y) in ((2, 3), (5, 10), (9, 2), (12, 8), (7, 6), (13, 13), (3, 13)):
        c.rect(x, y, x + 1, y + 1, DARK)
    c.line(2, 14, 14, 2, RED, 2)


def invert(c):
    c.line(5, 2, 5, 12, BLUE)
    c.triangle((5, 1), (2, 5), (8, 5), BLUE)
    c.line(11, 2, 11, 12, RED)
    c.triangle((11, 14), (8, 10), (14, 10), RED)


def mirror(c):
    c.line(8, 1, 8, 13, DARK)
    c.triangle((1, 12), (6, 12), (6, 3), BLUE)
    c.triangle((15, 12), (10, 12), (10, 3), LIGHT_BLUE)


def abnormal_faces(c):
    c.triangle((1, 13), (14, 13), (7.5, 2), LIGHT_BLUE)
    c.line(4, 5, 11, 12, RED, 2)
    c.line(11, 5, 4, 12, RED, 2)


def dashed_rect(c):
    for x in range(1, 15, 2):
        c.put(x, 2, BLACK)
        c.put(x, 12, BLACK)
    for y in range(2, 13, 2):
        c.put(1, y, BLACK)
        c.put(14, y, BLACK)


def dashed_ellipse(c):
    import math
    for step in range(0, 40, 2):
        angle = step * math.pi / 20
        c.put(round(7.5 + 6.5 * math.cos(angle)), round(7 + 5 * math.sin(angle)), BLACK)


def dashed_polygon(c):
    points = [(2, 12), (5, 2), (13, 4), (10, 9), (14, 13)]
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(0, steps, 2):
            c.put(round(x0 + (x1 - x0) * s / steps), round(y0 + (y1 - y0) * s / steps), BLACK)


def scan_data(c):
    for y in range(2, 14, 3):
        for x in range(2, 15, 3):
            c.put(x, y, BLUE)
            c.put(x, y + 1, BLUE)


def poly_mesh(c):
    c.triangle((1, 13), (8, 2), (14, 13), LIGHT_BLUE)
    c.line(1, 13, 8, 2, BLUE)
    c.line(8, 2, 14, 13, BLUE)
    c.line(1, 13, 14, 13, BLUE)
    c.line(8, 2, 8, 13, BLUE)


def small(draw):
    """A drawing of the driver pictures' 18-pixel cell, shrunk onto a button."""
    def shrunk(c):
        big = Canvas(18, 18, TRANSPARENT)
        draw(big)
        for y in range(H):
            for x in range(W):
                pixel = big.pixels[min(17, y * 18 // H)][min(17, x * 18 // W)]
                if pixel is not TRANSPARENT and pixel != (255, 0, 255):
                    c.put(x, y, pixel)
    return shrunk


def point_cloud(c):
    for (x, y) in ((3, 3), (7, 2), (11, 4), (2, 8), (6, 7), (10, 9), (13, 8), (4, 12), (9, 13)):
        c.rect(x, y, x + 1, y + 1, BLACK)


def wire_frame(c):
    mesh(c, BLACK)


def hide_lines(c):
    c.frame(2, 5, 10, 13, BLACK)
    c.line(2, 5, 6, 1, BLACK)
    c.line(10, 5, 14, 1, BLACK)
    c.line(6, 1, 14, 1, BLACK)
    c.line(14, 1, 14, 9, BLACK)
    c.line(10, 13, 14, 9, BLACK)


def rendering(c):
    c.disc(8, 7, 6, BLUE)
    c.disc(6, 5, 3, LIGHT_BLUE)


def coordinates(c):
    c.line(3, 12, 14, 12, RED)
    c.line(3, 12, 3, 1, GREEN)
    c.line(3, 12, 9, 6, BLUE)
    c.rect(12, 3, 13, 4, BLACK)


def edges(c):
    c.rect(3, 3, 12, 11, LIGHT_BLUE)
    c.frame(2, 2, 13, 12, BLACK)
    c.frame(3, 3, 12, 11, BLACK)


def strip(drawings):
    canvas = Canvas(W * len(drawings), H, BUTTON_GREY)
    for index, draw in enumerate(drawings):
        cell = Canvas(W, H, TRANSPARENT)
        draw(cell)
        canvas.paste(cell, W * index, 0)
    return canvas


# --- Scan button (40 x 30) and Rescan pop-up icons (32 x 32) -------------------

def scan_face(pressed, enabled):
    c = Canvas(40, 30, BUTTON_GREY)
    light, shade = (WHITE, DARK) if not pressed else (DARK, WHITE)
    c.line(0, 0, 39, 0, light)
    c.line(0, 0, 0, 29, light)
    c.line(39, 0, 39, 29, shade)
    c.line(0, 29, 39, 29, shade)
    shift = 1 if pressed else 0
    ink = BLACK if enabled else DARK
    beam = RED if enabled else DARK
    c.rect(13 + shift, 3 + shift, 26 + shift, 8 + shift, BLUE if enabled else DARK)
    c.line(19 + shift, 9 + shift, 13 + shift, 16 + shift, beam)
    c.line(20 + shift, 9 + shift, 26 + shift, 16 + shift, beam)
    c.text(10 + shift, 19 + shift, 'SCAN', ink)
    return c


def rescan_icon(kind):
    c = Canvas(32, 32)
    rotary = kind in ('rotary', 'rotary-line')
    if rotary:
        c.ring(16, 22, 11, 2, DARK)
        c.rect(14, 6, 18, 22, LIGHT_BLUE)
    elif kind != 'point':
        c.rect(4, 12, 28, 28, LIGHT_BLUE)
        c.frame(4, 12, 28, 28, DARK)
    c.rect(10, 1, 22, 5, BLUE)
    if kind in ('rotary', 'plane'):
        c.line(13, 6, 7, 12, RED, 2)
        c.line(19, 6, 25, 12, RED, 2)
    elif kind == 'point':
        c.line(16, 6, 16, 20, RED, 2)
        c.disc(16, 22, 3, BLACK)
    else:
        c.line(16, 6, 16, 16, RED, 2)
        c.line(6, 19, 26, 19, RED, 2)
    return c


def main():
    root = os.path.join('resources', 'Skavo')
    if not os.path.isdir(root):
        sys.exit('run from the repository top folder')
    for folder_name in ('icons', 'bitmaps'):
        os.makedirs(os.path.join(root, folder_name), exist_ok=True)

    def bitmap(ident, canvas, background=BUTTON_GREY):
        write_bmp(os.path.join(root, 'bitmaps', f'{ident}.bmp'), canvas, background)

    def icon(ident, canvas, description):
        write_png(os.path.join(root, 'icons', f'{ident}.png'), canvas)
        with open(os.path.join(root, 'icons', f'{ident}.icon'), 'w') as out:
            out.write(f'# {description}\nimage {ident}.png\n')

    # Standard toolbar 200: New, Open, Save, Undo, Redo, Export, the three
    # sibling programs, Scan (under the Scan button), Rescan (family VEK).
    bitmap(200, strip([page, folder, floppy, lambda c: curved_arrow(c, True),
                       lambda c: curved_arrow(c, False), export, tailor, player, carver,
                       lambda c: scanner(c, BLUE), lambda c: rescan(c, BLUE)]))
    bitmap(139, strip([lambda c: rescan(c, GREEN)]))  # Rescan of family QRN
    # Edit/Select toolbar 201.
    bitmap(201, strip([create_mesh, remove_noise, invert, mirror, abnormal_faces, dashed_rect,
                       dashed_ellipse, dashed_polygon]))
    # View toolbar 214.
    bitmap(214, strip([scan_data, poly_mesh, small(rotate), small(four_way), small(magnifier),
                       small(fit), point_cloud, wire_frame, hide_lines, rendering, coordinates,
                       edges]))
    bitmap(189, scan_face(False, True))
    bitmap(190, scan_face(True, True))
    bitmap(202, scan_face(False, False))
    bitmap(203, mask_of(Canvas(40, 30, BUTTON_GREY)), WHITE)
    for ident, kind, name in ((142, 'rotary', 'Rotary Rescan'), (182, 'plane', 'Plane Rescan'),
                              (183, 'rotary-line', 'Rotary Line-segment Scan'),
                              (184, 'plane-line', 'Plane Line-segment Scan'),
                              (185, 'point', 'Point Scan')):
        icon(ident, rescan_icon(kind), f'Rescan pop-up item: {name}')


if __name__ == '__main__':
    main()
