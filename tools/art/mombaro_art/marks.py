"""Lettering, digits and the miss marks of the screen."""

from .raster import circle, ellipse
from .sprite import blank, canvas, glyphs, pixel_rect, put

# Letters 6 rows high for the mode and clock marks.
FONT6 = {
    "G": [".###", "#...", "#.##", "#..#", "#..#", ".###"],
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"],
    "E": ["####", "#...", "###.", "#...", "#...", "####"],
    "B": ["###.", "#..#", "###.", "#..#", "#..#", "###."],
    "P": ["###.", "#..#", "#..#", "###.", "#...", "#..."],
}

# Letters 7 rows high for the word MISS.
FONT7 = {
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "S": [".###", "#...", "#...", ".##.", "...#", "...#", "###."],
}


def lettering(w, h, text, font, colour="WHITE", x=0, y=0, spacing=1, space=3):
    im = blank(w, h)
    for ch in text:
        if ch == " ":
            x += space
            continue
        rows = font[ch]
        glyphs(im, x, y, rows, colour)
        x += len(rows[0]) + spacing
    return im


def game_mark(letter, w):
    # "GAME A" is one column wider on the screen than "GAME B"; the extra column
    # goes into the word space.
    return lettering(w, 6, "GAME " + letter, FONT6, space=2 + (w - 27))


def clock_mark(letters):
    # Column 0 stays dark, and the last two columns lie over digit place 1.
    return lettering(11, 6, letters, FONT6, x=1)


def colon():
    im = blank(3, 9)
    glyphs(im, 0, 2, ["##", "##", "..", "..", "##", "##"], "WHITE")
    return im


# Seven segments, two pixels thick, with bevelled ends so that neighbouring
# segments only touch at a corner.
SEGMENTS = {
    "a": [(x, 0) for x in range(1, 8)] + [(x, 1) for x in range(2, 7)],
    "b": [(8, y) for y in range(1, 7)] + [(7, y) for y in range(2, 7)],
    "c": [(8, y) for y in range(9, 15)] + [(7, y) for y in range(9, 14)],
    "d": [(x, 15) for x in range(1, 8)] + [(x, 14) for x in range(2, 7)],
    "e": [(0, y) for y in range(9, 15)] + [(1, y) for y in range(9, 14)],
    "f": [(0, y) for y in range(1, 7)] + [(1, y) for y in range(2, 7)],
    "g": [(x, y) for x in range(2, 7) for y in (7, 8)],
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digit(d):
    im = blank(9, 16)
    for s in DIGIT_SEGMENTS[d]:
        for x, y in SEGMENTS[s]:
            put(im, x, y, "WHITE")
    return im


def small_head(c, x, y, d=11):
    """The juggler's face, d pixels across, top left at (x, y): orange hair
    around a pale face, dark eyes, a red nose and a smile."""
    r = d / 2.0
    cx, cy = x + r, y + r
    c.fill(circle(cx, cy, r), "HAIR")
    c.fill(ellipse(cx, cy + 0.9, r - 1.0, r - 1.0), "SKIN")
    ex = int(cx)  # the centre column for odd d
    ey = int(y + d * 0.42)
    for px, py in ((ex - 2, ey), (ex - 2, ey + 1), (ex + 2, ey), (ex + 2, ey + 1)):
        c.fill(pixel_rect(px, py), "BLACK")
    c.fill(pixel_rect(ex, ey + 2), "RED")
    for px in (ex - 1, ex, ex + 1):
        c.fill(pixel_rect(px, ey + 4), "DRED")


def miss_word_and_head():
    c = canvas(34, 11)
    small_head(c, 22, 0)
    im = c.reduce()
    x = 1
    for ch in "MISS":
        glyphs(im, x, 2, FONT7[ch], "WHITE")
        x += len(FONT7[ch][0]) + 1
    return im


def miss_head():
    c = canvas(13, 11)
    small_head(c, 1, 0)
    return c.reduce()


def pictures():
    out = {
        "Im_GameA": game_mark("A", 28),
        "Im_GameB": game_mark("B", 27),
        "Im_TimeAM": clock_mark("AM"),
        "Im_TimePM": clock_mark("PM"),
        "Im_TimePP": colon(),
        "Im_Miss1": miss_word_and_head(),
        "Im_Miss2": miss_head(),
        "Im_Miss3": miss_head(),
    }
    for d in range(10):
        out["Im_Num%d" % d] = digit(d)
    return out
