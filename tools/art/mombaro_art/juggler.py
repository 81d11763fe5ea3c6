"""The juggler on his barrel at the four positions.

Each position is drawn as one figure in window coordinates, made of layers:
the barrel, each leg up or down, the body (head, torso, shorts, the arm that
does not catch and the upper part of the catching arm) and the catching
forearm up or down. A segment's picture is the figure cut out by the
segment's rectangle, drawn with the barrel, the body and the segment's own
layer. Segments that paint their whole rectangle therefore carry the body and
barrel pixels beneath them, and any pose put together from the segments joins
the way the whole figure does (see pose_mismatch()).
"""

from .catalogue import BY_NAME
from .raster import circle, clip_x, ellipse, rect, stroke
from . import sprite
from .sprite import blank, canvas, pixel_rect

# Centre line of the torso, top of the head and the catching side (-1 left).
POSITIONS = {
    1: dict(cx=97.5, head=156, side=-1),
    2: dict(cx=151.5, head=156, side=+1),
    3: dict(cx=205.5, head=157, side=-1),
    4: dict(cx=258.5, head=155, side=+1),
}

PARTS = ["", "_BrS", "_BrG", "_GsxS", "_GsxG", "_GdxS", "_GdxG"]
# Back to front: the sleeves of the body cover the ends of the forearms.
LAYER_ORDER = ["barrel", "_GsxG", "_GsxS", "_GdxG", "_GdxS", "_BrG", "_BrS", "body"]


def segment_name(pos, part):
    return ("Im_Botte%d" % pos) if part == "barrel" else ("Im_Gogo%d%s" % (pos, "" if part == "body" else part))


def _r(name):
    e = BY_NAME[name]
    return e.x, e.y, e.w, e.h


