"""The pineapples and the flames, drawn to fit the cells of the screen."""

import math

from .raster import Transform, arc, bounds, circle, ellipse, rect, stroke
from .sprite import canvas, mirror, put, texture

# --- pineapple -------------------------------------------------------------

# An upright pineapple one unit long, y downwards, crown on top.
_CROWN = [
    [(-0.09, -0.06), (0.0, -0.52), (0.09, -0.06)],
    [(-0.03, -0.09), (-0.27, -0.40), (-0.17, -0.04)],
    [(0.03, -0.09), (0.27, -0.40), (0.17, -0.04)],
]
_BODY = ellipse(0.0, 0.20, 0.28, 0.32, 40)


def _fit(polys, w, h, angle, margin, x0=0.0, y0=0.0):
    """The transform that rotates polys by angle and scales them to the
    largest size that fits the box (x0, y0, w, h) less margin, centred."""
    rot = Transform.rotation(angle)
    bx0, by0, bx1, by1 = bounds([rot(p) for p in polys])
    s = min((w - 2 * margin) / (bx1 - bx0), (h - 2 * margin) / (by1 - by0))
    cx, cy = (bx0 + bx1) / 2 * s, (by0 + by1) / 2 * s
    return rot.then(Transform.scaling(s)).then(Transform.translate(x0 + w / 2 - cx, y0 + h / 2 - cy)), s


def _best_fit(polys, w, h, angle, spread, margin):
    best = None
    for a in range(angle - spread, angle + spread + 1, 2):
        tf, s = _fit(polys, w, h, a, margin)
        if best is None or s > best[1] + 1e-9:
            best = (tf, s)
    return best[0]


def _draw_pineapple(c, tf):
    c.fill(_CROWN, "GREEN", tf)
    c.fill(_CROWN[0], "DGREEN", Transform.scaling(0.55).then(Transform.translate(0, -0.05)).then(tf))
    c.fill(_BODY, "YELLOW", tf)


def _finish_pineapple(im):
    texture(im, "YELLOW", "OCHRE")
    return im


# Row 1 is the top of the throw; the pineapple turns as it comes down.
_ROW_ANGLE = {1: 90, 2: 70, 3: 60, 4: 45, 5: 25}


def pineapple_turning(w, h, row):
    c = canvas(w, h)
    tf = _best_fit(_CROWN + [_BODY], w, h, _ROW_ANGLE[row], 8, 0.6)
    _draw_pineapple(c, tf)
    return _finish_pineapple(c.reduce())


def pineapple_falling(w, h):
    """Upright, low, with two streaks above it."""
    c = canvas(w, h)
    top = 8.0
    tf, _ = _fit(_CROWN + [_BODY], w, h - top, 0, 0.6, 0.0, top)
    _draw_pineapple(c, tf)
    for x in (w * 0.28, w * 0.72):
        xs = math.floor(x) + 0.5
        c.fill(stroke([(xs, 0.5), (xs, top - 0.5)], 1.0, caps=False), "WHITE")
    return _finish_pineapple(c.reduce())


def pineapple_smashed(w, h):
    c = canvas(w, h)
    cx = w / 2.0
    base = h - 2.5
    # splashes thrown up and out
    for tip in ((2.0, base - 7.0), (cx - 4.0, base - 11.0), (cx + 5.5, base - 10.0), (w - 2.0, base - 6.5)):
        c.fill([(cx - 2.0, base - 1.0), tip, (cx + 2.0, base - 1.0)], "YELLOW")
    for x, y, r in ((3.0, base - 10.0, 1.3), (w - 4.0, base - 12.0, 1.2), (cx - 1.0, base - 14.0, 1.1)):
        c.fill(circle(x, y, r), "LYELLOW")
    # the flattened fruit
    c.fill(ellipse(cx, base - 0.8, w * 0.37, 2.6), "YELLOW")
    # the crown, knocked over
    tf, _ = _fit(_CROWN, 8.0, 6.0, 75, 0.0, cx - 1.0, base - 8.0)
    c.fill(_CROWN, "GREEN", tf)
    im = c.reduce()
    texture(im, "YELLOW", "OCHRE", 1, 0)
    return im


# --- flames ----------------------------------------------------------------

def _flame_outline(lt, ct, rt):
    """A flame one unit wide with three tongues; lt, ct, rt are how high the
    left, centre and right tongue reach."""
    bottom = arc(0.0, 0.12, 0.42, 0.42, 0, 180, 20)
    up = [(-0.44, -0.04), (-0.36, -0.26), (-0.42, -lt), (-0.17, -0.32), (0.02, -ct),
          (0.16, -0.34), (0.37, -rt), (0.41, -0.22), (0.43, 0.0)]
    return bottom + up


_VARIANT = {1: (0.50, 0.80, 0.56), 2: (0.55, 0.85, 0.58), 3: (0.62, 0.80, 0.50),
            4: (0.50, 0.88, 0.62), 5: (0.58, 0.82, 0.55), 6: (0.62, 0.90, 0.66)}


