"""Parents sheet: what the grown-ups see and the break screen. The quiet corner button of the
home scene, the keys and dots of the grown-up's task, the tiles and icons of the parents'
corner (which minigames, assist mode, the break reminder, sound and music) and the calm night
of the break screen (the moon, stars). Flat pastel like the rest; no text in any picture."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, CREAM, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE,
                    circle, darker, ellipse, lighter, line, path, rect, round_star, rounded_poly,
                    save_sheet_config)

INK = "#4A3B47"


def corner():
    """Small and pale: a grown-up's hand holding a child's, on a soft disc (no call to play)."""
    s = Svg(110, 110)
    col = lighter(LAVENDER, 0.25)
    out = darker(LAVENDER, 0.12)
    s.add(circle(55, 55, 48, s.lin(lighter(col, 0.3), col), out, 4))
    # a big and a small figure, hand in hand
    s.add(circle(42, 34, 9, WHITE, out, 3), circle(70, 50, 7, WHITE, out, 3),
          path("M30,84 Q30,50 42,48 Q54,50 54,84 Z", WHITE, out, 3),
          path("M62,84 Q62,62 70,61 Q78,62 78,84 Z", WHITE, out, 3),
          path("M52,64 Q58,70 64,68", None, out, 3))
    return s


def card():
    """The parents' panel: the pop-up card of the UI sheet, larger."""
    w, h = 1360, 960
    s = Svg(w, h)
    out = darker(PEACH, 0.3)
    s.add(rect(14, 26, w - 28, h - 40, 56, darker(CREAM, 0.12)),
          rect(10, 10, w - 20, h - 36, 56, s.lin("#FFFCF5", CREAM), out, 6),
          path("M10,66 Q10,10 66,10 L%d,10 Q%d,10 %d,66 L%d,140 Q%d,170 10,140 Z"
               % (w - 66, w - 10, w - 10, w - 10, w // 2), s.lin(lighter(SKY, 0.2), SKY), out, 6),
          rect(80, 30, 360, 22, 11, WHITE, None, opacity=0.35))
    return s


def key():
    s = Svg(150, 150)
    col = CREAM
    out = darker(PEACH, 0.28)
    s.add(rect(8, 14, 134, 128, 34, darker(PEACH, 0.12)),
          rect(8, 8, 134, 126, 34, s.lin("#FFFFFF", col), out, 5),
          rect(30, 18, 60, 12, 6, WHITE, None, opacity=0.6))
    return s


def dot(full):
    s = Svg(50, 50)
    out = darker(LEAF, 0.3)
    if full:
        s.add(circle(25, 25, 19, s.lin(lighter(LEAF, 0.3), LEAF), out, 4))
    else:
        s.add(circle(25, 25, 19, lighter(LEAF, 0.7), lighter(out, 0.3), 4))
    return s


def tile():
    """The frame of one choice of the panel."""
    s = Svg(220, 190)
    out = darker(SKY, 0.2)
    s.add(rect(8, 14, 204, 168, 36, darker(CREAM, 0.1)),
          rect(8, 8, 204, 166, 36, s.lin("#FFFFFF", lighter(SKY, 0.6)), out, 5))
    return s


def tile_chosen():
    """The ring round the chosen tile, with a tick in its corner."""
    s = Svg(240, 210)
    out = darker(LEAF, 0.3)
    s.add(rect(6, 6, 228, 198, 44, None, LEAF, 10),
          circle(206, 34, 26, s.lin(lighter(LEAF, 0.3), LEAF), out, 4),
          path("M193,34 L203,45 L221,24", None, WHITE, 8))
    return s


def _badge(s, cx, cy, r, col):
    s.add(circle(cx, cy, r, s.lin(lighter(col, 0.3), col), darker(col, 0.3), 3))


def games(n):
    """Five or nine little coloured badges: which minigames the selection deals."""
    s = Svg(170, 130)
    cols = [MINT, SKY, LAVENDER, BUTTER, PINK, PEACH, CORAL, LEAF, lighter(SKY, 0.2)]
    if n == 5:
        spots = [(45, 38), (85, 38), (125, 38), (65, 88), (105, 88)]
        r = 19
    else:
        spots = [(45 + 40 * (i % 3), 25 + 40 * (i // 3)) for i in range(9)]
        r = 16
    for (x, y), col in zip(spots, cols):
        _badge(s, x, y, r, col)
        s.add(path(round_star(x, y, r * 0.45, r * 0.2), WHITE, None))
    return s


def assist():
    """A finger tapping, rings round the tip: tap to place."""
    s = Svg(170, 130)
    out = darker(PEACH, 0.35)
    for r, o in ((46, 0.35), (30, 0.6)):
        s.add(circle(70, 42, r, None, SKY, 6, opacity=o))
    s.add(path(rounded_poly([(58, 40), (82, 40), (84, 86), (116, 92), (118, 124), (52, 124),
                             (50, 96), (58, 90)], 10), s.lin("#FFE3D1", PEACH), out, 5),
          ellipse(70, 46, 7, 5, WHITE, None, opacity=0.6))
    return s


def clock(off=False):
    """A round clock with a crescent moon beside it; crossed out for "no reminder"."""
    s = Svg(170, 130)
    out = darker(SKY, 0.35)
    s.add(circle(78, 68, 50, s.lin("#FFFFFF", lighter(SKY, 0.5)), out, 6),
          line(78, 68, 78, 38, out, 7), line(78, 68, 98, 78, out, 7), circle(78, 68, 6, out),
          path("M128,18 A22,22 0 1 0 150,48 A17,17 0 1 1 128,18 Z", BUTTER, darker(BUTTER, 0.3), 4))
    if off:
        s.add(line(34, 112, 124, 22, WHITE, 16), line(34, 112, 124, 22, CORAL, 9))
    return s


def speaker():
    s = Svg(170, 130)
    out = darker(BUTTER, 0.4)
    s.add(path(rounded_poly([(40, 50), (64, 50), (94, 22), (94, 108), (64, 80), (40, 80)], 8),
               s.lin(lighter(BUTTER, 0.3), BUTTER), out, 5))
    for r in (22, 40):
        d = "M%g,%g A%g,%g 0 0 1 %g,%g" % (104 + r * 0.3, 65 - r * 0.8, r, r, 104 + r * 0.3, 65 + r * 0.8)
        s.add(path(d, None, out, 8))
    return s


def note():
    s = Svg(170, 130)
    col = LAVENDER
    out = darker(col, 0.35)
    s.add(path("M70,96 L70,26 L128,14 L128,84", None, out, 9),
          path("M70,26 L128,14 L128,34 L70,46 Z", out, out, 3),
          ellipse(58, 98, 18, 13, s.lin(lighter(col, 0.3), col), out, 5, rot=-20),
          ellipse(116, 86, 18, 13, s.lin(lighter(col, 0.3), col), out, 5, rot=-20))
    return s


def off_mark():
    """Laid over a switch's icon while it is off."""
    s = Svg(170, 130)
    s.add(line(30, 116, 140, 14, WHITE, 18), line(30, 116, 140, 14, CORAL, 10))
    return s


def moon():
    """A big sleeping crescent moon."""
    s = Svg(420, 420)
    col = BUTTER
    out = darker(col, 0.3)
    d = "M250,40 A170,170 0 1 0 380,300 A140,140 0 1 1 250,40 Z"
    glow = lighter(col, 0.5)  # a soft halo that fades out into the night, no edge
    s.add(circle(210, 200, 205, s.rad(glow, glow, o1=0.35, o2=0)),
          path(d, s.lin(lighter(col, 0.4), col), out, 7),
          path("M120,220 Q140,238 160,222", None, out, 6),
          ellipse(118, 262, 16, 9, PINK, None, opacity=0.7))
    return s


def cloud():
    """The soft cloud the baby sleeps on."""
    s = Svg(700, 260)
    out = darker(LAVENDER, 0.15)
    puffs = [(130, 150, 100), (250, 110, 120), (400, 100, 130), (540, 140, 105), (350, 170, 120)]
    for x, y, r in puffs:
        s.add(circle(x, y + 8, r, darker(LAVENDER, 0.1), None, opacity=0.6))
    for x, y, r in puffs:
        s.add(circle(x, y, r, s.lin("#FFFFFF", lighter(LAVENDER, 0.45)), out, 5))
    for x, y, r in puffs:  # the inner outlines vanish under one more white fill
        s.add(circle(x, y, r - 4, s.lin("#FFFFFF", lighter(LAVENDER, 0.45))))
    return s


def night_sky():
    """Deep, soft night over the whole screen (stretched), a few stars."""
    s = Svg(400, 240)
    s.add(rect(0, 0, 400, 240, 0, s.lin("#3B4A7A", "#6B5E9E")))
    return s


def star():
    s = Svg(60, 60)
    s.add(path(round_star(30, 30, 24, 10), lighter(BUTTER, 0.2), darker(BUTTER, 0.2), 3))
    return s


def build(root):
    folder = os.path.join(root, "Parents")
    for name, fn in (("corner", corner), ("card", card), ("key", key), ("dot", lambda: dot(False)),
                     ("dot_full", lambda: dot(True)), ("tile", tile), ("tile_chosen", tile_chosen),
                     ("games5", lambda: games(5)), ("games9", lambda: games(9)),
                     ("assist", assist), ("clock", clock), ("clock_off", lambda: clock(True)),
                     ("speaker", speaker), ("note", note), ("off_mark", off_mark),
                     ("moon", moon), ("night_sky", night_sky), ("star", star),
                     ("cloud", cloud)):
        fn().save(folder, name)
    # the home scene shows only the corner button until a grown-up opens the rest
    save_sheet_config(folder, {"pages": [["corner"], ["moon", "night_sky", "star", "cloud"]]})
