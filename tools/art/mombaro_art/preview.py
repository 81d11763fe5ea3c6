"""Pictures of the whole window put together from the element pictures by
the window's painting rules, to look at the artwork as the program shows it."""

from PIL import Image

from .catalogue import BY_NAME, ELEMENTS, screen_elements

SCENERY = ["Im_Scaletta1", "Im_Scaletta2", "Im_Tanica1", "Im_Tanica2", "Im_Sbarra1", "Im_Sbarra2",
           "Im_Sbarra3", "Im_Sbarra4", "Im_Sbarra6", "Im_Sbarra7", "Im_Sbarra8", "Im_Sbarra9",
           "Im_Sbarra10", "Im_Pelzo1"]
BUTTONS = ["Puls_GameA", "Puls_GameB", "Puls_Time"]


def compose(pics, shown, digits=None, k=1):
    """Paint the window: every element named in shown, in painting order.
    digits maps a digit place (1 to 4) to the digit it shows. pics and the
    result are at scale k."""
    digits = digits or {}
    places = {BY_NAME["Im_NumPos%d" % n].order: n for n in range(1, 5)}
    out = Image.new("RGB", (383 * k, 580 * k), (0, 0, 0))
    for e in ELEMENTS:
        if e.order in places:
            d = digits.get(places[e.order])
            if d is None:
                continue
            im = pics["Im_Num%d" % d]
        elif e.name in shown:
            im = pics[e.name]
        else:
            continue
        rgb = im.convert("RGB")
        mask = None
        if e.transparent:
            key = rgb.getpixel((0, im.height - 1))
            mask = Image.new("L", im.size, 0)
            mask.putdata([0 if p == key else 255 for p in rgb.getdata()])
        out.paste(rgb, (e.x * k, e.y * k), mask)
    return out


def full_console(pics, k=1):
    """The cover opened: every segment lit but PM, the clock at 12:00."""
    shown = {"Im_Base"} | set(BUTTONS)
    shown |= {e.name for e in screen_elements() if not e.name.startswith("Im_Num") and e.name != "Im_TimePM"}
    return compose(pics, shown, {1: 1, 2: 2, 3: 0, 4: 0}, k)


def game_console(pics, k=1):
    """A game of Game A in progress."""
    shown = {"Im_Base", "Im_GameA"} | set(BUTTONS) | set(SCENERY)
    shown |= {"Im_Gogo2", "Im_Botte2", "Im_Gogo2_BrG", "Im_Gogo2_GsxG", "Im_Gogo2_GdxS"}
    shown |= {"Im_AnanS3", "Im_AnanC3", "Im_AnanD1", "Im_FiammaS1"}
    return compose(pics, shown, {2: 0, 3: 0, 4: 0}, k)


def closed_console(pics, k=1):
    return compose(pics, {"Im_Base", "Im_BaseTop"} | set(BUTTONS), k=k)


def pressed_console(pics, k=1):
    """Game B held and the left arrow key down."""
    shown = {"Im_Base", "Puls_GameA", "Puls_Time", "Puls_Sx", "Im_GameB"}
    return compose(pics, shown, {2: 1, 3: 2, 4: 0}, k)


def write(pics, folder, scaled=None):
    """The previews of the 1x pictures pics; scaled maps 2 and 3 to the
    pictures at that scale, to preview the window drawn at 2x and 3x too and
    a region of the screen at the three scales side by side."""
    import os
    os.makedirs(folder, exist_ok=True)
    scaled = scaled or {}
    views = {
        "full": full_console,
        "game": game_console,
        "closed": closed_console,
        "pressed": pressed_console,
        "play": play_console,
        "clock": clock_console,
    }
    written = []
    for name, view in views.items():
        im = view(pics)
        path = os.path.join(folder, "preview_%s.png" % name)
        im.save(path)
        screen = im.crop((48, 80, 337, 273)).resize((289 * 3, 193 * 3), Image.NEAREST)
        spath = os.path.join(folder, "preview_%s_screen3x.png" % name)
        screen.save(spath)
        written += [path, spath]
        for k, kpics in sorted(scaled.items()):
            path = os.path.join(folder, "preview_%s_%dx.png" % (name, k))
            view(kpics, k).save(path)
            written.append(path)
    if scaled:
        # the juggler at position 2 and what is around him, all enlarged to 6x
        x, y, w, h = 120, 130, 64, 100
        row = [(1, pics)] + sorted(scaled.items())
        out = Image.new("RGB", (len(row) * (w * 6 + 8), h * 6), (40, 40, 40))
        for n, (k, kpics) in enumerate(row):
            part = full_console(kpics, k).crop((x * k, y * k, (x + w) * k, (y + h) * k))
            out.paste(part.resize((w * 6, h * 6), Image.NEAREST), (n * (w * 6 + 8), 0))
        path = os.path.join(folder, "preview_scales.png")
        out.save(path)
        written.append(path)
    return written


# A moment of Game A: the juggler at position 1 waits for the left pineapple,
# the other two are in the air, a flame comes down on the right, one miss
# has been counted and the score is 127.
PLAY = {"Im_GameA", "Im_Miss1", "Im_Gogo1", "Im_Botte1", "Im_Gogo1_BrG", "Im_Gogo1_GsxG", "Im_Gogo1_GdxS",
        "Im_AnanS4", "Im_AnanC2", "Im_AnanD3", "Im_FiammaD3"}
PLAY_SCORE = {2: 1, 3: 2, 4: 7}


def play_console(pics, k=1):
    shown = {"Im_Base"} | set(BUTTONS) | set(SCENERY) | PLAY
    return compose(pics, shown, PLAY_SCORE, k)


# The clock at 10:08 in the evening: scenery, the time, the colon and PM.
CLOCK_DIGITS = {1: 1, 2: 0, 3: 0, 4: 8}


def clock_console(pics, k=1):
    shown = {"Im_Base", "Im_TimePM", "Im_TimePP"} | set(BUTTONS) | set(SCENERY)
    return compose(pics, shown, CLOCK_DIGITS, k)
