"""Small helpers shared by the segment drawings."""

from PIL import Image

from .palette import LCD
from .raster import IndexCanvas, rect


def canvas(w, h, x0=0, y0=0, ss=8):
    return IndexCanvas(LCD, x0, y0, w, h, ss)


def blank(w, h):
    im = Image.new("P", (w, h), 0)
    im.putpalette([v for c in LCD.rgb for v in c])
    return im


def put(im, x, y, colour):
    if 0 <= x < im.width and 0 <= y < im.height:
        im.putpixel((x, y), LCD[colour])


def get(im, x, y):
    if 0 <= x < im.width and 0 <= y < im.height:
        return LCD.names[im.getpixel((x, y))]
    return "BLACK"


def glyphs(im, x, y, rows, colour):
    """Paint a bitmap given as strings of '#' and '.' with its top left at (x, y)."""
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == "#":
                put(im, x + i, y + j, colour)


def mirror(im):
    return im.transpose(Image.FLIP_LEFT_RIGHT)


def pixel_rect(x, y):
    return rect(x, y, x + 1, y + 1)


def texture(im, body, dot, x_phase=0, y_phase=0):
    """Dots of colour dot on a diamond lattice inside the interior of the
    areas of colour body (pixels whose four neighbours are body too)."""
    marks = []
    for y in range(im.height):
        for x in range(im.width):
            if get(im, x, y) != body:
                continue
            if any(get(im, x + dx, y + dy) != body for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                continue
            u, v = x + x_phase, y + y_phase
            if (u + v) % 4 == 0 and (u - v) % 4 == 0:
                marks.append((x, y))
    for x, y in marks:
        put(im, x, y, dot)
