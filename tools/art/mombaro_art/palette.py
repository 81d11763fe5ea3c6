"""The colours of the liquid-crystal segments: pale tints on a black screen."""

from .raster import Palette

LCD = Palette([
    ("WHITE", (236, 236, 226)),
    ("GREY", (160, 166, 172)),
    ("SKIN", (250, 208, 166)),
    ("HAIR", (222, 128, 52)),
    ("RED", (240, 80, 68)),
    ("DRED", (172, 44, 42)),
    ("BLUE", (112, 158, 248)),
    ("PINK", (246, 138, 194)),
    ("YELLOW", (250, 218, 92)),
    ("LYELLOW", (255, 246, 178)),
    ("OCHRE", (200, 132, 44)),
    ("GREEN", (122, 214, 94)),
    ("DGREEN", (56, 146, 60)),
    ("ORANGE", (252, 148, 52)),
    ("BARREL", (214, 156, 92)),
    ("BROWN", (190, 126, 74)),
    ("LBROWN", (240, 204, 156)),
])
