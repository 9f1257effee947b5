"""The wearable items of the top menu (MenuItems/diaper, MenuItems/Onesie, MenuItems/diaper-2):
12 diapers, 10 onesies, 10 pairs of socks with their menu button icons, 9 bibs.

An item dropped on the baby keeps the size it is dragged at (the catalogue's ImgeSize) and
sits centred on its target point on the baby. So every item is drawn in baby space (the
babies' shared layout, origin at the baby's centre, y down), around the centre of the baby's
slot it covers, scaled by ITEM_SCALE, inside a picture of the catalogue size. A scene that
dresses a baby shows it at ITEM_SCALE and puts the target points on the slot centres of
layout.json ("BabyDiaper", "BabyClothes", "Socks", "Bib"); every baby set shares that layout,
so each item fits each baby."""

import math
import os

from babies import BABIES, DIAPER_SHAPE, FEET, LAYOUT, ONESIE_SHAPE
from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, MINT, PINK, SKY, WHITE, circle,
                    darker, ellipse, group, heart_path, lighter, path, rect, round_star)

ITEM_SCALE = 0.64

# category -> (slot it covers, picture size = the catalogue's ImgeSize)
KINDS = {
    "diaper": ("BabyDiaper", (220, 140)),
    "onesie": ("BabyClothes", (372, 500)),
    "socks": ("Socks", (375, 140)),
    "bib": ("Bib", (200, 200)),
}
ICON_SIZE = (150, 150)

# Every garment colour must read against every baby's skin (no peach or sand that a dressed
# baby would seem to wear as bare skin): checked below against the four skins.
COLOURS = [SKY, PINK, MINT, BUTTER, LAVENDER, "#7FC4F2", CORAL, LEAF, "#9FD8E8", "#F7A1C4",
           "#C9E7A7", "#B9A7F2"]
MIN_SKIN_CONTRAST = 24  # CIE76 colour difference


def _lab(col):
    r, g, b = (int(col.lstrip("#")[i:i + 2], 16) / 255 for i in (0, 2, 4))
    lin = [((c + 0.055) / 1.055) ** 2.4 if c > 0.04045 else c / 12.92 for c in (r, g, b)]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (x, y, z)]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def check_against_skins(colours):
    for col in colours:
        for name, b in BABIES.items():
            d = sum((p - q) ** 2 for p, q in zip(_lab(col), _lab(b["skin"]))) ** 0.5
            if d < MIN_SKIN_CONTRAST:
                raise ValueError("garment colour %s is too close to %s's skin %s (%.0f)" % (
                    col, name, b["skin"], d))


check_against_skins(COLOURS)
PATTERNS = ["plain", "dots", "stripes", "stars", "hearts", "moon", "flower", "dots", "stripes",
            "stars", "hearts", "flower"]


def on_baby(kind, children, defs_from):
    slot, (w, h) = KINDS[kind]
    (px, py), _ = LAYOUT[slot]
    svg = Svg(w, h)
    svg.defs = defs_from.defs
    svg.add(group(children, "translate(%g %g) scale(%g) translate(%g %g)" % (
        w / 2, h / 2, ITEM_SCALE, -px, py)))
    return svg


def outline(col):
    return darker(col, 0.3)


def sprinkle(pattern, col, spots):
    """Small decorations at the given baby-space points."""
    deco = lighter(col, 0.65) if pattern in ("dots", "stripes") else WHITE
    out = outline(col)
    k = []
    for i, (x, y) in enumerate(spots):
        if pattern == "dots":
            k.append(circle(x, y, 9, deco, None))
        elif pattern == "stars":
            k.append(path(round_star(x, y, 15, 7), BUTTER, darker(BUTTER, 0.3), 3))
        elif pattern == "hearts":
            k.append(path(heart_path(x, y, 13), CORAL if col != CORAL else WHITE, out, 3))
        elif pattern == "moon" and i % 2 == 0:
            k.append(path("M%g,%g a14,14 0 1 0 0,28 a18,18 0 0 1 0,-28 Z" % (x + 4, y - 14),
                          BUTTER, darker(BUTTER, 0.3), 3))
        elif pattern == "flower":
            for a in range(0, 360, 72):
                r = math.radians(a)
                k.append(circle(x + 8 * math.cos(r), y + 8 * math.sin(r), 6, WHITE, out, 2))
            k.append(circle(x, y, 5, BUTTER, None))
    return k


