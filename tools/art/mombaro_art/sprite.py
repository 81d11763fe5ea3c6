"""Small helpers shared by the segment drawings.

The segment drawings are made at one scale at a time: scale() sets it for a
block of drawing. Canvases and blank pictures then come out k times the size
in each direction, while every drawing keeps working in window pixels: a
shape is drawn at the finer resolution, and a pixel set by put() (lettering,
the digits, the little marks drawn pixel by pixel) becomes a k x k block.
"""

import contextlib

from PIL import Image

from .palette import LCD
from .raster import IndexCanvas, rect

_SCALE = [1]


@contextlib.contextmanager
def scale(k):
    """Draw the segment pictures of the block at scale k."""
    _SCALE.append(k)
    try:
        yield k
    finally:
        _SCALE.pop()


def k():
    return _SCALE[-1]


def canvas(w, h, x0=0, y0=0, ss=8):
    # Finer output pixels need fewer samples each; 1x keeps its 8 x 8.
    kk = k()
    return IndexCanvas(LCD, x0, y0, w, h, ss if kk == 1 else 4, kk)


def blank(w, h):
    kk = k()
    im = Image.new("P", (w * kk, h * kk), 0)
    im.putpalette([v for c in LCD.rgb for v in c])
    return im


def put(im, x, y, colour):
    """Set the window pixel (x, y) of a picture drawn at the current scale."""
    kk = k()
    if 0 <= x * kk < im.width and 0 <= y * kk < im.height:
        v = LCD[colour]
        for j in range(kk):
            for i in range(kk):
                im.putpixel((x * kk + i, y * kk + j), v)


def get(im, x, y):
    """The colour at the top left of window pixel (x, y)."""
    kk = k()
    if 0 <= x * kk < im.width and 0 <= y * kk < im.height:
        return LCD.names[im.getpixel((x * kk, y * kk))]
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


def recolour(im, old, new):
    """Every output pixel of colour old becomes new."""
    o, n = LCD[old], LCD[new]
    px = im.load()
    for y in range(im.height):
        for x in range(im.width):
            if px[x, y] == o:
                px[x, y] = n


def stripes(im, colour, other, y0, y1):
    """Diagonal stripes, two window pixels wide: in the rows [y0, y1) of the
    window, every other stripe of the pixels of colour becomes other."""
    kk = k()
    c, o = LCD[colour], LCD[other]
    px = im.load()
    for y in range(y0 * kk, min(y1 * kk, im.height)):
        for x in range(im.width):
            if px[x, y] == c and (x + y) % (4 * kk) < 2 * kk:
                px[x, y] = o


def texture(im, body, dot, x_phase=0, y_phase=0):
    """Dots of colour dot on a diamond lattice inside the interior of the
    areas of colour body: a window pixel gets a dot when it and the output
    pixels bordering it on its four sides are all body. A dot is one window
    pixel (k x k output pixels)."""
    kk = k()
    b = LCD[body]
    px = im.load()
    W, H = im.width, im.height

    def is_body(x, y):
        return 0 <= x < W and 0 <= y < H and px[x, y] == b

    marks = []
    for y in range(H // kk):
        for x in range(W // kk):
            u, v = x + x_phase, y + y_phase
            if not ((u + v) % 4 == 0 and (u - v) % 4 == 0):
                continue
            X, Y = x * kk, y * kk
            inside = all(is_body(X + i, Y + j) for j in range(kk) for i in range(kk))
            edges = all(is_body(X - 1, Y + j) and is_body(X + kk, Y + j) for j in range(kk)) and \
                all(is_body(X + i, Y - 1) and is_body(X + i, Y + kk) for i in range(kk))
            if inside and edges:
                marks.append((x, y))
    for x, y in marks:
        put(im, x, y, dot)
