"""The fixed scenery: ladders, girders and posts, the bell, the burning cans
and Pelzo."""

from .raster import bezier, circle, ellipse, rect, stroke
from .sprite import blank, canvas, mirror, put, recolour, stripes


def ladder():
    im = blank(8, 16)
    for y in range(16):
        put(im, 1, y, "BLUE")
        put(im, 6, y, "BLUE")
    for y in (1, 5, 9, 13):
        for x in range(2, 6):
            put(im, x, y, "BLUE")
    return im


def girder(w, h):
    """A truss: two chords two pixels thick and a zigzag between them. The
    bottom-left corner stays dark."""
    im = blank(w, h)
    inner = h - 4  # rows between the chords
    period = 2 * inner
    for x in range(w):
        for y in (0, 1):
            if 0 < x < w - 1 or y == 0:
                put(im, x, y, "PINK")
        for y in (h - 2, h - 1):
            if 0 < x < w - 1:
                put(im, x, y, "PINK")
    for x in range(w):
        for j in range(inner):
            k = x % period
            if k == j or k == period - 1 - j:
                put(im, x, 2 + j, "PINK")
    for y in range(2, h - 2):
        put(im, 0, y, "PINK")
        put(im, w - 1, y, "PINK")
    return im


def short_post():
    im = blank(7, 8)
    for y in range(8):
        put(im, 1, y, "PINK")
        put(im, 5, y, "PINK")
    for j in range(3):
        put(im, 2 + j, 2 + j, "PINK")
        put(im, 4 - j, 2 + j, "PINK")
    for x in range(0, 7):
        put(im, x, 0, "PINK")
    return im


def lattice_post():
    im = blank(9, 17)
    for x in range(9):
        put(im, x, 0, "PINK")
    for y in range(17):
        put(im, 1, y, "PINK")
        put(im, 7, y, "PINK")
    for y in range(1, 16):
        for c in range(2, 7):
            if (y - (c - 2)) % 8 == 0 or (y - (10 - c)) % 8 == 0:
                put(im, c, y, "PINK")
    for x in range(1, 8):
        put(im, x, 16, "PINK")
    return im


def bell_bar():
    im = blank(23, 4)
    for x in range(1, 22):
        put(im, x, 1, "PINK")
        put(im, x, 2, "PINK")
    for y in range(4):
        put(im, 1, y, "PINK")
        put(im, 21, y, "PINK")
    put(im, 11, 3, "PINK")
    return im


# The bell hangs from the bar's middle (x 310 on the screen); its two halves
# are separate segments with a dark seam between them.
BELL_CX = 310.0


def _bell(c):
    cx = BELL_CX
    # the mouth ends on row 118: the bottom row of the right half stays dark
    half = [(0.0, 109.0), (2.6, 109.2), (4.4, 109.9), (5.5, 111.0), (6.1, 112.6), (6.4, 114.4),
            (7.2, 116.0), (9.2, 117.0), (11.6, 117.6), (12.0, 118.0), (12.0, 119.0)]
    right = [(cx + x, y) for x, y in half]
    left = [(cx - x, y) for x, y in reversed(half)]
    c.fill(right + left, "RED")
    c.fill(rect(cx - 12.0, 118.0, cx + 12.0, 119.0), "DRED")
    c.fill(stroke([(cx - 4.6, 111.0), (cx - 5.6, 113.0), (cx - 6.2, 115.6), (cx - 8.6, 117.3)], 1.2), "DRED")


def bell_left():
    c = canvas(12, 20, 297, 109)
    _bell(c)
    # ringing marks under the left side of the mouth
    c.fill(stroke([(301.5, 121.5), (299.5, 126.5)], 1.1), "WHITE")
    c.fill(stroke([(305.5, 122.0), (304.8, 127.0)], 1.1), "WHITE")
    im = c.reduce()
    put(im, 309 - 297 - 3, 111 - 109, "WHITE")  # a glint on the crown
    return im


def bell_right():
    c = canvas(10, 11, 312, 109)
    _bell(c)
    im = c.reduce()
    recolour(im, "DRED", "RED")  # one colour only: the shade becomes red
    return im


def can(h):
    """A burning oil can on a striped stand, 15 wide; h is 28 or 29."""
    c = canvas(15, h)
    # flames out of the open top
    outer = [(2.0, 9.5), (1.8, 6.0), (3.2, 2.2), (4.2, 5.2), (6.0, 0.2), (7.8, 4.5),
             (9.6, 1.0), (10.8, 5.0), (12.8, 2.6), (13.0, 6.5), (13.0, 9.5)]
    c.fill(outer, "ORANGE")
    inner = [(4.0, 9.5), (4.4, 7.0), (6.0, 4.0), (7.4, 6.8), (9.4, 4.6), (10.8, 7.4), (11.0, 9.5)]
    c.fill(inner, "YELLOW")
    # the drum
    c.fill(rect(2, 9, 13, 19), "GREY")
    c.fill(rect(1, 9, 14, 10), "WHITE")
    c.fill(rect(2, 12, 13, 13), "BLACK")
    c.fill(rect(2, 15, 13, 16), "BLACK")
    c.fill(rect(4, 13, 11, 15), "RED")
    # the stand: a plate on splayed legs, striped
    c.fill(rect(1, 19, 14, 21), "WHITE")
    top = 21
    c.fill([(3, top), (5.5, top), (3.5, h), (1.2, h)], "WHITE")
    c.fill([(9.5, top), (12, top), (13.8, h), (11.5, h)], "WHITE")
    c.fill(rect(4, top + 2, 11, top + 4), "WHITE")
    im = c.reduce()
    stripes(im, "WHITE", "RED", 19, h)
    return im


def platform():
    return girder(26, 11)