class Figure:
    def __init__(self, pos):
        p = POSITIONS[pos]
        self.pos = pos
        self.cx, self.ht, self.s = p["cx"], p["head"], p["side"]
        g = "Im_Gogo%d" % pos
        bx, by, bw, bh = _r(g)
        self.body_rect = (bx, by, bw, bh)
        sx, sy, sw, sh = _r(g + "_BrS")
        self.y_arm = sy + sh + 1.5          # the arm's centre line at the shoulder
        self.y_sh = self.y_arm - 1.5        # top of the shoulders
        # The catching elbow sits on the edge of the body's picture, so the
        # forearm, up or down, starts where the body ends.
        self.ex = bx + 0.5 if self.s < 0 else bx + bw - 0.5
        self.oex = 2 * self.cx - self.ex    # elbow of the other arm
        lx, _, lw, _ = _r(g + "_GsxS")
        rx, _, _, _ = _r(g + "_GdxS")
        self.xl, self.xr = lx + lw, rx     # the shorts reach the raised legs' pictures
        gx, _, gw, _ = _r(g + "_GsxG")
        dx, _, _, _ = _r(g + "_GdxG")
        self.hip_l, self.hip_r = gx + gw - 2.0, dx + 2.0
        self.barrel = _r("Im_Botte%d" % pos)
        self.brs_top = sy

    # --- layers ---------------------------------------------------------------

    def draw_barrel(self, c):
        bx, by, bw, bh = self.barrel
        n = 16
        left, right = [], []
        for k in range(n + 1):
            t = k / n
            y = by + 1.0 + t * (bh - 1.6)
            off = 0.4 + 2.4 * (2 * t - 1) ** 2
            left.append((bx + off, y))
            right.append((bx + bw - off, y))
        c.fill(left + list(reversed(right)), "BARREL")
        mid = bx + bw / 2.0
        c.fill(stroke(ellipse(mid, by + 3.4, bw / 2.0 - 3.2, 1.7, 28) + [(mid + bw / 2.0 - 3.2, by + 3.4)], 0.9,
                      caps=False), "BLACK")
        for frac in (0.36, 0.72):
            y = by + int(bh * frac)
            c.fill(rect(bx, y, bx + bw, y + 1), "BLACK")
        for k in (-1, 1):
            pts = []
            for j in range(9):
                t = j / 8.0
                y = by + 5.2 + t * (bh - 6.5)
                pts.append((mid + k * bw * 0.2 * (1.0 + 0.15 * (1 - (2 * t - 1) ** 2)), y))
            c.fill(stroke(pts, 0.9, caps=False), "BLACK")

    def draw_body(self, c):
        cx, ht, s = self.cx, self.ht, self.s
        # shorts
        c.fill([(cx - 5.5, 185.0), (cx + 5.5, 185.0), (self.xr, 187.0), (self.xr, 192.0),
                (self.xl, 192.0), (self.xl, 187.0)], "BLUE")
        # striped shirt
        top, bot = self.y_sh + 0.5, 186.0

        def half(y):
            return 6.5 - (y - top) / (bot - top) * 1.2

        c.fill([(cx - half(top), top), (cx + half(top), top), (cx + half(bot), bot), (cx - half(bot), bot)], "WHITE")
        y = top + 1.5
        while y < bot:
            y1 = min(y + 2.0, bot)
            c.fill([(cx - half(y), y), (cx + half(y), y), (cx + half(y1), y1), (cx - half(y1), y1)], "RED")
            y += 4.0
        # sleeves out to both elbows
        # (the catching sleeve ends square on the edge of the body's picture)
        edge = self.ex + self.s * 0.5
        c.fill(stroke([(cx + s * 5.0, self.y_arm), (edge, self.y_arm)], 3.0, caps=False), "RED")
        c.fill(stroke([(cx - s * 5.0, self.y_arm), (self.oex, self.y_arm)], 3.0), "RED")
        # the other arm held out for balance
        hx = cx - s * 22.0
        c.fill(stroke([(self.oex, self.y_arm), (hx, 180.5)], 2.4), "SKIN")
        c.fill(circle(hx, 180.5, 2.0), "WHITE")
        # neck and head
        c.fill(rect(cx - 1.5, ht + 11, cx + 1.5, self.y_sh + 1), "SKIN")
        self.draw_head(c)
        # A shadow under the chin. It is also the corner pixel of the raised
        # arm's picture at positions 2 and 4, which has to stay dark.
        c.fill(pixel_rect(int(cx), self.y_sh - 1), "BLACK")

    def draw_head(self, c):
        cx, ht = self.cx, self.ht
        c.fill(circle(cx, ht + 6.5, 6.5), "HAIR")
        c.fill(ellipse(cx, ht + 7.5, 5.5, 5.5), "SKIN")
        x0 = int(cx)
        for dx in (-2, 2):
            c.fill(pixel_rect(x0 + dx, ht + 5), "BLACK")
            c.fill(pixel_rect(x0 + dx, ht + 6), "BLACK")
        for dx in (-1, 0, 1):
            c.fill(pixel_rect(x0 + dx, ht + 8), "RED")
        c.fill(pixel_rect(x0, ht + 7), "RED")
        for dx in (-1, 0, 1):
            c.fill(pixel_rect(x0 + dx, ht + 11), "DRED")
        for dx in (-2, 2):
            c.fill(pixel_rect(x0 + dx, ht + 10), "DRED")

    def draw_arm_down(self, c):
        hx = self.ex + self.s * 9.0
        arm = stroke([(self.ex, self.y_arm), (hx, 180.5)], 2.4)
        if self.s < 0:
            # The body's picture is painted over the lowered arm on this
            # side, so the arm stops at its edge (its rounded elbow would
            # show in the figure and never on the screen).
            arm = clip_x(arm, self.body_rect[0], keep_left=True)
        c.fill(arm, "SKIN")
        c.fill(circle(hx, 180.5, 2.0), "WHITE")

    def draw_arm_up(self, c):
        hx, hy = self.ex - self.s * 1.0, self.brs_top + 3.5
        c.fill(stroke([(self.ex, self.y_arm - 2.5), (self.ex - self.s * 0.5, self.y_arm - 12.0), (hx, hy + 1.0)],
                      2.4), "SKIN")
        c.fill(circle(hx, hy, 2.0), "WHITE")

    def _leg_down(self, c, hip, k):
        c.fill(stroke([(hip, 190.0), (hip + k * 1.0, 196.0), (hip + k * 1.5, 199.5)], 3.0), "BLUE")
        c.fill(ellipse(hip + k * 3.5, 201.5, 3.4, 1.6), "RED")

    def _leg_up(self, c, edge, k):
        # starts square on the edge of its picture, where the shorts end
        c.fill(stroke([(edge, 188.5), (edge + k * 5.5, 187.5), (edge + k * 8.5, 193.0)], 3.0, caps=False), "BLUE")
        c.fill(ellipse(edge + k * 11.0, 194.6, 3.0, 1.6), "RED")

    def draw(self, c, layer):
        if layer == "barrel":
            self.draw_barrel(c)
        elif layer == "body":
            self.draw_body(c)
        elif layer == "_BrS":
            self.draw_arm_up(c)
        elif layer == "_BrG":
            self.draw_arm_down(c)
        elif layer == "_GsxG":
            self._leg_down(c, self.hip_l, -1)
        elif layer == "_GdxG":
            self._leg_down(c, self.hip_r, +1)
        elif layer == "_GsxS":
            self._leg_up(c, self.xl, -1)
        elif layer == "_GdxS":
            self._leg_up(c, self.xr, +1)
        else:
            raise KeyError(layer)

    def render(self, layers, x, y, w, h):
        c = canvas(w, h, x, y)
        for layer in LAYER_ORDER:
            if layer in layers:
                self.draw(c, layer)
        return c.reduce()


