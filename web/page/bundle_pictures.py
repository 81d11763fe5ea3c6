#!/usr/bin/env python3
"""Packs the console's pictures into two files, so the page loads them with two
requests: FIRST holds the pictures the console shows when it starts (the
elements the catalogue marks as starting, in its painting order), all the
page's first paint needs; REST holds the others. Each file is a 4-byte
little-endian length, a JSON index {name: [offset, size]} (offsets from the
end of the index), then the PNG files one after another.

    bundle_pictures.py CATALOGUE FIRST REST PNG...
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


def main():
    catalogue = json.loads(pathlib.Path(sys.argv[1]).read_text())
    first_out, rest_out = pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    by_name = {path.stem: path for path in map(pathlib.Path, sys.argv[4:])}
    starting = [e["name"] for e in catalogue["elements"]
                if e["starts"] and e["picture"] == "image" and e["name"] in by_name]
    if not starting:
        sys.exit(f"{sys.argv[1]}: no starting picture among the pictures given")
    bundle(first_out, [by_name[name] for name in starting])
    # Only the console's own pictures: the splash and About pictures and the
    # icons are loaded by their own tags.
    rest = {e["name"] for e in catalogue["elements"] if e["picture"] == "image" and e["name"] in by_name}
    bundle(rest_out, [by_name[name] for name in sorted(rest - set(starting))])


if __name__ == "__main__":
    main()
