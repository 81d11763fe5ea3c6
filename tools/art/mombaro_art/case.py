"""The full-colour pictures: the open case, the cover, the console buttons,
the window icons, the splash picture and the About picture."""

import math
import os

from PIL import Image, ImageDraw

from . import catalogue, juggler, objects
from .palette import LCD
from .raster import RGBCanvas, Transform, arc, circle, ellipse, rect, stroke

FONT_DIR = "/usr/share/fonts/truetype/liberation2"
SS = 4

BACKDROP = (22, 22, 26)        # outside the rounded corners of the case
PLASTIC_TOP = (228, 227, 220)
PLASTIC_BOTTOM = (196, 195, 188)
PLASTIC_EDGE = (120, 120, 116)
FACEPLATE = (36, 42, 66)
FACEPLATE_LINE = (226, 178, 72)
BEZEL = (18, 20, 28)
NAVY = (36, 44, 78)
WELL = (150, 150, 146)
RED = (196, 36, 38)
RED_DARK = (128, 20, 24)
RED_LIT = (246, 92, 84)
KEY_PRESSED = (70, 72, 80)
KEY_RAISED = (156, 160, 172)
HOLE = (26, 26, 30)


def font(size, bold=True):
    """A Liberation Sans face, size in window pixels (the canvas loads it at
    its own resolution)."""
    name = "LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf"
    return (os.path.join(FONT_DIR, name), size)


def supersampling(k):
    """Samples per output pixel and direction at scale k: 4 at 1x; the finer
    pixels of 2x and 3x need fewer each (and keep the canvases small)."""
    return SS if k == 1 else 3


def rounded(x0, y0, x1, y1, r, n=10):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, 270), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        pts += arc(cx, cy, r, r, a0, a0 + 90, n)
    return pts


def shade(c, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in c)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


class Painter:
    """Draws the LCD artwork's shapes (named colours, window coordinates)
    onto a full-colour canvas through a transform."""

    def __init__(self, canvas, tf):
        self.canvas, self.tf = canvas, tf

    def fill(self, polys, colour, tf=None):
        t = self.tf if tf is None else tf.then(self.tf)
        self.canvas.fill(polys, LCD.rgb[LCD[colour]], t)


# --- the case ------------------------------------------------------------------

def _plastic(c):
    c.fill(rect(0, 0, 383, 580), BACKDROP)
    c.fill(rounded(1, 1, 382, 579, 24), PLASTIC_EDGE)
    c.gradient_fill(rounded(2.5, 2.5, 380.5, 577.5, 23), PLASTIC_TOP, PLASTIC_BOTTOM)


def _screen_area(c):
    c.fill(rounded(18, 34, 365, 332, 16), shade(FACEPLATE, 0.7))
    c.fill(rounded(20, 36, 363, 330, 14), FACEPLATE)
    c.fill(stroke(rounded(26, 42, 357, 324, 10) + [rounded(26, 42, 357, 324, 10)[0]], 1.2, caps=False),
           FACEPLATE_LINE)
    c.text(191.5, 59, "COLOR  LCD  GAME", font(9), FACEPLATE_LINE)
    # bezel around the liquid-crystal window
    c.fill(rounded(39, 71, 346, 282, 7), (70, 76, 96))
    c.fill(rounded(41, 73, 344, 280, 6), BEZEL)
    c.fill(rect(46, 78, 339, 275), (44, 48, 60))
    c.fill(rect(48, 80, 337, 273), (0, 0, 0))
    # the name under the window
    c.text(191.5, 304, "MOMBARO", font(22), (250, 214, 90))
    for x in (110, 273):
        c.fill(circle(x, 304, 3.2), (250, 214, 90))