# --- Pelzo ---------------------------------------------------------------------

def _pelzo_head(c, cx, cy):
    c.fill(circle(cx - 6.8, cy - 4.2, 3.0), "BROWN")
    c.fill(circle(cx + 6.8, cy - 4.2, 3.0), "BROWN")
    c.fill(circle(cx - 6.8, cy - 4.2, 1.5), "LBROWN")
    c.fill(circle(cx + 6.8, cy - 4.2, 1.5), "LBROWN")
    c.fill(circle(cx, cy, 6.3), "BROWN")
    c.fill(ellipse(cx, cy + 1.6, 4.6, 4.0), "LBROWN")


def _pelzo_face(im, cx, cy, open_mouth):
    ex = int(cx)
    ey = int(cy)
    for x in (ex - 2, ex + 2):
        put(im, x, ey - 1, "BLACK")
        put(im, x, ey, "BLACK")
    put(im, ex, ey + 1, "BROWN")
    if open_mouth:
        put(im, ex - 1, ey + 3, "DRED")
        put(im, ex, ey + 3, "DRED")
        put(im, ex + 1, ey + 3, "DRED")
        put(im, ex, ey + 4, "DRED")
    else:
        put(im, ex - 1, ey + 3, "DRED")
        put(im, ex + 1, ey + 3, "DRED")
        put(im, ex, ey + 3, "DRED")


def pelzo_standing():
    c = canvas(26, 32)
    cx = 14.5
    # tail
    c.fill(stroke(bezier((18.5, 26.0), (24.5, 28.5), (25.0, 19.0), (22.0, 19.5)), 1.6), "BROWN")
    # legs and feet
    c.fill(stroke([(11.5, 25.0), (11.0, 29.5)], 3.0), "BROWN")
    c.fill(stroke([(17.5, 25.0), (18.0, 29.5)], 3.0), "BROWN")
    c.fill(ellipse(10.0, 30.6, 2.6, 1.4), "LBROWN")
    c.fill(ellipse(19.0, 30.6, 2.6, 1.4), "LBROWN")
    # body and belly
    c.fill(ellipse(cx, 21.0, 6.0, 6.5), "BROWN")
    c.fill(ellipse(cx, 22.0, 3.6, 4.6), "LBROWN")
    # arms: one at the side, one waving
    c.fill(stroke([(9.5, 17.5), (6.5, 21.0), (5.5, 24.5)], 2.4), "BROWN")
    c.fill(circle(5.5, 25.0, 1.6), "LBROWN")
    c.fill(stroke([(19.5, 17.5), (22.5, 15.5), (23.5, 12.0)], 2.4), "BROWN")
    c.fill(circle(23.5, 11.2, 1.6), "LBROWN")
    _pelzo_head(c, cx, 8.6)
    # bow tie
    c.fill([(cx - 3.0, 14.2), (cx, 15.4), (cx - 3.0, 16.6)], "RED")
    c.fill([(cx + 3.0, 14.2), (cx, 15.4), (cx + 3.0, 16.6)], "RED")
    im = c.reduce()
    _pelzo_face(im, cx, 8.6, False)
    return im


def pelzo_jumping():
    c = canvas(26, 36)
    cx = 13.0
    # motion streaks under the feet
    for x, y0, y1 in ((8.5, 30.0, 35.5), (13.5, 29.0, 34.0), (18.5, 30.0, 35.5)):
        c.fill(rect(x - 0.5, y0, x + 0.5, y1), "WHITE")
    # legs spread
    c.fill(stroke([(10.5, 23.0), (7.0, 26.5)], 3.0), "BROWN")
    c.fill(stroke([(16.0, 23.0), (19.5, 26.5)], 3.0), "BROWN")
    c.fill(ellipse(5.5, 27.6, 2.6, 1.4), "LBROWN")
    c.fill(ellipse(21.0, 27.6, 2.6, 1.4), "LBROWN")
    # tail
    c.fill(stroke(bezier((17.0, 23.0), (23.0, 25.0), (24.5, 18.0)), 1.6), "BROWN")
    # body
    c.fill(ellipse(cx, 19.5, 5.6, 5.8), "BROWN")
    c.fill(ellipse(cx, 20.5, 3.3, 4.0), "LBROWN")
    # both arms up
    c.fill(stroke([(8.5, 16.0), (4.0, 9.0), (3.5, 3.5)], 2.4), "BROWN")
    c.fill(stroke([(17.5, 16.0), (22.0, 9.0), (22.5, 3.5)], 2.4), "BROWN")
    c.fill(circle(3.5, 2.4, 1.7), "LBROWN")
    c.fill(circle(22.5, 2.4, 1.7), "LBROWN")
    _pelzo_head(c, cx, 8.5)
    im = c.reduce()
    _pelzo_face(im, cx, 8.5, True)
    return im


def pictures():
    return {
        "Im_Scaletta1": ladder(),
        "Im_Scaletta2": ladder(),
        "Im_Sbarra1": girder(35, 8),
        "Im_Sbarra2": girder(25, 9),
        "Im_Sbarra3": girder(25, 9),
        "Im_Sbarra4": girder(35, 8),
        "Im_Sbarra5": bell_bar(),
        "Im_Sbarra6": short_post(),
        "Im_Sbarra7": lattice_post(),
        "Im_Sbarra8": lattice_post(),
        "Im_Sbarra9": short_post(),
        "Im_Sbarra10": platform(),
        "Im_Bell1": bell_left(),
        "Im_Bell2": bell_right(),
        "Im_Tanica1": can(28),
        "Im_Tanica2": mirror(can(29)),
        "Im_Pelzo1": pelzo_standing(),
        "Im_Pelzo2": pelzo_jumping(),
    }