def pieces(pos):
    """The eight segment pictures of one position."""
    f = Figure(pos)
    kk = sprite.k()
    # Each is drawn on the area of the whole figure and then cut out, so a
    # segment's pixels are those of the figure: the rasteriser does not
    # always fill a shape's pixels alike on canvases placed differently.
    x0, y0, w, h = _union([segment_name(pos, p) for p in ["barrel", "body"] + PARTS[1:]])
    out = {}
    for part in ["barrel", "body", "_BrS", "_BrG", "_GsxS", "_GsxG", "_GdxS", "_GdxG"]:
        name = segment_name(pos, part)
        e = BY_NAME[name]
        whole = f.render({"barrel", "body", part}, x0, y0, w, h)
        out[name] = whole.crop(((e.x - x0) * kk, (e.y - y0) * kk, (e.x - x0 + e.w) * kk, (e.y - y0 + e.h) * kk))
    return out


def pictures():
    out = {}
    for pos in POSITIONS:
        out.update(pieces(pos))
    return out


# --- checking the joins -----------------------------------------------------------

def _union(names):
    es = [BY_NAME[n] for n in names]
    x0 = min(e.x for e in es)
    y0 = min(e.y for e in es)
    x1 = max(e.x + e.w for e in es)
    y1 = max(e.y + e.h for e in es)
    return x0, y0, x1 - x0, y1 - y0


def poses():
    for arm in ("_BrS", "_BrG"):
        for left in ("_GsxS", "_GsxG"):
            for right in ("_GdxS", "_GdxG"):
                yield (arm, left, right)


def compose(pics, names, x0, y0, w, h):
    """Paint the named pictures by the window's rules into a black area
    (window coordinates; pictures and result at the current scale)."""
    kk = sprite.k()
    out = blank(w, h)
    for name in sorted(names, key=lambda n: BY_NAME[n].order):
        e = BY_NAME[name]
        im = pics[name]
        for j in range(im.height):
            for i in range(im.width):
                v = im.getpixel((i, j))
                if e.transparent and v == 0:
                    continue
                x, y = (e.x - x0) * kk + i, (e.y - y0) * kk + j
                if 0 <= x < out.width and 0 <= y < out.height:
                    out.putpixel((x, y), v)
    return out


def pose_mismatch(pics, pos):
    """For each of the eight poses, how many pixels of the segments put
    together differ from the whole figure drawn at once."""
    f = Figure(pos)
    names = [segment_name(pos, p) for p in ["barrel", "body"] + PARTS[1:]]
    x0, y0, w, h = _union(names)
    result = {}
    for pose in poses():
        shown = [segment_name(pos, "barrel"), segment_name(pos, "body")] + [segment_name(pos, p) for p in pose]
        got = compose(pics, shown, x0, y0, w, h)
        want = f.render({"barrel", "body"} | set(pose), x0, y0, w, h)
        diff = sum(1 for a, b in zip(got.getdata(), want.getdata()) if a != b)
        result[pose] = diff
    return result