def _round_key(c, cx, cy, r, colour, lit=False):
    c.fill(circle(cx, cy + 1.5, r + 5.5), shade(PLASTIC_BOTTOM, 0.78))
    c.fill(circle(cx, cy, r + 5.0), WELL)
    c.fill(circle(cx, cy, r + 2.0), shade(WELL, 0.55))
    c.fill(circle(cx, cy, r), shade(colour, 0.7))
    c.fill(circle(cx - 0.6, cy - 0.8, r - 1.4), colour)
    glint = mix(colour, (255, 255, 255), 0.55 if lit else 0.35)
    c.fill(stroke(arc(cx, cy, r - 6, r - 6, 200, 250, 10), 2.4), glint)


def _small_key(c, x, y, w, h, raised):
    c.fill(rounded(x - 2, y - 2, x + w + 2, y + h + 2, 3), (20, 22, 34))
    if raised:
        c.fill(rounded(x, y, x + w, y + h, 2), shade(KEY_RAISED, 0.75))
        c.fill(rounded(x, y, x + w, y + h - 1.5, 2), KEY_RAISED)
        c.fill(rect(x + 2, y + 1, x + w - 2, y + 2.2), mix(KEY_RAISED, (255, 255, 255), 0.5))
    else:
        c.fill(rounded(x, y, x + w, y + h, 2), shade(KEY_PRESSED, 0.7))
        c.fill(rounded(x, y + 1.5, x + w, y + h, 2), KEY_PRESSED)


def _controls(c, raised=False, lit_left=False, lit_right=False):
    # the two arrow keys
    _round_key(c, 90.5, 416.5, 22.5, RED)
    _round_key(c, 294.0, 417.0, 22.0, RED)
    if lit_left:
        _round_key_lit(c, 90.0, 417.5, 23.0)
    if lit_right:
        _round_key_lit(c, 294.0, 417.0, 22.0)
    for x, label in ((90.5, "LEFT"), (294.0, "RIGHT")):
        c.text(x, 458, label, font(11), NAVY)
        c.fill(stroke([(x - 6, 468), (x + 6, 468)], 1.2), NAVY)
    # a speaker grille between them
    for row in range(4):
        for k in range(6 - row % 2):
            x = 162 + k * 12 + (row % 2) * 6
            c.fill(circle(x, 396 + row * 11, 2.6), shade(PLASTIC_BOTTOM, 0.45))
    # the panel of the small keys
    c.fill(rounded(196, 476, 330, 572, 10), shade(NAVY, 0.8))
    c.fill(rounded(197, 477, 329, 571, 9), NAVY)
    for (x, y, w, h), label in (((213, 500, 19, 12), "GAME A"), ((252, 501, 20, 11), "GAME B"),
                                ((290, 501, 21, 11), "TIME")):
        c.text(x + w / 2.0, 489, label, font(7), (236, 236, 230))
        _small_key(c, x, y, w, h, raised)
    for (x, y, w, h), label in (((236, 542, 12, 9), "ACL"), ((276, 542, 12, 9), "ALARM")):
        c.fill(ellipse(x + w / 2.0, y + h / 2.0 + 0.6, w / 2.0 + 1.6, h / 2.0 + 1.6), (14, 16, 26))
        c.fill(ellipse(x + w / 2.0, y + h / 2.0, w / 2.0 + 1.0, h / 2.0 + 1.0), (90, 96, 120))
        c.fill(ellipse(x + w / 2.0, y + h / 2.0, w / 2.0 - 0.5, h / 2.0 - 0.5), HOLE)
        c.text(x + w / 2.0, 562, label, font(7), (236, 236, 230))
    # the lower left: a line of print, and under it, clear of the middle
    # pineapple's crown, the pineapple emblem
    c.text(104, 483, "JUGGLE THE", font(8), NAVY)
    c.text(104, 494, "PINEAPPLES!", font(8), NAVY)
    for k, x in enumerate((78, 104, 130)):
        _emblem_pineapple(c, x, 538 - (8 if k == 1 else 0), 1.15)


def _round_key_lit(c, cx, cy, r):
    c.fill(circle(cx, cy, r), shade(RED_LIT, 0.8))
    c.fill(circle(cx - 0.6, cy - 0.8, r - 1.4), RED_LIT)
    c.fill(stroke(arc(cx, cy, r - 6, r - 6, 200, 250, 10), 2.4), mix(RED_LIT, (255, 255, 255), 0.6))