def diaper_item(n):
    col = COLOURS[n - 1]
    pattern = PATTERNS[n - 1]
    s = Svg(0, 0)
    out = outline(col)
    body = lighter(col, 0.55)
    k = [path(DIAPER_SHAPE, s.lin(WHITE, body), out, 6),
         path("M-140,250 Q0,234 140,250", None, lighter(col, 0.3), 7)]
    if pattern == "stripes":
        for x in (-90, -30, 30, 90):
            k.append(path("M%g,246 Q%g,300 %g,340" % (x, x * 0.9, x * 0.55), None,
                          lighter(col, 0.2), 10))
    else:
        k.extend(sprinkle(pattern, col, ((-96, 276), (96, 276), (-40, 320), (40, 320))))
    k += [rect(-150, 236, 42, 30, 11, col, out, 4),
          rect(108, 236, 42, 30, 11, col, out, 4),
          path(round_star(0, 296, 20, 9), BUTTER, darker(BUTTER, 0.3), 3)]
    return on_baby("diaper", k, s)


def onesie_item(n):
    col = COLOURS[(n + 3) % len(COLOURS)]
    pattern = PATTERNS[(n + 1) % len(PATTERNS)]
    s = Svg(0, 0)
    out = outline(col)
    k = [path(ONESIE_SHAPE, s.lin(lighter(col, 0.3), col), out, 6),
         path("M-58,2 Q0,50 58,2", None, lighter(col, 0.55), 12),
         path("M-58,2 Q0,50 58,2", None, out, 4),
         path("M-190,108 Q-168,120 -144,114", None, lighter(col, 0.5), 7),
         path("M190,108 Q168,120 144,114", None, lighter(col, 0.5), 7)]
    if pattern == "stripes":
        for y in (120, 170, 250, 300):
            half = 142 if y < 280 else 118
            k.append(path("M%g,%g L%g,%g" % (-half, y, half, y), None, lighter(col, 0.5), 12))
    else:
        k.extend(sprinkle(pattern, col, ((-96, 110), (96, 110), (-100, 280), (100, 280),
                                         (-60, 320), (60, 320))))
    # a big chest picture, different on every onesie
    chest = ["star", "heart", "moon", "flower", "duck", "star", "heart", "moon", "flower", "duck"][n - 1]
    cc = [BUTTER, CORAL, BUTTER, PINK, BUTTER, WHITE, PINK, WHITE, BUTTER, CORAL][n - 1]
    co = darker(cc, 0.3) if cc != WHITE else out
    if chest == "star":
        k.append(path(round_star(0, 200, 40, 19), cc, co, 4))
    elif chest == "heart":
        k.append(path(heart_path(0, 200, 36), cc, co, 4))
    elif chest == "moon":
        k.append(path("M8,160 A40,40 0 1 0 8,240 A50,50 0 0 1 8,160 Z", cc, co, 4))
    elif chest == "flower":
        for a in range(0, 360, 72):
            r = math.radians(a - 90)
            k.append(circle(24 * math.cos(r), 200 + 24 * math.sin(r), 17, cc, co, 3))
        k.append(circle(0, 200, 14, BUTTER, darker(BUTTER, 0.3), 3))
    else:  # duck
        k += [ellipse(0, 212, 36, 26, cc, co, 4), circle(22, 182, 18, cc, co, 4),
              path("M36,180 l18,4 l-18,6 Z", "#FF9F43", darker("#FF9F43", 0.3), 3),
              circle(26, 178, 3.5, "#4A3B47", None)]
    for x in (-26, 0, 26):
        k.append(circle(x, 352 - abs(x) * 0.35, 6, WHITE, out, 3))
    return on_baby("onesie", k, s)


