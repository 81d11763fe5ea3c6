#!/usr/bin/env python3
"""One reader, one answer: the native mombaro-trace and the node one, each on
its own copy of a store file written by hand or damaged, read the same best
scores (the ones given for the files whose meaning is plain), print the same
trace of a game to its game over, and leave the same bytes in the file."""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

# (label, file, best scores A and B that start-up reads, or None where only
# the two runners' agreement is asked)
FILES = [
    ("general in small letters", b"[general]\nHiscoreA=321\nHiscoreB=45\n", (321, 45)),
    ("general in capitals", b"[GENERAL]\nHiscoreA=120\n[general]\nHiscoreB=45\n", (120, 45)),
    ("general with spaces", b"[ General ]\nHiscoreA=120\n", (120, 0)),
    ("no section", b"HiscoreA=120\nHiscoreB=45\n", (120, 45)),
    ("an escaped letter in the name", b"[General]\nHiscore%41=120\n", (120, 0)),
    ("a wide escape in the name", b"[General]\nHiScore%U0041=120\n", (120, 0)),
    ("a comment after the value", b"[General]\nHiscoreA=120 ; the best\nHiscoreB=45;\n", (120, 45)),
    ("a quoted value", b"[General]\nHiscoreA=\"120\"\n", (120, 0)),
    ("an unclosed quote before the scores", b"[General]\nNote=\"a note\nHiscoreA=120\nHiscoreB=45\n", (0, 0)),
    ("an unclosed quote after the scores", b"[General]\nHiscoreA=120\nHiscoreB=45\nNote=\"a note\n", (120, 45)),
    ("a backslash at the end", b"[General]\nHiscoreA=120\nHiscoreB=45\nx=1\\", (120, 45)),
    ("a backslash before the scores", b"[General]\nx=1\\\nHiscoreA=120\nHiscoreB=45\n", (0, 45)),
    ("a byte-order mark", b"\xef\xbb\xbf[General]\nHiscoreA=120\n", (120, 0)),
    ("carriage returns", b"[General]\r\nHiscoreA=120\r\nHiscoreB=45\r\n", (120, 45)),
    ("carriage returns alone", b"[General]\rHiscoreA=120\rHiscoreB=45\r", (120, 45)),
    ("a section without a name", b"[]\nHiscoreA=999\n[General]\nHiscoreB=340\n", (0, 340)),
    ("bytes", b"[General]\nHiscoreA=@ByteArray(120)\nHiscoreB=45\n", (0, 45)),
    ("a list", b"[General]\nHiscoreB=1, 2\nHiscoreA=120\n", (120, 0)),
    ("out of range", b"[General]\nHiscoreA=99999999999\n", (0, 0)),
    ("a higher score in another case", b"[General]\nHiscoreA=abc\nhiscorea=900\n", (0, 0)),
    ("both spellings", b"[General]\nhiscorea=7\nHiscoreA=5\n", (5, 0)),
    ("garbage", bytes(range(256)) * 3, None),
]


def damaged(seed):
    """A good file with one to three bytes put in, taken out or replaced."""
    good = bytearray(b"; best scores\n[General]\nHiscoreA=120\nHiscoreB=45\nNote=\"a, b\"\nPath=C:\\\\x\n\n"
                     b"[Window]\nLeft=10\nSize=@Size(383 580)\n")
    syntax = b"\"[]\r\n\\%U;=,@\t #0A"

    def step():
        nonlocal seed
        seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
        return seed >> 8

    for _ in range(1 + step() % 3):
        at = step() % len(good)
        c = syntax[step() % len(syntax)]
        kind = step() % 3
        if kind == 0:
            good.insert(at, c)
        elif kind == 1:
            del good[at]
        else:
            good[at] = c
    return bytes(good)


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def start_up_scores(trace):
    for line in trace.splitlines():
        if line.startswith("0 state "):
            fields = dict(f.split("=", 1) for f in line.split()[2:])
            return int(fields["HiscoreA"]), int(fields["HiscoreB"])
    return None


def check(label, content, expected, args):
    with tempfile.TemporaryDirectory() as tmp:
        results = []
        for name, command in (("native", [args.native]), ("node", [args.node, args.web])):
            store = pathlib.Path(tmp) / name / "Mombaro.conf"
            store.parent.mkdir()
            store.write_bytes(content)
            outcome = run(command + ["--store", str(store), args.script])
            results.append((outcome, store.read_bytes()))
        (native, native_file), (node, node_file) = results
        if native != node:
            return f"{label}: the runners differ\n  native: {native!r}\n  node:   {node!r}"
        if native_file != node_file:
            return f"{label}: the files differ afterwards\n  native: {native_file!r}\n  node:   {node_file!r}"
        if native[0] != 0:
            return f"{label}: status {native[0]}: {native[2]}"
        if expected is not None and start_up_scores(native[1]) != expected:
            return f"{label}: start-up read {start_up_scores(native[1])}, expected {expected}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", required=True)
    parser.add_argument("--node", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--script", required=True)
    args = parser.parse_args()
    for tool in (args.native, args.web):
        if not os.path.exists(tool):
            print(f"missing {tool}: build it first", file=sys.stderr)
            return 1
    cases = FILES + [(f"damaged seed {seed}", damaged(seed), None) for seed in range(1, 41)]
    faults = [fault for fault in (check(label, content, expected, args) for label, content, expected in cases) if fault]
    for fault in faults:
        print(fault)
    print(f"{len(cases) - len(faults)} passed, {len(faults)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
