"""The window's painted elements as the artwork needs them.

Each row: painting order, name, left, top, width, height, transparent, kind.
Kinds: 'colour' (case, cover, console buttons), 'two' and 'sixteen' (screen
segments), 'none' (hot spots, the empty digit) and 'digit' (digit places).
Width and height are the picture's own size (Im_Gogo2's area is wider than its
picture). The C++ catalogue is the master copy; tests/assets checks that every
generated file matches it.
"""

from collections import namedtuple

Element = namedtuple("Element", "order name x y w h transparent kind")

_ROWS = [
    (1, "Im_Base", 0, 0, 383, 580, False, "colour"),
    (2, "Puls_GameA", 213, 500, 19, 12, False, "colour"),
    (3, "Puls_GameB", 252, 501, 20, 11, False, "colour"),
    (4, "Puls_Time", 290, 501, 21, 11, False, "colour"),
    (5, "Puls_ACL", 236, 542, 12, 9, False, "none"),
    (6, "Puls_Alarm", 276, 542, 12, 9, False, "none"),
    (7, "Im_Miss1", 60, 87, 34, 11, False, "sixteen"),
    (8, "Im_Miss2", 95, 87, 13, 11, False, "sixteen"),
    (9, "Im_Miss3", 109, 87, 13, 11, False, "sixteen"),
    (10, "Im_GameA", 143, 85, 28, 6, False, "two"),
    (11, "Im_GameB", 188, 85, 27, 6, False, "two"),
    (12, "Im_NumPos1", 260, 82, 9, 16, False, "digit"),
    (13, "Im_TimeAM", 251, 82, 11, 6, False, "two"),
    (14, "Im_TimePM", 251, 92, 11, 6, False, "two"),
    (15, "Im_NumPos2", 273, 82, 9, 16, False, "digit"),
    (16, "Im_TimePP", 285, 86, 3, 9, False, "two"),
    (17, "Im_NumPos3", 291, 82, 9, 16, False, "digit"),
    (18, "Im_NumPos4", 304, 82, 9, 16, False, "digit"),
    (19, "Im_Scaletta1", 88, 106, 8, 16, False, "two"),
    (20, "Im_Tanica1", 141, 95, 15, 28, False, "sixteen"),
    (21, "Im_Tanica2", 200, 95, 15, 29, False, "sixteen"),
    (22, "Im_Scaletta2", 260, 105, 8, 16, False, "two"),
    (23, "Im_Bell1", 297, 109, 12, 20, False, "sixteen"),
    (24, "Im_Bell2", 312, 109, 10, 11, False, "two"),
    (25, "Im_Sbarra1", 80, 124, 35, 8, False, "two"),
    (26, "Im_Sbarra2", 136, 124, 25, 9, False, "two"),
    (27, "Im_Sbarra3", 195, 124, 25, 9, False, "two"),
    (28, "Im_Sbarra4", 241, 123, 35, 8, False, "two"),
    (29, "Im_Sbarra5", 299, 102, 23, 4, False, "two"),
    (30, "Im_AnanS1", 59, 102, 16, 10, False, "sixteen"),
    (31, "Im_AnanS2", 60, 115, 16, 11, False, "sixteen"),
    (32, "Im_AnanS3", 60, 130, 17, 11, False, "sixteen"),
    (33, "Im_FiammaS1", 118, 96, 23, 17, True, "sixteen"),
    (34, "Im_FiammaS2", 118, 114, 11, 13, False, "sixteen"),
    (35, "Im_FiammaS3", 118, 129, 12, 13, False, "sixteen"),
    (36, "Im_AnanC1", 172, 102, 16, 10, False, "sixteen"),
    (37, "Im_AnanC2", 171, 115, 16, 11, False, "sixteen"),
    (38, "Im_AnanC3", 170, 130, 17, 11, False, "sixteen"),
    (39, "Im_FiammaD1", 215, 96, 22, 18, False, "sixteen"),
    (40, "Im_FiammaD2", 226, 114, 11, 13, False, "sixteen"),
    (41, "Im_FiammaD3", 225, 129, 12, 13, False, "sixteen"),
    (42, "Im_AnanD1", 279, 102, 17, 10, False, "sixteen"),
    (43, "Im_AnanD2", 279, 114, 16, 11, False, "sixteen"),
    (44, "Im_AnanD3", 280, 127, 15, 13, False, "sixteen"),
    (45, "Im_Sbarra6", 106, 134, 7, 8, False, "two"),
    (46, "Im_Sbarra7", 138, 135, 9, 17, False, "two"),
    (47, "Im_Sbarra8", 209, 135, 9, 17, False, "two"),
    (48, "Im_Sbarra9", 243, 133, 7, 8, False, "two"),
    (49, "Im_AnanS4", 61, 143, 15, 14, False, "sixteen"),
    (50, "Im_AnanC4", 172, 143, 15, 14, False, "sixteen"),
    (51, "Im_AnanD4", 280, 142, 15, 14, False, "sixteen"),
    (52, "Im_Pelzo2", 294, 134, 26, 36, True, "sixteen"),
    (53, "Im_Gogo1_BrG", 72, 166, 15, 18, True, "sixteen"),
    (54, "Im_AnanS5", 62, 159, 13, 16, False, "sixteen"),
    (55, "Im_Gogo1", 84, 156, 38, 37, False, "sixteen"),
    (56, "Im_Gogo2", 125, 156, 39, 37, False, "sixteen"),
    (57, "Im_FiammaS5", 118, 160, 12, 14, True, "sixteen"),
    (58, "Im_Gogo1_BrS", 81, 140, 16, 30, False, "sixteen"),
    (59, "Im_Gogo2_BrS", 151, 140, 16, 31, False, "sixteen"),
    (60, "Im_Gogo2_BrG", 162, 166, 14, 18, True, "sixteen"),
    (61, "Im_Gogo3_BrG", 179, 166, 15, 18, True, "sixteen"),
    (62, "Im_AnanC5", 173, 159, 13, 16, True, "sixteen"),
    (63, "Im_Gogo3", 192, 157, 38, 35, False, "sixteen"),
    (64, "Im_Gogo4", 233, 154, 39, 38, False, "sixteen"),
    (65, "Im_FiammaD5", 225, 160, 12, 14, True, "sixteen"),
    (66, "Im_Gogo3_BrS", 189, 140, 16, 30, False, "sixteen"),
    (67, "Im_FiammaS4", 117, 144, 13, 13, False, "sixteen"),
    (68, "Im_FiammaD4", 225, 144, 13, 13, False, "sixteen"),
    (69, "Im_Gogo4_BrG", 270, 166, 15, 18, False, "sixteen"),
    (70, "Im_Gogo4_BrS", 258, 140, 16, 29, False, "sixteen"),
    (71, "Im_AnanD5", 281, 158, 14, 16, True, "sixteen"),
    (72, "Im_AnanS6", 65, 184, 15, 26, False, "sixteen"),
    (73, "Im_AnanS7", 58, 207, 23, 18, True, "sixteen"),
    (74, "Im_FiammaS6", 118, 190, 10, 19, False, "sixteen"),
    (75, "Im_FiammaS7", 117, 213, 15, 10, False, "two"),
    (76, "Im_AnanC6", 170, 185, 14, 25, False, "sixteen"),
    (77, "Im_AnanC7", 168, 207, 23, 18, True, "sixteen"),
    (78, "Im_FiammaD6", 227, 190, 10, 19, False, "sixteen"),
    (79, "Im_FiammaD7", 223, 213, 16, 10, False, "two"),
    (80, "Im_AnanD6", 277, 183, 14, 25, False, "sixteen"),
    (81, "Im_AnanD7", 274, 207, 22, 19, True, "sixteen"),
    (82, "Im_Botte1", 86, 202, 23, 23, False, "two"),
    (83, "Im_Gogo1_GsxG", 82, 192, 13, 12, False, "sixteen"),
    (84, "Im_Gogo1_GdxG", 100, 192, 13, 12, False, "sixteen"),
    (85, "Im_Gogo1_GsxS", 75, 185, 15, 12, True, "sixteen"),
    (86, "Im_Gogo1_GdxS", 105, 185, 15, 12, True, "sixteen"),
    (87, "Im_Botte2", 139, 202, 24, 24, False, "two"),
    (88, "Im_Gogo2_GsxG", 136, 192, 12, 12, False, "sixteen"),
    (89, "Im_Gogo2_GdxG", 154, 192, 12, 12, False, "sixteen"),
    (90, "Im_Gogo2_GsxS", 128, 185, 15, 12, True, "sixteen"),
    (91, "Im_Gogo2_GdxS", 159, 185, 15, 12, True, "sixteen"),
    (92, "Im_Botte3", 193, 202, 24, 23, False, "two"),
    (93, "Im_Gogo3_GsxG", 191, 192, 12, 12, False, "sixteen"),
    (94, "Im_Gogo3_GdxG", 207, 192, 12, 12, False, "sixteen"),
    (95, "Im_Gogo3_GsxS", 183, 185, 15, 12, True, "sixteen"),
    (96, "Im_Gogo3_GdxS", 212, 185, 15, 12, True, "sixteen"),
    (97, "Im_Botte4", 247, 202, 23, 23, False, "two"),
    (98, "Im_Gogo4_GsxG", 245, 192, 12, 12, False, "sixteen"),
    (99, "Im_Gogo4_GdxG", 260, 192, 12, 12, False, "sixteen"),
    (100, "Im_Gogo4_GsxS", 237, 185, 15, 12, True, "sixteen"),
    (101, "Im_Gogo4_GdxS", 265, 185, 15, 12, True, "sixteen"),
    (102, "Im_Pelzo1", 297, 171, 26, 32, False, "sixteen"),
    (103, "Im_Sbarra10", 300, 204, 26, 11, False, "two"),
    (104, "Im_BaseTop", 0, 0, 383, 342, False, "colour"),
    (105, "Puls_Open", 151, 279, 81, 41, False, "none"),
] + [
    (106 + d, "Im_Num%d" % d, 15 * d, 500, 9, 16, False, "two") for d in range(10)
] + [
    (116, "Im_NumBlank", 150, 500, 9, 16, False, "none"),
    (117, "Puls_Sx", 67, 395, 46, 45, False, "colour"),
    (118, "Puls_Dx", 271, 395, 46, 44, False, "colour"),
    (119, "Sh_Puls_Sx", 68, 394, 45, 45, False, "none"),
    (120, "Sh_Puls_Dx", 272, 395, 44, 44, False, "none"),
    (121, "Im_BaseSchermo", 48, 80, 289, 193, False, "none"),
]

ELEMENTS = [Element(*row) for row in _ROWS]
BY_NAME = {e.name: e for e in ELEMENTS}

SCREEN = (48, 80, 289, 193)  # the black LCD window of the case: left, top, width, height
WINDOW = (383, 580)


def screen_elements():
    """The 2- and 16-colour segment pictures, in painting order."""
    return [e for e in ELEMENTS if e.kind in ("two", "sixteen")]


def rect(name):
    e = BY_NAME[name]
    return (e.x, e.y, e.w, e.h)


assert [e.order for e in ELEMENTS] == list(range(1, 122))
assert len(screen_elements()) == 103
