#!/usr/bin/env python3
"""The art generator keeps a copy of the core's catalogue (places, picture
sizes, transparency, colour kinds) to draw by: it must be the core's.

    check_art_catalogue.py CATALOGUE_ROWS TOOLS_ART

CATALOGUE_ROWS prints the core's catalogue; TOOLS_ART is the folder of the
mombaro_art package. Prints every difference; exits 1 when there is one."""

import subprocess
import sys


def main():
    rows_program, art = sys.argv[1], sys.argv[2]
    sys.dont_write_bytecode = True  # nothing written into the source tree
    sys.path.insert(0, art)
    from mombaro_art import catalogue  # noqa: E402  (the copy under test)

    lines = subprocess.run([rows_program], capture_output=True, text=True, check=True).stdout.splitlines()
    window = tuple(int(v) for v in lines[0].split()[1:])
    core = []
    for line in lines[1:]:
        order, name, x, y, w, h, transparent, kind = line.split()
        core.append(catalogue.Element(int(order), name, int(x), int(y), int(w), int(h), transparent == "True", kind))

    faults = []
    if catalogue.WINDOW != window:
        faults.append(f"WINDOW is {catalogue.WINDOW}, the core's window {window}")
    by_name = {e.name: e for e in core}
    screen = by_name["Im_BaseSchermo"]
    if catalogue.SCREEN != (screen.x, screen.y, screen.w, screen.h):
        faults.append(f"SCREEN is {catalogue.SCREEN}, the core's Im_BaseSchermo {screen[2:6]}")
    if len(catalogue.ELEMENTS) != len(core):
        faults.append(f"{len(catalogue.ELEMENTS)} elements, the core has {len(core)}")
    for copy, master in zip(catalogue.ELEMENTS, core):
        if copy != master:
            faults.append(f"art {tuple(copy)} is core {tuple(master)}")
    for fault in faults:
        print(fault)
    print(f"{len(core)} elements compared, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
