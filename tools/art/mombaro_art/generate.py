"""Writes every picture and sound of the program, checking each against the
catalogue on the way."""

import argparse
import os
import sys

from PIL import Image

from . import case, catalogue, juggler, marks, objects, preview, scenery, sound
from .palette import LCD

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "assets"))


def screen_pictures():
    pics = {}
    for module in (marks, scenery, objects, juggler):
        pics.update(module.pictures())
    return pics


def check_screen(pics):
    problems = []
    for e in catalogue.screen_elements():
        im = pics.get(e.name)
        if im is None:
            problems.append("%s: not drawn" % e.name)
            continue
        if im.size != (e.w, e.h):
            problems.append("%s: %dx%d, wants %dx%d" % (e.name, im.width, im.height, e.w, e.h))
        used = set(im.getdata())
        limit = 2 if e.kind == "two" else 16
        if len(used) > limit:
            problems.append("%s: %d colours, at most %d" % (e.name, len(used), limit))
        if im.getpixel((0, e.h - 1)) != 0:
            problems.append("%s: bottom-left pixel is not black" % e.name)
    for pos in juggler.POSITIONS:
        for pose, diff in juggler.pose_mismatch(pics, pos).items():
            if diff:
                problems.append("juggler %d %s: %d pixels differ from the whole figure" % (pos, pose, diff))
    return problems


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

    pics = screen_pictures()
    problems = check_screen(pics)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1

    colour = case.pictures()
    all_pics = dict(pics)
    all_pics.update(colour)

    os.makedirs(args.out, exist_ok=True)
    for e in catalogue.screen_elements():
        save_indexed(pics[e.name], os.path.join(args.out, e.name + ".png"))
    for name, im in colour.items():
        e = catalogue.BY_NAME[name]
        assert im.size == (e.w, e.h), name
        im.save(os.path.join(args.out, name + ".png"), optimize=True)
    case.icon(16).save(os.path.join(args.out, "icon16.png"), optimize=True)
    case.icon(32).save(os.path.join(args.out, "icon32.png"), optimize=True)
    case.piccina(all_pics).save(os.path.join(args.out, "Im_Piccina.png"), optimize=True)
    case.foto().save(os.path.join(args.out, "Im_Foto.png"), optimize=True)
    with open(os.path.join(args.out, "Im_Foto.txt"), "w", encoding="utf-8") as f:
        f.write(case.FOTO_CAPTION + "\n")
    print("pictures: %d written to %s" % (len(pics) + len(colour) + 4, args.out))

    if not args.no_sound:
        written = sound.write_all(os.path.join(args.out, "SOUND"))
        print("sounds: %d written" % len(written))

    if args.preview:
        for path in preview.write(all_pics, args.preview):
            print("preview:", path)
    return 0