def one_sock(x, y, rot, col, pattern, s, sx):
    out = outline(col)
    body = s.lin(lighter(col, 0.25), col)
    t = "rotate(%g %g %g)" % (rot, x, y)
    k = [rect(x - sx * 20 - 28, y - 50, 56, 52, 18, body, out, 6, rot=None),
         ellipse(x, y, 54, 47, body, out, 6),
         rect(x - sx * 20 - 32, y - 62, 64, 22, 11, lighter(col, 0.5), out, 4)]
    if pattern == "stripes":
        k += [path("M%g,%g q40,8 80,0" % (x - 40, y - 8), None, lighter(col, 0.6), 9),
              path("M%g,%g q36,8 72,0" % (x - 36, y + 16), None, lighter(col, 0.6), 9)]
    else:
        k.extend(sprinkle(pattern, col, ((x - 18, y - 6), (x + 20, y + 14))))
    # a soft heel and toe patch
    k.append(path("M%g,%g a40,34 0 0 0 %g,0" % (x + sx * 16 - 24, y + 30, 48), None,
                  lighter(col, 0.55), 8))
    return [group(k, t)]


def socks_item(n):
    col = COLOURS[(n + 6) % len(COLOURS)]
    pattern = PATTERNS[(n + 2) % len(PATTERNS)]
    s = Svg(0, 0)
    k = []
    for x, y, rot in FEET:
        k += one_sock(x, y, rot, col, pattern, s, 1 if x > 0 else -1)
    return on_baby("socks", k, s), col, pattern


def socks_icon(col, pattern):
    """The menu button of a pair of socks: the pair drawn big, side by side."""
    w, h = ICON_SIZE
    s = Svg(w, h)
    k = []
    for x, sx in ((-56, -1), (56, 1)):
        k += one_sock(x, 16, sx * 10, col, pattern, s, sx)
    # the pair spans about 226 units and 130 high: scaled to fit the button with a little room
    s.add(group(k, "translate(%g %g) scale(0.62)" % (w / 2, h / 2 - 6)))
    return s


def bib_item(n):
    col = COLOURS[(n + 8) % len(COLOURS)]
    pattern = PATTERNS[(n + 4) % len(PATTERNS)]
    s = Svg(0, 0)
    out = outline(col)
    k = []
    for i in range(11):  # scalloped trim behind the edge
        a = math.radians(10 + i * 16)
        k.append(circle(118 * math.cos(a), 18 + 86 * math.sin(a), 16, WHITE, out, 4))
    k.append(ellipse(0, 18, 118, 86, s.lin(lighter(col, 0.3), col), out, 6))
    if pattern == "stripes":
        for y in (14, 44, 74):
            half = math.sqrt(max(0.0, 1 - ((y - 18) / 86.0) ** 2)) * 108
            k.append(path("M%g,%g L%g,%g" % (-half, y, half, y), None, lighter(col, 0.5), 10))
    else:
        k.extend(sprinkle(pattern, col, ((-62, 30), (62, 30), (-30, 74), (30, 74))))
    centre = [heart_path(0, 50, 20), round_star(0, 50, 24, 11)][n % 2]
    k.append(path(centre, WHITE, out, 3))
    return on_baby("bib", k, s)


def build(root):
    base = os.path.join(root, "MenuItems")
    sheets = {name: os.path.join(base, name) for name in ("diaper", "Onesie", "diaper-2")}
    for n in range(1, 13):
        diaper_item(n).save(sheets["diaper"], "diaper_%d" % n)
    for n in range(1, 11):  # onesie 10 lives in the diaper sheet
        onesie_item(n).save(sheets["Onesie"] if n <= 9 else sheets["diaper"], str(n))
    for n in range(1, 11):
        pic, col, pattern = socks_item(n)
        pic.save(sheets["diaper"] if n <= 3 else sheets["diaper-2"], "socks_%d" % n)
        socks_icon(col, pattern).save(sheets["diaper-2"], "icon_socks_%d" % n)
    for n in range(1, 10):
        bib_item(n).save(sheets["diaper-2"] if n <= 3 else sheets["diaper"], "bib_%d" % n)
