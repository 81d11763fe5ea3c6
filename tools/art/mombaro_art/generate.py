"""Writes every picture and sound of the program, checking each against the
catalogue on the way.

The window's pictures, the splash and About pictures and the window icons are
drawn at 1x into assets/, and again from the same shapes at 2x and 3x into
assets/2x/ and assets/3x/ (same names, two and three times the size) for
screens that show the window at twice or three times its size."""

import argparse
import os
import sys

from PIL import Image

from . import app_icons, case, catalogue, juggler, manual, marks, objects, preview, scenery, sound, sprite
from .palette import LCD

SCALES = (1, 2, 3)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "assets"))


def screen_pictures():
    pics = {}
    for module in (marks, scenery, objects, juggler):
        pics.update(module.pictures())
    return pics


def check_screen(pics, k=1):
    """Problems of the segment pictures drawn at scale k (inside sprite.scale(k))."""
    problems = []
    for e in catalogue.screen_elements():
        im = pics.get(e.name)
        if im is None:
            problems.append("%s: not drawn" % e.name)
            continue
        if im.size != (e.w * k, e.h * k):
            problems.append("%s at %dx: %dx%d, wants %dx%d" % (e.name, k, im.width, im.height, e.w * k, e.h * k))
        used = set(im.getdata())
        limit = 2 if e.kind == "two" else 16
        if len(used) > limit:
            problems.append("%s: %d colours, at most %d" % (e.name, len(used), limit))
        if im.getpixel((0, im.height - 1)) != 0:
            problems.append("%s at %dx: bottom-left pixel is not black" % (e.name, k))
    for pos in juggler.POSITIONS:
        for pose, diff in juggler.pose_mismatch(pics, pos).items():
            if diff:
                problems.append("juggler %d %s at %dx: %d pixels differ from the whole figure" % (pos, pose, k, diff))
    return problems


def scale_folder(out, k):
    return out if k == 1 else os.path.join(out, "%dx" % k)


def draw_scale(k):
    """The window's pictures at scale k: (segments, colour pictures, problems)."""
    with sprite.scale(k):
        pics = screen_pictures()
        problems = check_screen(pics, k)
    return pics, case.pictures(k), problems


def write_scale(k, pics, colour, folder):
    """Writes the pictures of one scale; gives how many."""
    os.makedirs(folder, exist_ok=True)
    for e in catalogue.screen_elements():
        save_indexed(pics[e.name], os.path.join(folder, e.name + ".png"))
    for name, im in colour.items():
        e = catalogue.BY_NAME[name]
        assert im.size == (e.w * k, e.h * k), name
        im.save(os.path.join(folder, name + ".png"), optimize=True)
    all_pics = dict(pics)
    all_pics.update(colour)
    # the window icons: icon32 at 2x is the 64-pixel drawing, and so on;
    # icon16 is drawn pixel by pixel and keeps its pixels as blocks
    case.window_icon16(k).save(os.path.join(folder, "icon16.png"), optimize=True)
    case.icon(32 * k).save(os.path.join(folder, "icon32.png"), optimize=True)
    case.piccina(all_pics, k).save(os.path.join(folder, "Im_Piccina.png"), optimize=True)
    case.foto(k).save(os.path.join(folder, "Im_Foto.png"), optimize=True)
    return len(pics) + len(colour) + 4


def save_indexed(im, path):
    """Save with a palette of just the colours used, black first."""
    used = sorted(set(im.getdata()))
    if 0 in used:
        used.remove(0)
    order = [0] + used
    remap = {old: new for new, old in enumerate(order)}
    out = Image.new("P", im.size)
    out.putpalette([v for i in order for v in LCD.rgb[i]])
    out.putdata([remap[v] for v in im.getdata()])
    out.save(path, optimize=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Draw the artwork and sounds of Mombaro Simulator.")
    ap.add_argument("--out", default=ASSETS, help="assets folder to write (default: the source tree's)")
    ap.add_argument("--preview", metavar="DIR", help="also write composite previews of the window to DIR")
    ap.add_argument("--no-sound", action="store_true", help="skip the WAV files")
    args = ap.parse_args(argv)

    drawn = {}
    for k in SCALES:
        pics, colour, problems = draw_scale(k)
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        folder = scale_folder(args.out, k)
        n = write_scale(k, pics, colour, folder)
        print("pictures at %dx: %d written to %s" % (k, n, folder))
        all_pics = dict(pics)
        all_pics.update(colour)
        drawn[k] = all_pics
    with open(os.path.join(args.out, "Im_Foto.txt"), "w", encoding="utf-8") as f:
        f.write(case.FOTO_CAPTION + "\n")
    all_pics = drawn[1]
    written = manual.write_icons(args.out) + manual.write(drawn[1], drawn[2], args.out)
    written += app_icons.write(args.out)
    print("icons, manual pictures and screenshot: %d written" % len(written))

    if not args.no_sound:
        written = sound.write_all(os.path.join(args.out, "SOUND"))
        print("sounds: %d written" % len(written))

    if args.preview:
        for path in preview.write(all_pics, args.preview, {k: drawn[k] for k in SCALES if k > 1}):
            print("preview:", path)
    return 0