def _clip_to_ellipse(p0, p1, cx, cy, a, b):
    """The part of segment p0-p1 inside the ellipse, or None."""
    (x0, y0), (x1, y1) = p0, p1
    u0, v0 = (x0 - cx) / a, (y0 - cy) / b
    du, dv = (x1 - x0) / a, (y1 - y0) / b
    qa, qb, qc = du * du + dv * dv, 2 * (u0 * du + v0 * dv), u0 * u0 + v0 * v0 - 1
    disc = qb * qb - 4 * qa * qc
    if qa == 0 or disc <= 0:
        return None
    r = disc ** 0.5
    t0, t1 = max(0.0, (-qb - r) / (2 * qa)), min(1.0, (-qb + r) / (2 * qa))
    if t0 >= t1:
        return None
    return [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) for t in (t0, t1)]


def _emblem_pineapple(c, x, y, k):
    green = (60, 150, 64)
    c.fill([(x - 2.5 * k, y - 7 * k), (x, y - 18 * k), (x + 2.5 * k, y - 7 * k)], green)
    c.fill([(x - 1 * k, y - 8 * k), (x - 8 * k, y - 15 * k), (x - 4 * k, y - 6 * k)], green)
    c.fill([(x + 1 * k, y - 8 * k), (x + 8 * k, y - 15 * k), (x + 4 * k, y - 6 * k)], green)
    a, b = 7 * k, 9 * k
    c.fill(ellipse(x, y, a, b), (232, 176, 48))
    for i in range(-4, 5):
        for sign in (-1, 1):
            seg = _clip_to_ellipse((x + i * 3.4 * k - sign * 9 * k, y - 11 * k), (x + i * 3.4 * k + sign * 9 * k, y + 11 * k),
                                   x, y, a - 0.6 * k, b - 0.6 * k)
            if seg:
                c.fill(stroke(seg, 0.7 * k), (176, 112, 30))
    c.fill(stroke(ellipse(x, y, a, b) + [ellipse(x, y, a, b)[0]], 1.0 * k, caps=False), (150, 92, 24))


def case_canvas(raised=False, lit_left=False, lit_right=False, k=1):
    c = RGBCanvas(383, 580, supersampling(k), k=k)
    _plastic(c)
    _screen_area(c)
    # a seam where the cover closes
    c.fill(rect(12, 340.5, 371, 341.5), shade(PLASTIC_BOTTOM, 0.8))
    _controls(c, raised, lit_left, lit_right)
    im = c.reduce()
    # the liquid-crystal window is exactly black, as the segments' own backgrounds
    x, y, w, h = catalogue.SCREEN
    ImageDraw.Draw(im).rectangle([x * k, y * k, (x + w) * k - 1, (y + h) * k - 1], fill=(0, 0, 0))
    return im


def base(k=1):
    return case_canvas(k=k)


def crop(im, name, k=1):
    e = catalogue.BY_NAME[name]
    return im.crop((e.x * k, e.y * k, (e.x + e.w) * k, (e.y + e.h) * k))


def console_buttons(k=1):
    raised = case_canvas(raised=True, k=k)
    lit = case_canvas(lit_left=True, lit_right=True, k=k)
    return {
        "Puls_GameA": crop(raised, "Puls_GameA", k),
        "Puls_GameB": crop(raised, "Puls_GameB", k),
        "Puls_Time": crop(raised, "Puls_Time", k),
        "Puls_Sx": crop(lit, "Puls_Sx", k),
        "Puls_Dx": crop(lit, "Puls_Dx", k),
    }


# --- illustrations -----------------------------------------------------------

