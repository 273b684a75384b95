#!/usr/bin/python3
"""Draws the pictures of the family-VEK scan-area dialogs and writes them into
resources/VEKDrv: the icons and bitmaps of the operation marks, the button
image strips, the axis pictures of the rectangle dialog, the pictures of the
3D dialogs and the view cursors.

Run from the repository's top folder: tools/drvimages/make_vek_images.py
The images are small pixel drawings made here from lines, rings, triangles
and a few 5 x 7 letters, so that they can be drawn again exactly."""

import os
import struct
import sys
import zlib

TRANSPARENT = None
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BUTTON_GREY = (192, 192, 192)


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.put(x0 + ox - width // 2, y0 + oy - width // 2, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ring(self, cx, cy, radius, thickness, colour):
        for y in range(self.height):
            for x in range(self.width):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if radius - thickness < d <= radius:
                    self.put(x, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def triangle(self, a, b, c, colour):
        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        for y in range(self.height):
            for x in range(self.width):
                p = (x + 0.5, y + 0.5)
                s1, s2, s3 = side(a, b, p), side(b, c, p), side(c, a, p)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.put(x, y, colour)

    def text(self, x, y, letters, colour):
        for letter in letters:
            for row, bits in enumerate(FONT[letter]):
                for col, bit in enumerate(bits):
                    if bit == '#':
                        self.put(x + col, y + row, colour)
            x += len(FONT[letter][0]) + 1

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                if other.pixels[y][x] is not TRANSPARENT:
                    self.put(x0 + x, y0 + y, other.pixels[y][x])


FONT = {
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    'Z': ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'],
}


def write_png(path, canvas):
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)
        for pixel in row:
            raw += bytes((0, 0, 0, 0)) if pixel is TRANSPARENT else bytes(pixel) + b'\xff'

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as out:
        out.write(data)


def write_bmp(path, canvas, background=BLACK):
    """24-bit bottom-up BMP; transparent pixels take the background."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = bytearray()
    for row in reversed(canvas.pixels):
        line = bytearray()
        for pixel in row:
            r, g, b = background if pixel is TRANSPARENT else pixel
            line += bytes((b, g, r))
        line += b'\0' * (stride - len(line))
        rows += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 24, 0, len(rows),
                       2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + rows)


def mask_of(canvas):
    """The AND mask of a masked pair: black where the image draws."""
    mask = Canvas(canvas.width, canvas.height, WHITE)
    for y in range(canvas.height):
        for x in range(canvas.width):
            if canvas.pixels[y][x] is not TRANSPARENT:
                mask.put(x, y, BLACK)
    return mask


# --- The operation marks -----------------------------------------------------

def zupper_icon(main, accent):
    """The Z-upper-limit handle: a ring around the point with a cross, the
    limit bar above it and the letter Z; the point is the icon's centre."""
    icon = Canvas(32, 32)
    icon.disc(16, 16, 9, WHITE)
    icon.ring(16, 16, 9.5, 2.2, main)
    icon.line(16, 10, 16, 22, main)
    icon.line(10, 16, 22, 16, main)
    icon.rect(6, 2, 26, 4, accent)
    icon.triangle((16, 4.5), (12, 9), (20, 9), accent)
    icon.text(24, 22, 'Z', main)
    return icon


def resize_mark(fill):
    mark = Canvas(8, 8, fill)
    mark.frame(0, 0, 7, 7, BLACK)
    return mark


def edge_decoration(colour, horizontal):
    """Arrows on both sides of a 10-pixel handle, telling that it slides
    along its edge; the handle's own square stays free."""
    length, across = 24, 10
    art = Canvas(length, across) if horizontal else Canvas(across, length)
    mid = across / 2
    first = ((0.5, mid), (5.5, mid - 4), (5.5, mid + 4))
    second = ((23.5, mid), (18.5, mid - 4), (18.5, mid + 4))
    for tri in (first, second):
        points = tri if horizontal else tuple((y, x) for x, y in tri)
        art.triangle(*points, colour)
    return art


# --- Buttons and pictures ------------------------------------------------------

def arrow_pointer(c):
    c.triangle((4, 2), (4, 15), (13, 10), BLACK)
    c.triangle((5.5, 5), (5.5, 12.5), (10.5, 9.8), WHITE)
    c.line(9, 11, 12, 16, BLACK, 2)


def four_way(c, colour=BLACK):
    c.line(9, 3, 9, 14, colour)
    c.line(3, 9, 14, 9, colour)
    c.triangle((9, 1), (6, 5), (12, 5), colour)
    c.triangle((9, 17), (6, 13), (12, 13), colour)
    c.triangle((1, 9), (5, 6), (5, 12), colour)
    c.triangle((17, 9), (13, 6), (13, 12), colour)


def magnifier(c):
    c.disc(7, 7, 5, (200, 230, 255))
    c.ring(7, 7, 5.5, 1.6, BLACK)
    c.line(11, 11, 15, 15, BLACK, 2)
    c.line(5, 7, 9, 7, BLACK)
    c.line(7, 5, 7, 9, BLACK)


def fit(c):
    c.frame(2, 3, 15, 14, BLACK)
    c.rect(6, 7, 11, 10, (0, 0, 160))
    for (x, y, dx, dy) in ((3, 4, 1, 1), (14, 4, -1, 1), (3, 13, 1, -1), (14, 13, -1, -1)):
        c.line(x, y, x + 2 * dx, y + 2 * dy, BLACK)


def zupper_button(c):
    c.rect(2, 2, 15, 3, (200, 0, 0))
    c.triangle((8.5, 4), (5, 8), (12, 8), (200, 0, 0))
    c.line(8, 8, 8, 15, (0, 0, 160), 2)
    c.text(12, 10, 'Z', BLACK)


def rotate(c):
    c.ring(9, 9, 7, 1.8, BLACK)
    c.rect(9, 0, 17, 8, MAGENTA)
    c.triangle((9, 0), (9, 6), (14, 3), BLACK)


def turning(c):
    # The rotate button's open ring with its arrowhead, on a clear ground.
    c.ring(9, 9, 7, 1.8, BLACK)
    c.rect(9, 0, 17, 8, TRANSPARENT)
    c.triangle((9, 0), (9, 6), (14, 3), BLACK)
    c.disc(9, 9, 1.5, BLACK)


def strip(drawings):
    canvas = Canvas(18 * len(drawings), 18, MAGENTA)
    for index, draw in enumerate(drawings):
        cell = Canvas(18, 18, MAGENTA)
        if draw is not None:
            draw(cell)
        canvas.paste(cell, 18 * index, 0)
    return canvas


def axis_picture(letter, horizontal):
    c = Canvas(20, 16, BUTTON_GREY)
    if horizontal:
        c.line(2, 12, 17, 12, BLACK)
        c.triangle((1, 12), (5, 9), (5, 15), BLACK)
        c.triangle((18.5, 12), (14.5, 9), (14.5, 15), BLACK)
        c.text(8, 1, letter, (0, 0, 160))
    else:
        c.line(4, 2, 4, 13, BLACK)
        c.triangle((4, 0.5), (1, 4.5), (7, 4.5), BLACK)
        c.triangle((4, 15), (1, 11), (7, 11), BLACK)
        c.text(11, 4, letter, (0, 0, 160))
    return c


def depth_picture():
    """The surface seen from above with the depth of its window."""
    red, dark, yellow = (200, 0, 0), (64, 64, 64), (255, 255, 160)
    c = Canvas(30, 30, BUTTON_GREY)
    c.rect(3, 3, 20, 26, WHITE)
    c.frame(3, 3, 20, 26, dark)
    c.rect(6, 9, 17, 20, yellow)
    c.line(25, 8, 25, 21, red)
    c.triangle((25, 5), (22.5, 9), (27.5, 9), red)
    c.triangle((25, 24), (22.5, 20), (27.5, 20), red)
    return c


def small_offset_picture():
    """The window's middle moved off the turntable axis (small)."""
    red, dark = (200, 0, 0), (64, 64, 64)
    c = Canvas(18, 18, BUTTON_GREY)
    c.line(4, 1, 4, 16, dark)
    c.line(4, 9, 12, 9, red)
    c.triangle((16, 9), (12, 5.5), (12, 12.5), red)
    return c


def cursor_image(draw):
    c = Canvas(32, 32)
    draw(c)
    return c


def main():
    root = os.path.join('resources', 'VEKDrv')
    if not os.path.isdir(root):
        sys.exit('run from the repository top folder')
    for folder in ('icons', 'bitmaps', 'cursors'):
        os.makedirs(os.path.join(root, folder), exist_ok=True)

    def icon(ident, canvas, description):
        write_png(os.path.join(root, 'icons', f'{ident}.png'), canvas)
        with open(os.path.join(root, 'icons', f'{ident}.icon'), 'w') as out:
            out.write(f'# {description}\nimage {ident}.png\n')

    def cursor(ident, canvas, hotspot, description):
        write_png(os.path.join(root, 'cursors', f'{ident}.png'), canvas)
        with open(os.path.join(root, 'cursors', f'{ident}.cursor'), 'w') as out:
            out.write(f'# {description}\nimage {ident}.png\nhotspot {hotspot[0]} {hotspot[1]}\n')

    def bitmap(ident, canvas, background=BLACK):
        write_bmp(os.path.join(root, 'bitmaps', f'{ident}.bmp'), canvas, background)

    blue, red, green = (0, 0, 170), (220, 0, 0), (0, 140, 0)
    icon(27006, zupper_icon(blue, red), 'Z-upper-limit handle')
    icon(27007, zupper_icon(red, (255, 200, 0)), 'Z-upper-limit handle while the machine acts on it')
    icon(27008, zupper_icon(green, red), 'Z-upper-limit handle under the pointer')
    # The same handle on the areas of the 3D previews (blinking: 27007).
    icon(2008, zupper_icon(blue, red), 'Z-upper-limit handle of a 3D preview area')
    icon(2009, zupper_icon(green, red), 'Z-upper-limit handle of a 3D preview area under the pointer')

    for ident, fill in ((27010, WHITE), (27016, (255, 255, 0))):
        mark = resize_mark(fill)
        bitmap(ident, mark)
    bitmap(27011, mask_of(resize_mark(WHITE)))
    grey, hover = (64, 64, 64), (0, 0, 255)
    bitmap(27012, edge_decoration(grey, True))
    bitmap(27018, edge_decoration(hover, True))
    bitmap(27013, mask_of(edge_decoration(grey, True)))
    bitmap(27015, edge_decoration(grey, False))
    bitmap(27019, edge_decoration(hover, False))
    bitmap(27014, mask_of(edge_decoration(grey, False)))

    # Button images: the rectangle dialog (Sel, unused, Shift, Zoom, Fit, Z upper)
    # and the 3D dialogs (unused, Rotate, Move, Zoom, Fit).
    bitmap(332, strip([arrow_pointer, None, four_way, magnifier, fit, zupper_button]))
    bitmap(331, strip([None, rotate, four_way, magnifier, fit]))
    bitmap(233, axis_picture('X', True))
    bitmap(234, axis_picture('Y', False))

    # The 3D dialogs (rotary 27005, planar 27007) share the family-QRN
    # dialogs' drawings: strips of the view buttons (T, F) and of the
    # next-surface button, and the pictures beside the fields (30 pixels for
    # the templates' 20-unit squares, 18 for the offset's 12-unit one).
    import make_qrn_images as qrn
    bitmap(27042, qrn.strip([qrn.top_view, qrn.front_view]))
    bitmap(27043, qrn.strip([qrn.top_view, qrn.front_view]))
    bitmap(132, qrn.strip([qrn.next_surface]))
    bitmap(2007, qrn.across_picture(False))
    bitmap(133, qrn.turn_picture())
    bitmap(27044, qrn.height_picture())
    bitmap(2004, qrn.across_picture(False))
    bitmap(2005, depth_picture())
    bitmap(2006, small_offset_picture())
    bitmap(27045, qrn.height_picture())
    bitmap(137, qrn.angle_picture())

    cursor(133, cursor_image(lambda c: (four_way(c), None)[1]), (9, 9), 'moving the view')
    cursor(203, cursor_image(turning), (9, 9), 'turning the 3D view')
    cursor(204, cursor_image(lambda c: (four_way(c), None)[1]), (9, 9), 'moving the 3D view')
    cursor(205, cursor_image(magnifier), (7, 7), 'zooming the view')
    cursor(27008, cursor_image(lambda c: (c.disc(8, 8, 4, red), c.ring(8, 8, 7, 1.5, BLACK),
                                          c.line(8, 0, 8, 16, BLACK), c.line(0, 8, 16, 8, BLACK))),
           (8, 8), 'sending the head to an identify handle')


if __name__ == '__main__':
    main()
