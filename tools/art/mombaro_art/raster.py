"""Vector shapes and the two canvases they are filled on.

Every shape is a list of polygons in continuous pixel coordinates: pixel (i, j)
covers [i, i+1) x [j, j+1), so its centre is (i + 0.5, j + 0.5). Shapes are
drawn supersampled and then reduced:

* IndexCanvas keeps palette indices and reduces each block to its most common
  index, so the result uses only the colours drawn (what the 2- and 16-colour
  segment pictures need) while curves still come out smooth.
* RGBCanvas blends, for the full-colour pictures of the case and the cover.

Both canvases take a scale: at scale k a picture of w x h window pixels comes
out k*w x k*h, drawn from the same shapes at that resolution (for screens
that show the window at two or three times its size). Coordinates stay
window pixels whatever the scale.
"""

import functools

import math

from PIL import Image, ImageDraw, ImageFont


# --- geometry ---------------------------------------------------------------

class Transform:
    """x' = a*x + b*y + c, y' = d*x + e*y + f."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=0.0, e=1.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __call__(self, pts):
        a, b, c, d, e, f = self.m
        return [(a * x + b * y + c, d * x + e * y + f) for x, y in pts]

    def then(self, other):
        """This transform followed by other."""
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = other.m
        return Transform(A * a + B * d, A * b + B * e, A * c + B * f + C,
                         D * a + E * d, D * b + E * e, D * c + E * f + F)

    @property
    def scale(self):
        a, b, _, d, e, _ = self.m
        return math.sqrt(abs(a * e - b * d))

    @staticmethod
    def translate(dx, dy):
        return Transform(c=dx, f=dy)

    @staticmethod
    def scaling(sx, sy=None):
        return Transform(a=sx, e=sx if sy is None else sy)

    @staticmethod
    def rotation(degrees):
        """Clockwise on screen (y grows downwards)."""
        r = math.radians(degrees)
        return Transform(math.cos(r), -math.sin(r), 0, math.sin(r), math.cos(r), 0)


IDENTITY = Transform()


def ellipse(cx, cy, rx, ry, n=None):
    if n is None:
        n = max(16, int(8 * (rx + ry)))
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n))
            for k in range(n)]


def circle(cx, cy, r, n=None):
    return ellipse(cx, cy, r, r, n)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points along an elliptical arc, angles in degrees clockwise from +x."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


def stroke(points, width, caps=True):
    """A polyline of the given width as polygons: one quad per segment and
    round joints (and caps)."""
    polys = []
    h = width / 2.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        if ln == 0:
            continue
        nx, ny = -dy / ln * h, dx / ln * h
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    joints = points if caps else points[1:-1]
    for x, y in joints:
        polys.append(circle(x, y, h, 16))
    return polys


def bezier(p0, p1, p2, p3=None, n=16):
    """Quadratic (3 points) or cubic (4 points) Bezier curve as a polyline."""
    out = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        if p3 is None:
            out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                        u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
        else:
            out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def clip_x(polys, x, keep_left):
    """The parts of the polygons left of the line X = x (keep_left) or right
    of it (Sutherland-Hodgman against one half-plane)."""
    inside = (lambda p: p[0] <= x) if keep_left else (lambda p: p[0] >= x)
    out = []
    for poly in polys:
        res = []
        for i, cur in enumerate(poly):
            prev = poly[i - 1]
            if inside(cur) != inside(prev):
                t = (x - prev[0]) / (cur[0] - prev[0])
                res.append((x, prev[1] + t * (cur[1] - prev[1])))
            if inside(cur):
                res.append(cur)
        if len(res) >= 3:
            out.append(res)
    return out


def bounds(polys):
    xs = [x for p in polys for x, _ in p]
    ys = [y for p in polys for _, y in p]
    return min(xs), min(ys), max(xs), max(ys)


# --- canvases -----------------------------------------------------------------

class Palette:
    """Named colours; index 0 is always black."""

    def __init__(self, colours):
        self.names = ["BLACK"] + [n for n, _ in colours]
        self.rgb = [(0, 0, 0)] + [c for _, c in colours]
        self.index = {n: i for i, n in enumerate(self.names)}
        assert len(self.rgb) < 256

    def __getitem__(self, name):
        return self.index[name]


class _Canvas:
    """Polygons in window coordinates drawn at ss x ss supersampling of each
    output pixel, k output pixels to a window pixel; the subclass says what a
    colour is painted as."""

    def _map(self, poly):
        s = self.ss * self.k
        return [((x - self.x0) * s, (y - self.y0) * s) for x, y in poly]

    def _paint(self, colour):
        raise NotImplementedError

    def fill(self, polys, colour, tf=IDENTITY):
        """Fill one polygon or a list of polygons with a colour."""
        if polys and isinstance(polys[0], tuple):
            polys = [polys]
        paint = self._paint(colour)
        for p in polys:
            pts = self._map(tf(p))
            if len(pts) >= 3:
                self.draw.polygon(pts, fill=paint)


class IndexCanvas(_Canvas):
    """A window-coordinate area [x0, x0+w) x [y0, y0+h) drawn with palette
    indices, colours given by name."""

    def __init__(self, palette, x0, y0, w, h, ss=8, k=1):
        self.palette = palette
        self.x0, self.y0, self.w, self.h, self.ss, self.k = x0, y0, w, h, ss, k
        self.img = Image.new("L", (w * k * ss, h * k * ss), 0)
        self.draw = ImageDraw.Draw(self.img)

    def _paint(self, colour):
        return self.palette[colour]

    def pixels(self, pts, colour):
        """Set whole pixels, given by their window coordinates."""
        for x, y in pts:
            self.fill(rect(x, y, x + 1, y + 1), colour)

    def reduce(self):
        """The picture (mode 'P' over the full palette, k*w x k*h): each pixel
        takes the index that covers most of its block; ties go to the colour
        drawn last in index order, black loses ties."""
        ow, oh = self.w * self.k, self.h * self.k
        counts = {}
        hist = self.img.histogram()
        present = [i for i, n in enumerate(hist) if n]
        for i in present:
            mask = self.img.point(lambda v, i=i: 255 if v == i else 0)
            counts[i] = list(mask.resize((ow, oh), Image.BOX).getdata())
        out = []
        for k in range(ow * oh):
            best, best_n = 0, -1
            for i in present:
                n = counts[i][k]
                if n > best_n or (n == best_n and i != 0):
                    best, best_n = i, n
            out.append(best)
        im = Image.new("P", (ow, oh))
        im.putpalette([v for c in self.palette.rgb for v in c])
        im.putdata(out)
        return im


class RGBCanvas(_Canvas):
    """A full-colour picture drawn supersampled and box-filtered."""

    def __init__(self, w, h, ss=4, background=(0, 0, 0), x0=0, y0=0, k=1):
        self.w, self.h, self.ss, self.x0, self.y0, self.k = w, h, ss, x0, y0, k
        self.img = Image.new("RGB", (w * k * ss, h * k * ss), background)
        self.draw = ImageDraw.Draw(self.img)

    def _paint(self, colour):
        return tuple(colour)

    def gradient_fill(self, poly, top, bottom, tf=IDENTITY):
        """Fill a polygon with a vertical gradient from colour top to bottom."""
        pts = self._map(tf(poly))
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).polygon(pts, fill=255)
        y0 = int(min(y for _, y in pts))
        y1 = int(max(y for _, y in pts)) + 1
        grad = Image.new("RGB", self.img.size, top)
        gd = ImageDraw.Draw(grad)
        for y in range(max(0, y0), min(self.img.size[1], y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            gd.line([(0, y), (self.img.size[0], y)],
                    fill=tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)))
        self.img.paste(grad, (0, 0), mask)

    def text(self, x, y, s, font, colour, anchor="mm"):
        """Text at (x, y) in window pixels; font is (file, size in window
        pixels), loaded at the canvas's resolution."""
        path, size = font
        s_all = self.ss * self.k
        self.draw.text(((x - self.x0) * s_all, (y - self.y0) * s_all), s,
                       font=_truetype(path, int(round(size * s_all))), fill=tuple(colour), anchor=anchor)

    def paste(self, im, x, y, mask=None):
        """Paste a picture drawn at this canvas's scale k, scaled up to the
        supersampling."""
        big = im.resize((im.width * self.ss, im.height * self.ss), Image.NEAREST)
        m = None if mask is None else mask.resize(big.size, Image.NEAREST)
        s_all = self.ss * self.k
        self.img.paste(big, (int(round((x - self.x0) * s_all)), int(round((y - self.y0) * s_all))), m)

    def reduce(self):
        return self.img.resize((self.w * self.k, self.h * self.k), Image.BOX)


@functools.lru_cache(maxsize=None)
def _truetype(path, size):
    return ImageFont.truetype(path, size)