def _pineapple_rgb(c, tf):
    p = Painter(c, tf)
    p.fill(objects._CROWN, "GREEN")
    p.fill(objects._CROWN[0], "DGREEN", Transform.scaling(0.55).then(Transform.translate(0, -0.05)))
    p.fill(objects._BODY, "YELLOW")
    for i in range(-3, 4):
        for j in range(-3, 5):
            x, y = i * 0.13 + (j % 2) * 0.065, 0.2 + j * 0.09
            if ((x / 0.24) ** 2 + ((y - 0.2) / 0.28) ** 2) < 1:
                p.fill(circle(x, y, 0.028, 8), "OCHRE")


def circus_scene(c, x0, y0, w, h, title=True):
    """The juggler on his barrel juggling pineapples, with Pelzo, under a
    striped big top; drawn into the box (x0, y0, w, h) of canvas c."""
    c.gradient_fill(rect(x0, y0, x0 + w, y0 + h), (24, 30, 80), (92, 40, 110))
    # stripes of the tent roof
    n = 9
    for k in range(n):
        col = (214, 52, 56) if k % 2 == 0 else (240, 230, 214)
        xa, xb = x0 + w * k / n, x0 + w * (k + 1) / n
        c.fill([(x0 + w / 2.0, y0 - h * 0.05), (xa, y0 + h * 0.22 + (k % 2) * 0.0), (xb, y0 + h * 0.22)], col)
    for k in range(n):
        xa = x0 + w * (k + 0.5) / n
        c.fill(circle(xa, y0 + h * 0.22, w / n / 2.0), (214, 52, 56) if k % 2 == 0 else (240, 230, 214))
    # spotlight and floor
    c.fill([(x0 + w * 0.42, y0 + h * 0.22), (x0 + w * 0.58, y0 + h * 0.22), (x0 + w * 0.78, y0 + h),
            (x0 + w * 0.22, y0 + h)], (70, 60, 130))
    c.fill(ellipse(x0 + w * 0.5, y0 + h * 0.97, w * 0.42, h * 0.08), (120, 84, 150))
    # the juggler (position 2's figure, arm up) scaled into the middle
    f = juggler.Figure(2)
    k = h / 118.0
    fx, fy = 151.5, 183.0
    tf = Transform.translate(-fx, -fy).then(Transform.scaling(k)).then(
        Transform.translate(x0 + w * 0.5, y0 + h * 0.64))
    painter = Painter(c, tf)
    for layer in juggler.LAYER_ORDER:
        if layer in ("barrel", "body", "_BrS", "_GsxG", "_GdxS"):
            f.draw(painter, layer)
    # pineapples in the air
    for (px, py, ang, size) in ((0.28, 0.42, 40, 0.20), (0.5, 0.24, 100, 0.19), (0.72, 0.40, 160, 0.20)):
        t = Transform.rotation(ang).then(Transform.scaling(h * size)).then(
            Transform.translate(x0 + w * px, y0 + h * py))
        _pineapple_rgb(c, t)
    # Pelzo cheering on the right, a flame on the left
    pz = Transform.translate(-13, -18).then(Transform.scaling(k * 1.05)).then(
        Transform.translate(x0 + w * 0.86, y0 + h * 0.80))
    _pelzo_rgb(c, pz)
    fl = Transform.scaling(k * 13, k * 13).then(Transform.translate(x0 + w * 0.13, y0 + h * 0.80))
    p = Painter(c, fl)
    p.fill(objects._flame_outline(*objects._VARIANT[4]), "ORANGE")
    p.fill(objects._flame_outline(0.4, 0.7, 0.5), "YELLOW",
           Transform.scaling(0.56, 0.55).then(Transform.translate(0.0, 0.12)))
    for ex in (-0.17, 0.17):
        p.fill(ellipse(ex, 0.06, 0.05, 0.09), "BLACK")
    if title:
        fnt = font(h * 0.13)
        c.text(x0 + w / 2.0 + 1.5, y0 + h * 0.09 + 1.5, "MOMBARO", fnt, (40, 16, 40))
        c.text(x0 + w / 2.0, y0 + h * 0.09, "MOMBARO", fnt, (252, 220, 80))


