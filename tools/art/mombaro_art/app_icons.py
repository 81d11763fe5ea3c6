"""The web page's app icons (assets/app-icons/): the juggler's face of the
desktop icons, drawn at the sizes that phones and desktops ask of an
installable page.

* app-192.png, app-512.png: the face on a transparent background, as the
  desktop icons show it.
* maskable-192.png, maskable-512.png: the face on a square of the page's
  background colour that fills the whole picture, for platforms that cut the
  icon to their own shape (a circle, a rounded square, a drop). Whatever shape
  they cut keeps the circle of 80 % of the width around the centre, so the
  face stays inside it.
* apple-touch-icon.png (180 x 180): the same opaque square, since the home
  screen that uses it shows transparency as black and rounds the corners
  itself.

The pictures are stored with a palette of at most 256 colours (with alpha):
the flat colours of the face lose nothing visible, and the files are a
quarter of the size, which every first visit of the page downloads."""

import os

from PIL import Image

from . import case

FOLDER = "app-icons"
BACKGROUND = (0x20, 0x20, 0x20)  # the page's own background colour
FACE_SHARE = 0.72                # the face's diameter in the maskable square: inside its 80 % circle


def plain(size):
    return case.icon(size)


def on_background(size):
    face = case.icon(int(round(size * FACE_SHARE)))
    out = Image.new("RGBA", (size, size), BACKGROUND + (255,))
    at = (size - face.width) // 2
    out.alpha_composite(face, (at, at))
    return out


PICTURES = {
    "app-192.png": lambda: plain(192),
    "app-512.png": lambda: plain(512),
    "maskable-192.png": lambda: on_background(192),
    "maskable-512.png": lambda: on_background(512),
    "apple-touch-icon.png": lambda: on_background(180),
}


def save_small(im, path):
    im.quantize(colors=256, method=Image.Quantize.FASTOCTREE).save(path, optimize=True)


def write(out):
    folder = os.path.join(out, FOLDER)
    os.makedirs(folder, exist_ok=True)
    written = []
    for name, draw in PICTURES.items():
        path = os.path.join(folder, name)
        save_small(draw(), path)
        written.append(path)
    return written
