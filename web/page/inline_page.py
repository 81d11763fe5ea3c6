#!/usr/bin/env python3
"""Writes the page as served: index.html with its style sheet and its scripts
put inside it, so the browser needs no further request before it runs the
page and lays out its boxes, and the program's version (where the page
writes @VERSION@) from the catalogue the core wrote, the version's one home
for the page.

    inline_page.py INDEX_HTML STYLESHEET CATALOGUE_JSON OUT SCRIPT...
"""
import html as markup
import json
import pathlib
import re
import sys


def replace_once(html, tag, replacement, where):
    if html.count(tag) != 1:
        sys.exit(f"{where}: expected {tag!r} exactly once")
    return html.replace(tag, replacement)


def main():
    index, stylesheet, catalogue, out = map(pathlib.Path, sys.argv[1:5])
    scripts = list(map(pathlib.Path, sys.argv[5:]))
    html = index.read_text(encoding="utf-8")
    version = json.loads(catalogue.read_text(encoding="utf-8"))["version"]
    html = replace_once(html, "@VERSION@", markup.escape(version), index)
    css = stylesheet.read_text(encoding="utf-8")
    # Inside <style> and <script> the first closing tag ends the element.
    if re.search(r"</style", css, re.IGNORECASE):
        sys.exit(f"{stylesheet}: contains '</style', which would end the inline style early")
    html = replace_once(html, f'<link rel="stylesheet" href="{stylesheet.name}">',
                        f"<style>\n{css}</style>", index)
    for script in scripts:
        js = script.read_text(encoding="utf-8")
        if re.search(r"</script|<!--", js, re.IGNORECASE):
            sys.exit(f"{script}: contains '</script' or '<!--', which would break the inline script")
        html = replace_once(html, f'<script src="{script.name}"></script>',
                            f"<script>\n{js}</script>", index)
    out.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