def _pelzo_rgb(c, tf):
    p = Painter(c, tf)
    cx = 13.0
    p.fill(stroke([(10.5, 23.0), (7.0, 28.5)], 3.0), "BROWN")
    p.fill(stroke([(16.0, 23.0), (19.5, 28.5)], 3.0), "BROWN")
    p.fill(ellipse(5.5, 29.6, 2.6, 1.4), "LBROWN")
    p.fill(ellipse(21.0, 29.6, 2.6, 1.4), "LBROWN")
    p.fill(ellipse(cx, 19.5, 5.6, 5.8), "BROWN")
    p.fill(ellipse(cx, 20.5, 3.3, 4.0), "LBROWN")
    p.fill(stroke([(8.5, 16.0), (4.0, 9.0), (3.5, 3.5)], 2.4), "BROWN")
    p.fill(stroke([(17.5, 16.0), (22.0, 9.0), (22.5, 3.5)], 2.4), "BROWN")
    p.fill(circle(3.5, 2.4, 1.7), "LBROWN")
    p.fill(circle(22.5, 2.4, 1.7), "LBROWN")
    for dx in (-6.8, 6.8):
        p.fill(circle(cx + dx, 4.3, 3.0), "BROWN")
        p.fill(circle(cx + dx, 4.3, 1.5), "LBROWN")
    p.fill(circle(cx, 8.5, 6.3), "BROWN")
    p.fill(ellipse(cx, 10.1, 4.6, 4.0), "LBROWN")
    for dx in (-2.0, 2.0):
        p.fill(ellipse(cx + dx, 8.0, 0.6, 0.9), "BLACK")
    p.fill(ellipse(cx, 10.0, 0.9, 0.6), "BROWN")
    p.fill(ellipse(cx, 12.2, 1.4, 0.9), "DRED")


def cover(k=1):
    c = RGBCanvas(383, 342, supersampling(k), k=k)
    c.fill(rect(0, 0, 383, 342), BACKDROP)
    # the lid: rounded on top, square where it meets the case below
    outline = rounded(1, 1, 382, 380, 24)
    c.fill(outline, PLASTIC_EDGE)
    c.gradient_fill(rounded(2.5, 2.5, 380.5, 378, 23), mix(PLASTIC_TOP, (255, 255, 255), 0.25), PLASTIC_TOP)
    # its front edge casts a shadow on the case
    c.fill(rect(2, 334, 381, 342), shade(PLASTIC_BOTTOM, 0.62))
    c.fill(rect(2.5, 331, 380.5, 335), shade(PLASTIC_TOP, 0.85))
    c.fill(rect(0, 334, 2, 342), BACKDROP)
    c.fill(rect(381, 334, 383, 342), BACKDROP)
    # the printed picture
    c.fill(rounded(26, 24, 357, 266, 12), shade(FACEPLATE, 0.8))
    c.fill(rounded(28, 26, 355, 264, 11), FACEPLATE_LINE)
    circus_scene(c, 32, 30, 319, 230)
    # the OPEN tab
    c.fill(rounded(150, 281, 233, 323, 9), shade(RED_DARK, 0.8))
    c.fill(rounded(151, 279, 232, 320, 9), RED)
    c.fill(rounded(154, 281, 229, 300, 7), mix(RED, (255, 255, 255), 0.12))
    c.text(191.5, 300, "OPEN", font(16), (255, 255, 255))
    for x in (158.5, 224.5):
        c.fill([(x - 3.5, 304), (x + 3.5, 304), (x, 297)], (255, 226, 120))
    c.text(74, 300, "COLOR LCD", font(9), NAVY)
    c.text(309, 300, "WITH CLOCK", font(9), NAVY)
    return c.reduce()


# --- icons, splash and About pictures -----------------------------------------------

