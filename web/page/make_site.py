#!/usr/bin/env python3
"""Writes the site: one folder holding exactly what a static web server must
serve for the page, and nothing else.

    make_site.py --from DIR --files LIST --worker SERVICE_WORKER_JS --out SITE

LIST names the page's files under DIR, one relative path a line. Each goes
into SITE under a name chosen for caching:

* The page (index.html), the documents the menu opens (readme.txt,
  whatsnew.txt, manual/...) and the app icons (icons/...) keep their names:
  people and platforms reach them by address.
* Every other file gets the first 10 hex digits of its SHA-256 in its name
  (assets/first.bin -> assets/first.<hash>.bin): a name always means the same
  bytes, so a browser may keep it for ever, and a page of one build can never
  be handed a file of another. index.html carries the table from the names
  the page asks for to the site's names (<script id="site-files">, first in
  its head), and its own tags are rewritten to the site's names.

SITE also gets service-worker.js (from SERVICE_WORKER_JS, with this build's
file list and hashes written into it) and manifest.json (from LIST, like the
others). The worker caches the whole site at the first visit, except the
pictures drawn for finer screens (in a folder 2x/ or 3x/, or named
name@2x.png, name@3x.png), which it caches when they are first used.

The site is written beside SITE and then put in its place, so a server
serving SITE never shows half of two builds.
"""
import argparse
import hashlib
import json
import pathlib
import posixpath
import re
import shutil
import sys

KEPT_NAMES = ("index.html", "readme.txt", "whatsnew.txt", "manifest.json")
KEPT_FOLDERS = ("manual/", "icons/")
WORKER = "service-worker.js"
SCALED = re.compile(r"(^|/)[23]x/|@[23]x\.[^./]+$")
# Where the page's own tags name files.
ATTRIBUTE = re.compile(r'(\s(?:href|src|data-src)=")([^"]*)(")')
INLINE = re.compile(r"(<script\b.*?</script>|<style\b.*?</style>)", re.IGNORECASE | re.DOTALL)
WORKER_SLOT = "const SITE = null; // written by make_site.py"


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def keeps_name(name):
    return name in KEPT_NAMES or name.startswith(KEPT_FOLDERS)


def site_name(name, digest):
    if keeps_name(name):
        return name
    folder, file = posixpath.split(name)
    stem, dot, extension = file.rpartition(".")
    hashed = f"{stem}.{digest[:10]}.{extension}" if dot else f"{file}.{digest[:10]}"
    return posixpath.join(folder, hashed)


def is_local(address):
    return not re.match(r"^([a-z][a-z0-9+.-]*:|//|#)", address, re.IGNORECASE) and address != ""


def rewrite_page(html, renamed, known, where):
    """index.html with its tags pointing at the site's names and the table of
    names inside; stops on a tag naming a file the site does not hold."""
    def attribute(match):
        address = match.group(2)
        if not is_local(address):
            return match.group(0)
        path = address.split("?")[0].split("#")[0]
        if path not in known:
            sys.exit(f"{where}: the page names {address!r}, which the site does not hold")
        return match.group(1) + renamed.get(path, path) + match.group(3)

    parts = INLINE.split(html)
    # Markup only: the inline style sheet and script are left as they are.
    html = "".join(part if INLINE.fullmatch(part) else ATTRIBUTE.sub(attribute, part) for part in parts)
    table = json.dumps({"files": renamed}, separators=(",", ":"), sort_keys=True).replace("</", "<\\/")
    # First in the head, where the page's first script reads it, though
    # after the character set, which a browser looks for in the first 1024
    # bytes only.
    if html.count("<head>") != 1:
        sys.exit(f"{where}: expected '<head>' exactly once")
    charset = re.search(r"<meta charset=[^>]*>", html)
    at = charset.end() if charset else html.index("<head>") + len("<head>")
    return html[:at] + f'\n<script id="site-files" type="application/json">{table}</script>' + html[at:]


def fallback(name, precached):
    """The 1x original of a picture drawn for finer screens (name@2x.png ->
    name.png) when the first visit caches it: what a fine screen is shown
    offline while the finer picture is not cached."""
    plain = re.sub(r"@[23]x(\.[^./]+)$", r"\1", name)
    return plain if plain != name and plain in precached else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--from", dest="source", required=True, type=pathlib.Path)
    ap.add_argument("--files", required=True, type=pathlib.Path)
    ap.add_argument("--worker", required=True, type=pathlib.Path)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    args = ap.parse_args()

    names = [line.strip() for line in args.files.read_text(encoding="utf-8").splitlines() if line.strip()]
    if len(set(names)) != len(names) or "index.html" not in names:
        sys.exit(f"{args.files}: names must be unique and include index.html")
    contents = {}
    for name in names:
        if name.startswith("/") or ".." in name.split("/") or name == WORKER:
            sys.exit(f"{args.files}: {name!r} is not a name inside the site")
        contents[name] = (args.source / name).read_bytes()

    renamed = {}
    for name, data in contents.items():
        if not keeps_name(name):
            renamed[name] = site_name(name, sha256(data))
    known = set(contents)
    contents["index.html"] = rewrite_page(contents["index.html"].decode("utf-8"), renamed, known,
                                          args.source / "index.html").encode("utf-8")

    site = {renamed.get(name, name): data for name, data in contents.items()}
    digests = {name: sha256(data) for name, data in site.items()}
    precache = {name: d for name, d in sorted(digests.items()) if not SCALED.search(name)}
    on_use = {name: d for name, d in sorted(digests.items()) if SCALED.search(name)}
    # The build: every file's name and bytes.
    build = sha256("".join(f"{name} {d}\n" for name, d in sorted(digests.items())).encode())[:16]
    table = {
        "build": build,
        "precache": precache,
        "onUse": on_use,
        "fallback": {name: fallback(name, precache) for name in on_use if fallback(name, precache)},
    }
    worker = args.worker.read_text(encoding="utf-8")
    if worker.count(WORKER_SLOT) != 1:
        sys.exit(f"{args.worker}: expected {WORKER_SLOT!r} exactly once")
    worker = worker.replace(WORKER_SLOT, "const SITE = " + json.dumps(table, indent=1, sort_keys=True) + ";")
    site[WORKER] = worker.encode("utf-8")

    out = args.out.resolve()
    fresh = out.with_name(out.name + ".new")
    old = out.with_name(out.name + ".old")
    for folder in (fresh, old):
        shutil.rmtree(folder, ignore_errors=True)
    for name, data in site.items():
        path = fresh / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if out.exists():
        out.rename(old)
    fresh.rename(out)
    shutil.rmtree(old, ignore_errors=True)
    print(f"site {build}: {len(site)} files in {out}")


if __name__ == "__main__":
    main()
