#!/usr/bin/env python3
"""The catalogue the page loads carries every fact the page shares with the
program: the window, the elements and sounds, the version, the digit places
and pictures, the menu, the settings' names and the codes of the calls between
the page and the core.

    check_catalogue_json.py CATALOGUE_JSON ROOT

CATALOGUE_JSON writes the catalogue (the page's build runs the same source);
ROOT is the repository, whose cmake/MombaroVersion.cmake holds the version.
Prints every fault; exits 1 when there is one."""

import json
import pathlib
import re
import subprocess
import sys
import tempfile

# The menu as the console window shows it: item, caption, shortcut key
# (virtual-key code), action and the document a front end opens.
MENU = [
    {"item": "PM_1About", "caption": "About...", "key": 112, "action": "about", "target": ""},
    {"item": "PM_3Readme", "caption": "View 'Readme.txt'", "key": 113, "action": "readme", "target": "readme.txt"},
    {"item": "PM_4Whatsnew", "caption": "View 'Whatsnew.txt'", "key": 114, "action": "whatsnew",
     "target": "whatsnew.txt"},
    {"item": "PM_6Manual", "caption": "Open 'Manual.exe'", "key": 115, "action": "manual",
     "target": "manual/index.html"},
    {"item": "PM_8Exit", "caption": "E&xit", "key": 27, "action": "exit", "target": ""},
]

CODES = {
    "soundCall": {"play": 0, "stop": 1, "rewind": 2},
    "mouse": {"press": 0, "move": 1, "release": 2},
    "button": {"left": 0, "middle": 1, "right": 2},
    "soundOpen": {"ok": 0, "unreadable": 1, "undecodable": 2},
}


def main():
    program, root = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "catalogue.json"
        subprocess.run([program, str(out)], check=True)
        data = json.loads(out.read_text())

    faults = []

    def expect(what, got, wanted):
        if got != wanted:
            faults.append(f"{what}: {got!r}, expected {wanted!r}")

    expect("keys", list(data), ["width", "height", "elements", "sounds", "version", "digitPlaces",
                                "digitPictures", "menu", "store", "codes"])
    expect("window", (data["width"], data["height"]), (383, 580))
    names = [e["name"] for e in data["elements"]]
    expect("elements", len(names), 121)
    version = re.search(r"set\(MOMBARO_VERSION\s+([^\s)]+)\)", (root / "cmake/MombaroVersion.cmake").read_text())
    expect("version", data["version"], version.group(1) if version else None)
    expect("digit places", [names[i] for i in data["digitPlaces"]], [f"Im_NumPos{p}" for p in range(1, 5)])
    expect("digit pictures", [names[i] for i in data["digitPictures"]], [f"Im_Num{d}" for d in range(10)])
    expect("menu", data["menu"], MENU)
    expect("store", data["store"], {"organisation": "Farolli", "application": "Mombaro"})
    expect("codes", data["codes"], CODES)
    for fault in faults:
        print(fault)
    print("the catalogue carries every shared fact" if not faults else f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