def _icon_shapes():
    """The juggler's face on a 32 x 32 grid, back to front: ('ellipse', cx,
    cy, rx, ry, colour), ('polygon', points, colour) and ('arc', cx, cy, rx,
    ry, from, to, width, colour) with angles in degrees clockwise from +x and
    the stroke inside the ellipse. Colours are RGB."""
    rgb = lambda n: LCD.rgb[LCD[n]]
    dark = (20, 20, 24)
    shapes = [
        ("ellipse", 16, 16, 15.5, 15.5, (40, 24, 16)),
        ("ellipse", 16, 16, 14.5, 14.5, rgb("HAIR")),
        ("ellipse", 16, 18, 12.0, 12.0, rgb("SKIN")),
    ]
    # hair fringe, inside the hair's circle
    for points in ([(6, 6), (11, 5), (9, 10)], [(9, 5), (16, 5), (14, 10)], [(14, 5), (21, 5), (19, 10)],
                   [(19, 5), (25.5, 6), (24, 10)]):
        shapes.append(("polygon", points, rgb("HAIR")))
    shapes += [
        ("ellipse", 11, 15, 1.8, 2.6, dark),
        ("ellipse", 21, 15, 1.8, 2.6, dark),
        ("ellipse", 16, 20, 3.2, 3.0, rgb("RED")),
        ("ellipse", 15, 19, 1.0, 0.9, (255, 200, 190)),
        ("arc", 16, 22, 6, 5, 30, 150, 1.6, rgb("DRED")),
    ]
    return shapes


# The face drawn pixel by pixel for 16 x 16, where a reduction of the large
# drawing would blur the eyes, nose and mouth into the skin: one colour per
# pixel, no partial transparency.
ICON16 = (
    "......oooo......",
    "....oohhhhoo....",
    "...ohhhhhhhho...",
    "..ohhhhhhhhhho..",
    ".ohhhshsshshhho.",
    ".ohssssssssssho.",
    "ohhssessssesshho",
    "ohsssessssesssho",
    "ohsssessssesssho",
    "ohssssnwnnssssho",
    ".ohsssnnnnsssho.",
    ".ohssssssssssho.",
    "..ohsmssssmsho..",
    "...ohsmmmmsho...",
    "....ohssssho....",
    "......oooo......",
)


def _icon_colours():
    rgb = lambda n: LCD.rgb[LCD[n]]
    return {"o": (40, 24, 16), "h": rgb("HAIR"), "s": rgb("SKIN"), "e": (20, 20, 24), "n": rgb("RED"),
            "w": (255, 200, 190), "m": rgb("DRED")}


def _grid_icon(rows):
    colours = _icon_colours()
    im = Image.new("RGBA", (len(rows[0]), len(rows)), (0, 0, 0, 0))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                im.putpixel((x, y), colours[ch] + (255,))
    return im


def _covers(shape, x, y):
    """Whether the point (x, y) of the 32 x 32 grid lies in the shape."""
    kind = shape[0]
    if kind == "ellipse":
        _, cx, cy, rx, ry, _ = shape
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
    if kind == "polygon":
        pts, inside = shape[1], False
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside
    _, cx, cy, rx, ry, a0, a1, width, _ = shape
    outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
    inner = ((x - cx) / (rx - width)) ** 2 + ((y - cy) / (ry - width)) ** 2
    angle = math.degrees(math.atan2((y - cy) / ry, (x - cx) / rx)) % 360
    return outer <= 1 < inner and a0 <= angle <= a1


def _sampled_icon(size):
    """The face at a size whose pixels are big enough for its parts: each
    pixel takes the colour of the last shape under its centre, so the edges
    are whole pixels and only the drawing's own colours appear."""
    shapes = _icon_shapes()
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    k = 32.0 / size
    for py in range(size):
        for px in range(size):
            x, y = (px + 0.5) * k, (py + 0.5) * k
            for shape in reversed(shapes):
                if _covers(shape, x, y):
                    im.putpixel((px, py), tuple(shape[-1]) + (255,))
                    break
    return im


def window_icon16(k=1):
    """The 16-pixel face at scale k: designed pixel by pixel, so at 2x and 3x
    each of its pixels becomes a block, like the LCD's lettering."""
    im = _grid_icon(ICON16)
    return im if k == 1 else im.resize((16 * k, 16 * k), Image.NEAREST)


