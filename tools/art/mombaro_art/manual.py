"""The pictures of the manual (assets/manual/) and the screenshot for the
software centres (assets/screenshot.png), put together from the window's
own pictures by its painting rules."""

import os

from PIL import Image

from . import case, catalogue, preview
from .raster import RGBCanvas, circle, stroke

PAPER = (250, 248, 242)
INK = (34, 38, 56)
LEADER = (196, 36, 38)
MARGIN = 170  # room for the labels on each side of the console

# (label, side, label's y, the path of its line to the part it names, in
# window coordinates; the line ends with a dot on the part)
CALLOUTS = [
    ("Screen", "left", 250, [(60, 250)]),
    ("LEFT button", "left", 404, [(80, 410)]),
    ("(left arrow key)", "left", 420, []),
    ("GAME A button", "left", 496, [(222, 506)]),
    ("ACL hole (reset)", "left", 556, [(242, 546)]),
    ("RIGHT button", "right", 404, [(304, 410)]),
    ("(right arrow key)", "right", 420, []),
    ("TIME button", "right", 496, [(300, 506)]),
    ("GAME B button", "right", 526, [(262, 526), (262, 508)]),
    ("ALARM (not working)", "right", 556, [(282, 546)]),
]


def buttons_picture(console, k=1):
    """The console (drawn at scale k) between two margins of labels with
    lines to the parts they name."""
    w, h = 383 + 2 * MARGIN, 580
    c = RGBCanvas(w, h, 4 if k == 1 else 2, k=k)
    c.fill([(0, 0), (w, 0), (w, h), (0, h)], PAPER)
    c.paste(console, MARGIN, 0)
    fnt = case.font(12.5)
    for label, side, y, target in CALLOUTS:
        if side == "left":
            tx = MARGIN - 14
            c.text(tx, y, label, fnt, INK, anchor="rm")
            start = (MARGIN - 10, y)
        else:
            tx = MARGIN + 383 + 14
            c.text(tx, y, label, fnt, INK, anchor="lm")
            start = (MARGIN + 383 + 10, y)
        if not target:
            continue
        path = [start] + [(MARGIN + x, y) for x, y in target]
        end = path[-1]
        c.fill(stroke(path, 1.4), LEADER)
        c.fill(circle(end[0], end[1], 3.0), LEADER)
        c.fill(circle(end[0], end[1], 1.4), PAPER)
    return c.reduce()


def screen_crop(console, k):
    x, y, w, h = catalogue.SCREEN
    return console.crop((x * k, y * k, (x + w) * k, (y + h) * k))


# How strongly an unlit segment shows with the option "faint unlit segments"
# (kFaintOpacity in src/app/screen_painter.h).
FAINT_OPACITY = 0.14


def faint_console(pics, k):
    """The game in play with faint unlit segments, as the program paints it:
    every segment of the screen in painting order, lit ones as ever, unlit
    ones from their own picture with black left out at FAINT_OPACITY, an
    empty digit place as a faint 8."""
    lit = preview.PLAY | set(preview.SCENERY)
    places = {catalogue.BY_NAME["Im_NumPos%d" % n].order: n for n in range(1, 5)}
    out = preview.compose(pics, {"Im_Base"} | set(preview.BUTTONS), k=k)
    for e in catalogue.ELEMENTS:
        if e.order in places:
            digit = preview.PLAY_SCORE.get(places[e.order])
            im, shown = pics["Im_Num%d" % (8 if digit is None else digit)], digit is not None
        elif e.kind in ("two", "sixteen") and not e.name.startswith("Im_Num"):
            im, shown = pics[e.name], e.name in lit
        else:
            continue
        rgb = im.convert("RGB")
        if shown:
            key = rgb.getpixel((0, im.height - 1)) if e.transparent else None
            mask = Image.new("L", im.size, 255) if key is None else None
            if key is not None:
                mask = Image.new("L", im.size, 0)
                mask.putdata([0 if p == key else 255 for p in rgb.getdata()])
        else:
            level = round(255 * FAINT_OPACITY)
            mask = Image.new("L", im.size, 0)
            mask.putdata([0 if p == (0, 0, 0) else level for p in rgb.getdata()])
        out.paste(rgb, (e.x * k, e.y * k), mask)
    return out


def pictures(pics1, pics2):
    """The manual's pictures by file name; pics1 and pics2 are the window's
    pictures at 1x and 2x. The console views come also at twice the size
    (name@2x.png) for screens with a scale factor of 2; the two screen
    views are the screen drawn at 2x."""
    out = {}
    for k, pics, suffix in ((1, pics1, ""), (2, pics2, "@2x")):
        play = preview.play_console(pics, k)
        out["closed%s.png" % suffix] = preview.closed_console(pics, k)
        out["open%s.png" % suffix] = preview.full_console(pics, k)
        out["play%s.png" % suffix] = play
        out["buttons%s.png" % suffix] = buttons_picture(play, k)
    out["lit-screen.png"] = screen_crop(preview.full_console(pics2, 2), 2)
    out["clock.png"] = screen_crop(preview.clock_console(pics2, 2), 2)
    out["faint-screen.png"] = screen_crop(faint_console(pics2, 2), 2)
    return out


def screenshot(pics2):
    """The console in play at 2x, as the software centres show it."""
    return preview.play_console(pics2, 2)


def write(pics1, pics2, out):
    folder = os.path.join(out, "manual")
    os.makedirs(folder, exist_ok=True)
    written = []
    for name, im in pictures(pics1, pics2).items():
        path = os.path.join(folder, name)
        # A palette of 256 colours, undithered: the case's shading loses
        # nothing a reader sees, and the pictures shrink to a third (the web
        # page keeps the manual for offline reading at its first visit).
        im.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                                   dither=Image.Dither.NONE).save(path, optimize=True)
        written.append(path)
    path = os.path.join(out, "screenshot.png")
    screenshot(pics2).save(path, optimize=True)
    written.append(path)
    return written


def write_icons(out):
    folder = os.path.join(out, "icons")
    os.makedirs(folder, exist_ok=True)
    written = []
    for n in case.ICON_SIZES:
        path = os.path.join(folder, "mombaro-%d.png" % n)
        case.icon(n).save(path, optimize=True)
        written.append(path)
    path = os.path.join(folder, "mombaro.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(case.icon_svg())
    written.append(path)
    return written


