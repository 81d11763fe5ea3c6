#!/usr/bin/env python3
"""Packs the console's pictures into one file, so the page loads them with one
request: a 4-byte little-endian length, a JSON index {name: [offset, size]}
(offsets from the end of the index), then the PNG files one after another.

    bundle_pictures.py OUT PNG...
"""
import json
import pathlib
import struct
import sys


def main():
    out = pathlib.Path(sys.argv[1])
    index, blobs, offset = {}, [], 0
    for path in sorted(map(pathlib.Path, sys.argv[2:])):
        data = path.read_bytes()
        index[path.stem] = [offset, len(data)]
        blobs.append(data)
        offset += len(data)
    head = json.dumps(index, separators=(",", ":")).encode()
    out.write_bytes(struct.pack("<I", len(head)) + head + b"".join(blobs))


if __name__ == "__main__":
    main()