def icon(size):
    """The juggler's face on a transparent background, size x size: drawn
    pixel by pixel at 16 and 32, reduced from a large drawing above."""
    if size == 16:
        return window_icon16()
    if size == 32:
        return _sampled_icon(32)
    s = 8
    big = Image.new("RGBA", (size * s, size * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    k = size * s / 32.0
    for shape in _icon_shapes():
        kind, col = shape[0], tuple(shape[-1]) + (255,)
        if kind == "ellipse":
            _, cx, cy, rx, ry, _ = shape
            d.ellipse([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], fill=col)
        elif kind == "polygon":
            d.polygon([(x * k, y * k) for x, y in shape[1]], fill=col)
        else:
            _, cx, cy, rx, ry, a0, a1, width, _ = shape
            d.arc([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], a0, a1, fill=col,
                  width=int(max(1, width * k)))
    return big.resize((size, size), Image.LANCZOS)


def icon_svg():
    """The same face as a scalable SVG document (text)."""

    def num(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    def colour(c):
        return "#%02x%02x%02x" % tuple(c)

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
           '  <title>Mombaro Simulator</title>']
    for shape in _icon_shapes():
        kind = shape[0]
        if kind == "ellipse":
            _, cx, cy, rx, ry, col = shape
            out.append('  <ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
                       % (num(cx), num(cy), num(rx), num(ry), colour(col)))
        elif kind == "polygon":
            pts = " ".join("%s,%s" % (num(x), num(y)) for x, y in shape[1])
            out.append('  <polygon points="%s" fill="%s"/>' % (pts, colour(shape[2])))
        else:
            _, cx, cy, rx, ry, a0, a1, width, col = shape
            # the raster arc lies inside its ellipse: stroke along the middle of it
            rx, ry = rx - width / 2.0, ry - width / 2.0
            p0 = (cx + rx * math.cos(math.radians(a0)), cy + ry * math.sin(math.radians(a0)))
            p1 = (cx + rx * math.cos(math.radians(a1)), cy + ry * math.sin(math.radians(a1)))
            large = 1 if (a1 - a0) % 360 > 180 else 0
            out.append('  <path d="M %s %s A %s %s 0 %d 1 %s %s" fill="none" stroke="%s" stroke-width="%s"/>'
                       % (num(p0[0]), num(p0[1]), num(rx), num(ry), large, num(p1[0]), num(p1[1]),
                          colour(col), num(width)))
    out.append('</svg>')
    return "\n".join(out) + "\n"


ICON_SIZES = (16, 32, 48, 64, 128, 256)


def piccina(pics, k=1):
    """The console twice: closed, and open with every segment lit. pics are
    the window's pictures at scale k."""
    from . import preview
    w, h = 198, 130
    c = RGBCanvas(w, h, supersampling(k), k=k)
    c.gradient_fill(rect(0, 0, w, h), (30, 36, 70), (10, 12, 24))
    for n in range(18):
        c.fill(circle(10 + (n * 37) % 190, 8 + (n * 23) % 118, 0.7 + (n % 3) * 0.3), (120, 130, 190))
    im = c.reduce()
    for pic, x in ((preview.closed_console(pics, k), 20), (preview.full_console(pics, k), 100)):
        small = pic.resize((78 * k, 118 * k), Image.LANCZOS)
        im.paste(Image.new("RGB", small.size, (4, 4, 8)), ((x + 3) * k, 9 * k))
        im.paste(small, (x * k, 6 * k))
    return im


def foto(k=1):
    c = RGBCanvas(252, 200, supersampling(k), k=k)
    circus_scene(c, 0, 0, 252, 200)
    return c.reduce()


FOTO_CAPTION = "Mombaro the juggler and his pineapples"


def pictures(k=1):
    """The case, the cover and the console buttons at scale k."""
    out = {"Im_Base": base(k), "Im_BaseTop": cover(k)}
    out.update(console_buttons(k))
    return out