def _draw_flame(c, tf, variant):
    """An orange flame with a yellow core."""
    lt, ct, rt = _VARIANT[variant]
    c.fill(_flame_outline(lt, ct, rt), "ORANGE", tf)
    core = Transform.scaling(0.56, 0.55).then(Transform.translate(0.0, 0.12))
    c.fill(_flame_outline(lt * 0.8, ct * 0.8, rt * 0.8), "YELLOW", core.then(tf))


def _flame_face(im, tf, mouth=True):
    """Eyes and mouth at the flame's local face points, snapped to pixels."""
    (lx, ly), (rx, ry), (mx, my) = tf([(-0.17, 0.06), (0.17, 0.06), (0.0, 0.30)])
    for x, y in ((lx, ly), (rx, ry)):
        put(im, int(x), int(y), "BLACK")
        put(im, int(x), int(y) + 1, "BLACK")
    if mouth:
        put(im, int(mx), int(my), "DRED")
        put(im, int(mx) - 1, int(my), "DRED")


def _flame_polys(variant):
    return [_flame_outline(*_VARIANT[variant])]


def flame_face(w, h, row):
    c = canvas(w, h)
    tf, _ = _fit(_flame_polys(row), w, h, 0, 0.5)
    _draw_flame(c, tf, row)
    im = c.reduce()
    _flame_face(im, tf)
    return im


def flame_leaving(w, h):
    """The flame jumping out of the can, which lies to its right: the flame
    on the left, leaning back, with streaks behind it."""
    c = canvas(w, h)
    fw = 13.0
    tf, _ = _fit(_flame_polys(1), fw, h, 28, 0.5)
    _draw_flame(c, tf, 1)
    for y, x0, x1 in ((4.5, fw + 1.0, w - 1.0), (8.5, fw + 0.5, w - 3.0), (12.5, fw - 0.5, w - 5.0)):
        c.fill(stroke([(x0, y), (x1, y)], 1.0, caps=False), "WHITE")
    im = c.reduce()
    _flame_face(im, tf)
    return im


def flame_narrow(w, h):
    c = canvas(w, h)
    tf, _ = _fit(_flame_polys(6), w, h, 0, 0.5)
    # stretch it upwards about the base
    tall = Transform.scaling(0.62, 1.0)
    bx0, by0, bx1, by1 = bounds([tall.then(tf)(p) for p in _flame_polys(6)])
    sy = (h - 1.0) / (by1 - by0)
    tf2 = tall.then(tf).then(Transform.translate(0, -by1)).then(Transform.scaling(1.0, sy)).then(
        Transform.translate(w / 2.0 - (bx0 + bx1) / 2.0, h - 0.5))
    _draw_flame(c, tf2, 6)
    im = c.reduce()
    _flame_face(im, tf2, mouth=False)
    return im


def puff(w, h):
    """A white puff of smoke on the ground (two colours)."""
    c = canvas(w, h)
    lobes = [(3.8, 6.2, 2.8), (7.2, 4.4, 3.4), (w - 4.2, 5.6, 3.0), (w / 2.0, 7.0, 2.6)]
    for x, y, r in lobes:
        c.fill(circle(x, y, r), "WHITE")
    c.fill(rect(3.5, 6.0, w - 3.5, 9.0), "WHITE")
    # dark creases between the lobes
    c.fill(stroke(arc(7.2, 4.4, 3.4, 3.4, 100, 160, 6), 0.9, caps=False), "BLACK")
    c.fill(stroke(arc(w - 4.2, 5.6, 3.0, 3.0, 110, 170, 6), 0.9, caps=False), "BLACK")
    return c.reduce()


def pictures():
    out = {}
    cells = {
        "S": {1: (16, 10), 2: (16, 11), 3: (17, 11), 4: (15, 14), 5: (13, 16), 6: (15, 26), 7: (23, 18)},
        "C": {1: (16, 10), 2: (16, 11), 3: (17, 11), 4: (15, 14), 5: (13, 16), 6: (14, 25), 7: (23, 18)},
        "D": {1: (17, 10), 2: (16, 11), 3: (15, 13), 4: (15, 14), 5: (14, 16), 6: (14, 25), 7: (22, 19)},
    }
    for col, rows in cells.items():
        for row, (w, h) in rows.items():
            if row <= 5:
                im = pineapple_turning(w, h, row)
            elif row == 6:
                im = pineapple_falling(w, h)
            else:
                im = pineapple_smashed(w, h)
            out["Im_Anan%s%d" % (col, row)] = im
    out["Im_FiammaS1"] = flame_leaving(23, 17)
    out["Im_FiammaD1"] = mirror(flame_leaving(22, 18))
    for row, (w, h) in {2: (11, 13), 3: (12, 13), 4: (13, 13), 5: (12, 14)}.items():
        out["Im_FiammaS%d" % row] = flame_face(w, h, row)
        out["Im_FiammaD%d" % row] = mirror(flame_face(w, h, row))
    out["Im_FiammaS6"] = flame_narrow(10, 19)
    out["Im_FiammaD6"] = mirror(flame_narrow(10, 19))
    out["Im_FiammaS7"] = puff(15, 10)
    out["Im_FiammaD7"] = mirror(puff(16, 10))
    return out
