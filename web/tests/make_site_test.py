#!/usr/bin/env python3
"""make_site.py on small made-up builds: which names it keeps and which it
hashes, what the worker keeps at once and what on use, how it rewrites the
page's tags (and only its tags), the builds it refuses, and a rebuild that
leaves no file of the build before.

    make_site_test.py MAKE_SITE_PY
"""
import hashlib
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

MAKER = None

PAGE = """<!doctype html>
<html><head>
<link rel="preload" href="assets/first.bin" as="fetch" crossorigin>
<link rel="manifest" href="manifest.json">
<style>.x { background: url(assets/first.bin); }</style>
</head><body>
<img src="assets/pic.png" alt="">
<a href="https://example.org/assets/pic.png">away</a>
<script>const s = ' src="assets/pic.png"';</script>
</body></html>
"""

WORKER = "'use strict';\nconst SITE = null; // written by make_site.py\nself.SITE = SITE;\n"


def digest(data):
    return hashlib.sha256(data).hexdigest()


class MakeSite(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        self.source = self.root / "build"
        self.out = self.root / "site"
        (self.root / "service_worker.js").write_text(WORKER)
        self.files = {
            "index.html": PAGE.encode(),
            "manifest.json": b"{}",
            "readme.txt": b"readme",
            "assets/first.bin": b"first pictures",
            "assets/pic.png": b"a picture",
            "assets/2x/pictures.bin": b"finer pictures",
            "manual/index.html": b"<p>manual</p>",
            "manual/closed.png": b"closed",
            "manual/closed@2x.png": b"closed, finer",
            "manual/open@2x.png": b"open, finer, with no 1x",
            "icons/app-192.png": b"icon",
        }

    def tearDown(self):
        self.folder.cleanup()

    def make(self, files=None, names=None):
        files = files if files is not None else self.files
        for name, data in files.items():
            path = self.source / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        listing = self.root / "files.txt"
        listing.write_text("".join(f"{n}\n" for n in (names if names is not None else files)))
        return subprocess.run([sys.executable, MAKER, "--from", str(self.source), "--files", str(listing),
                               "--worker", str(self.root / "service_worker.js"), "--out", str(self.out)],
                              capture_output=True, text=True)

    def site(self):
        return sorted(str(p.relative_to(self.out)) for p in self.out.rglob("*") if p.is_file())

    def worker_table(self):
        text = (self.out / "service-worker.js").read_text()
        return json.loads(re.search(r"^const SITE = (\{.*?\n\});$", text, re.M | re.S).group(1))

    def test_names_kept_and_hashed(self):
        self.assertEqual(self.make().returncode, 0)
        hashed = lambda name, ext: f"{name}.{digest(self.files[f'{name}.{ext}'])[:10]}.{ext}"
        self.assertEqual(self.site(), sorted([
            "index.html", "manifest.json", "readme.txt", "service-worker.js",
            hashed("assets/first", "bin"), hashed("assets/pic", "png"), hashed("assets/2x/pictures", "bin"),
            "manual/index.html", "manual/closed.png", "manual/closed@2x.png", "manual/open@2x.png",
            "icons/app-192.png",
        ]))

    def test_the_worker_keeps_everything_at_once_but_finer_pictures(self):
        self.make()
        table = self.worker_table()
        on_use = sorted(table["onUse"])
        self.assertEqual(on_use, sorted([n for n in self.site() if "/2x/" in n or "@2x" in n]))
        self.assertEqual(sorted([*table["precache"], *on_use, "service-worker.js"]), self.site())
        for name, sha in {**table["precache"], **table["onUse"]}.items():
            self.assertEqual(digest((self.out / name).read_bytes()), sha, name)
        # Offline, a finer picture stands in for its 1x one only where that is kept.
        self.assertEqual(table["fallback"], {"manual/closed@2x.png": "manual/closed.png"})

    def test_only_the_pages_tags_are_rewritten(self):
        self.make()
        page = (self.out / "index.html").read_text()
        first = f"assets/first.{digest(self.files['assets/first.bin'])[:10]}.bin"
        pic = f"assets/pic.{digest(self.files['assets/pic.png'])[:10]}.png"
        self.assertIn(f'<link rel="preload" href="{first}"', page)
        self.assertIn(f'<img src="{pic}"', page)
        self.assertIn('<link rel="manifest" href="manifest.json">', page)
        self.assertIn('href="https://example.org/assets/pic.png"', page)
        self.assertIn("url(assets/first.bin)", page)
        self.assertIn("const s = ' src=\"assets/pic.png\"';", page)
        table = json.loads(re.search(r'<script id="site-files" type="application/json">(.*?)</script>', page).group(1))
        self.assertEqual(table["files"]["assets/first.bin"], first)
        self.assertNotIn("readme.txt", table["files"])

    def test_the_table_comes_first_in_the_head_after_the_character_set(self):
        # The page's first script reads the table, so it must come before
        # any script; the character set must stay in the first 1024 bytes.
        charset = '<meta charset="utf-8">'
        for page, after in ((PAGE, "<head>"), (PAGE.replace("<head>", f"<head>{charset}"), charset)):
            with self.subTest(charset=after == charset):
                files = dict(self.files, **{"index.html": page.replace("<link rel=\"manifest\"", "<script>first()</script>\n<link rel=\"manifest\"").encode()})
                self.assertEqual(self.make(files).returncode, 0)
                written = (self.out / "index.html").read_text()
                self.assertIn(f'{after}\n<script id="site-files" type="application/json">', written)
                self.assertLess(written.index('id="site-files"'), written.index("<script>first()"))
                self.assertLess(written.find(charset), 1024)

    def test_a_build_whose_page_names_a_missing_file_is_refused(self):
        files = dict(self.files)
        del files["assets/pic.png"]
        result = self.make(files)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("assets/pic.png", result.stderr)
        self.assertFalse(self.out.exists())

    def test_names_outside_the_site_are_refused(self):
        for name in ("../elsewhere.txt", "/etc/passwd", "service-worker.js"):
            with self.subTest(name=name):
                result = self.make(self.files, [*self.files, name])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("is not a name inside the site", result.stderr)

    def test_a_rebuild_leaves_nothing_of_the_build_before(self):
        self.make()
        before = self.site()
        build = self.worker_table()["build"]
        files = dict(self.files)
        files["assets/pic.png"] = b"another picture"
        del files["manual/open@2x.png"]
        self.assertEqual(self.make(files).returncode, 0)
        after = self.site()
        self.assertNotIn("manual/open@2x.png", after)
        self.assertEqual(len(after), len(before) - 1)
        self.assertEqual([n for n in after if n.startswith("assets/pic.")],
                         [f"assets/pic.{digest(b'another picture')[:10]}.png"])
        self.assertNotEqual(self.worker_table()["build"], build)
        self.assertEqual([p.name for p in self.root.iterdir() if p.name.startswith("site.")], [])


if __name__ == "__main__":
    MAKER = sys.argv.pop(1)
    unittest.main()
