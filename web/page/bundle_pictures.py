#!/usr/bin/env python3
"""Packs the console's pictures into few files, so the page loads a set of
pictures with one or two requests. Only the pictures of the console's
elements go in (the splash and About pictures and the icons are loaded by
their own tags). Each file is a 4-byte little-endian length, a JSON index
{name: [offset, size]} (offsets from the end of the index), then the PNG files
one after another.

    bundle_pictures.py CATALOGUE FIRST REST PNG...
        The pictures drawn for one console pixel in two files: FIRST holds the
        pictures the console shows when it starts (the elements the catalogue
        marks as starting, in its painting order), all the page's first paint
        needs; REST holds the others.

    bundle_pictures.py --whole CATALOGUE OUT PNG...
        A finer set (drawn for two or three canvas pixels per console pixel) in
        one file: the page asks for it only where the console is shown large
        enough to need it, after the first paint.
"""
import json
import pathlib
import struct
import sys


def bundle(out, paths):
    index, blobs, offset = {}, [], 0
    for path in paths:
        data = path.read_bytes()
        index[path.stem] = [offset, len(data)]
        blobs.append(data)
        offset += len(data)
    head = json.dumps(index, separators=(",", ":")).encode()
    out.write_bytes(struct.pack("<I", len(head)) + head + b"".join(blobs))


def console_pictures(catalogue_path, png_paths):
    """The given pictures of the console's elements, in painting order, and
    the names of those that start shown."""
    catalogue = json.loads(pathlib.Path(catalogue_path).read_text())
    by_name = {path.stem: path for path in map(pathlib.Path, png_paths)}
    elements = [e for e in catalogue["elements"] if e["picture"] == "image" and e["name"] in by_name]
    if not elements:
        sys.exit(f"{catalogue_path}: none of the pictures given belongs to the console")
    return [by_name[e["name"]] for e in elements], {e["name"] for e in elements if e["starts"]}


def main():
    if sys.argv[1:2] == ["--whole"]:
        catalogue, out, *pngs = sys.argv[2:]
        pictures, _ = console_pictures(catalogue, pngs)
        bundle(pathlib.Path(out), pictures)
        return
    catalogue, first_out, rest_out, *pngs = sys.argv[1:]
    pictures, starting = console_pictures(catalogue, pngs)
    first = [p for p in pictures if p.stem in starting]
    if not first:
        sys.exit(f"{catalogue}: no starting picture among the pictures given")
    bundle(pathlib.Path(first_out), first)
    bundle(pathlib.Path(rest_out), sorted((p for p in pictures if p.stem not in starting), key=lambda p: p.stem))


if __name__ == "__main__":
    main()
