"""Bedroom sheet: the night nursery of bedtime and lullaby. The cradle (back, front with its
rockers), the mobile that hangs over it, the blanket, the bedside lamp with its pull cord and
its glow, the pacifier, the gramophone (box and horn), five records and the empty record place,
the three instruments (chimes, triangle; the rattle is the toy's), the top strip with its two
arrows, the dark of the room when the lamp is off, and the music-note and sleep particles.
The night background goes to the Backgrounds sheet."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, CREAM, LAVENDER, LEAF, MINT, PINK, SKY, WHITE, WOOD,
                    circle, darker, ellipse, group, lighter, line, path, rect, round_star,
                    save_sheet_config)
from backgrounds import clear_of_edges

NIGHT = "#3E4A7A"
NIGHT_WALL = "#55639A"


def bg_nursery():
    W, H = 2400, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, 0, s.lin(NIGHT, NIGHT_WALL)))
    # a window with the moon and stars, right of the cradle; with the curtains of the mosquito
    # night around it, it stays inside the middle 1440 (a 4:3 screen)
    wx, wy = 1480, 290
    s.add(rect(wx, wy, 340, 300, 40, "#2B3361", lighter(WOOD, 0.2), 14),
          circle(wx + 240, wy + 90, 52, "#FFF2B8"), circle(wx + 262, wy + 74, 45, "#2B3361"))
    for x, y, r in ((60, 70, 12), (110, 200, 9), (290, 240, 11), (180, 50, 8)):
        s.add(path(round_star(wx + x, wy + y, r, r * 0.45), "#FFF2B8"))
    s.add(line(wx + 170, wy, wx + 170, wy + 300, lighter(WOOD, 0.2), 10),
          line(wx, wy + 150, wx + 340, wy + 150, lighter(WOOD, 0.2), 10))
    # soft stars on the wallpaper
    import random
    rnd = random.Random(31)
    for _ in range(40):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(40, 700)
        if wx - 20 < x < wx + 360 and wy - 20 < y < wy + 320:
            continue
        r = rnd.uniform(8, 16)
        if not clear_of_edges(x, r):
            continue
        s.add(path(round_star(x, y, r, r * 0.46), WHITE, None, opacity=0.18))
    # floor and skirting
    s.add(rect(0, 760, W, 34, 0, darker(LAVENDER, 0.35)),
          rect(0, 794, W, H - 794, 0, s.lin("#7A6A9A", "#5E5280")))
    s.add(ellipse(1200, 930, 620, 110, darker(PINK, 0.25), None, opacity=0.55))
    return s


def cradle_back():
    s = Svg(620, 360)
    col = lighter(WOOD, 0.15)
    out = darker(WOOD, 0.35)
    s.add(path("M30,330 L30,120 Q30,20 130,20 L160,20 Q190,20 190,60 L190,200 L590,200 L590,330 Z",
               s.lin(lighter(col, 0.2), col), out, 6),
          rect(60, 210, 500, 110, 30, lighter(CREAM, 0.2), darker(CREAM, 0.25), 5))
    return s


def cradle_front():
    s = Svg(660, 300)
    col = WOOD
    out = darker(WOOD, 0.35)
    s.add(path("M30,70 L630,70 Q640,70 636,84 L600,200 Q590,226 560,226 L100,226 Q70,226 60,200 "
               "L24,84 Q20,70 30,70 Z", s.lin(lighter(col, 0.25), col), out, 6))
    for x in range(110, 560, 90):
        s.add(path(round_star(x + 20, 150, 22, 10), lighter(BUTTER, 0.2), darker(BUTTER, 0.25), 3))
    # rockers
    s.add(path("M20,250 Q330,330 640,250", None, out, 22), path("M20,250 Q330,330 640,250", None, lighter(col, 0.1), 12),
          rect(120, 220, 26, 50, 8, col, out, 5), rect(514, 220, 26, 50, 8, col, out, 5))
    return s


def mobile():
    s = Svg(320, 300)
    out = darker(LAVENDER, 0.35)
    s.add(line(160, 0, 160, 70, out, 6), path("M30,80 Q160,40 290,80", None, out, 7))
    for x, y, kind, c in ((40, 170, "star", BUTTER), (110, 210, "moon", SKY), (210, 210, "heart", PINK),
                          (280, 170, "star", MINT)):
        s.add(line(x, 78 if x in (40, 280) else 62, x, y - 34, out, 3))
        if kind == "star":
            s.add(path(round_star(x, y, 34, 16), c, darker(c, 0.3), 4))
        elif kind == "moon":
            s.add(circle(x, y, 32, c, darker(c, 0.3), 4), circle(x + 14, y - 10, 26, WHITE, None, opacity=0.0),
                  path("M%g,%g A32,32 0 1 0 %g,%g A24,24 0 1 1 %g,%g Z" % (x + 10, y - 30, x + 10, y + 30, x + 10, y - 30),
                       lighter(c, 0.4)))
        else:
            from svgkit import heart_path
            s.add(path(heart_path(x, y - 8, 30), c, darker(c, 0.3), 4))
    return s


def blanket():
    """A soft quilt, as wide as the cradle's front (the scene stretches it when it is pulled up):
    a rounded top fold, sides that bow out a little and a scalloped hem."""
    s = Svg(660, 220)
    col = SKY
    out = darker(col, 0.3)
    body = ("M26,44 Q330,6 634,44 Q652,120 640,186 Q600,212 560,192 Q520,214 480,192 Q440,214 400,192 "
            "Q360,214 320,192 Q280,214 240,192 Q200,214 160,192 Q120,214 80,192 Q40,212 20,186 "
            "Q8,120 26,44 Z")
    s.add(path(body, s.lin(lighter(col, 0.25), col), out, 6))
    for i in range(1, 6):
        x = 26 + i * 101
        s.add(path("M%g,%g Q%g,120 %g,196" % (x, 30 + abs(3 - i) * 3, x + (i - 3) * 4, x), None,
                   lighter(col, 0.45), 4))
    s.add(path("M20,116 Q330,104 640,116", None, lighter(col, 0.45), 4))
    for x in (76, 177, 278, 379, 480, 581):
        s.add(path(round_star(x, 76, 15, 7), WHITE, None, opacity=0.8))
        s.add(circle(x, 156, 7, WHITE, None, opacity=0.8))
    # the turned-down top fold
    s.add(path("M26,44 Q330,6 634,44 Q636,60 630,70 Q330,34 30,70 Q24,60 26,44 Z", WHITE, None,
               opacity=0.6))
    return s


def lamp():
    s = Svg(240, 380)
    shade = BUTTER
    s.add(rect(104, 150, 32, 170, 12, lighter(WOOD, 0.2), darker(WOOD, 0.35), 5),
          ellipse(120, 340, 80, 26, WOOD, darker(WOOD, 0.35), 6),
          path("M60,30 L180,30 L222,170 Q120,190 18,170 Z", s.lin(lighter(shade, 0.35), shade),
               darker(shade, 0.3), 6),
          path("M60,30 L180,30 L186,50 Q120,60 54,50 Z", WHITE, None, opacity=0.45))
    return s


def lamp_glow():
    s = Svg(700, 700)
    s.add(circle(350, 350, 350, s.rad("#FFF2B8", "#FFF2B8", o1=0.55, o2=0)))
    return s


def lamp_cord():
    s = Svg(70, 170)
    out = darker(BUTTER, 0.45)
    s.add(line(35, 0, 35, 118, out, 5), circle(35, 136, 22, s.lin(lighter(CORAL, 0.25), CORAL), darker(CORAL, 0.3), 5),
          circle(28, 128, 6, WHITE, None, opacity=0.7))
    return s


def night_shade():
    s = Svg(64, 64)
    s.add(rect(0, 0, 64, 64, 0, "#141A3A"))
    return s


def pacifier():
    """A pacifier seen from the front, sized for the baby's mouth (the scene shows it at the
    strip item's size): a small shield over the lips, its button, the ring hanging below. It
    stays below the nose."""
    s = Svg(150, 150)
    c = PINK
    out = darker(c, 0.32)
    s.add(circle(75, 100, 20, None, darker(MINT, 0.3), 9), circle(75, 100, 20, None, MINT, 4),
          ellipse(75, 66, 42, 22, s.lin(lighter(c, 0.3), c), out, 5),
          circle(52, 66, 5, darker(c, 0.15)), circle(98, 66, 5, darker(c, 0.15)),
          circle(75, 68, 11, lighter(BUTTER, 0.3), darker(BUTTER, 0.3), 4),
          ellipse(62, 58, 10, 5, WHITE, None, opacity=0.6))
    return s


def gramophone_box():
    s = Svg(460, 300)
    col = "#B8744A"
    out = darker(col, 0.35)
    s.add(rect(20, 90, 420, 190, 28, s.lin(lighter(col, 0.25), col), out, 6),
          rect(50, 130, 360, 120, 20, darker(col, 0.12), None),
          ellipse(230, 90, 200, 40, darker(col, 0.2), out, 6),
          ellipse(230, 84, 170, 30, "#3F3550", None),
          circle(380, 190, 20, BUTTER, darker(BUTTER, 0.3), 5),
          rect(372, 150, 16, 40, 6, lighter(WOOD, 0.2), out, 4))
    return s


def gramophone_horn():
    s = Svg(360, 380)
    col = BUTTER
    out = darker(col, 0.35)
    # the brass neck from the horn's narrow end down to its foot on the box's top, right of the
    # record (the scene stands the foot there)
    neck = "M168,196 Q214,238 228,306"
    s.add(path(neck, None, out, 22), path(neck, None, lighter(col, 0.1), 12),
          ellipse(228, 314, 30, 11, darker(col, 0.15), out, 5),
          path("M150,210 Q170,120 250,40 Q330,-10 350,60 Q360,150 270,200 Q200,230 150,210 Z",
               s.lin(lighter(col, 0.3), col), out, 6),
          ellipse(300, 100, 42, 70, darker(col, 0.25), out, 5, rot=40),
          ellipse(300, 100, 26, 48, "#3F3550", None, rot=40))
    return s


RECORD_COLOURS = [CORAL, SKY, LEAF, LAVENDER, BUTTER]


def record(label):
    s = Svg(220, 220)
    s.add(circle(110, 110, 104, "#3F3550", "#2A2338", 5))
    for r in (88, 72, 58):
        s.add(circle(110, 110, r, None, "#5A4E6E", 3))
    s.add(circle(110, 110, 40, label, darker(label, 0.3), 4),
          path(round_star(110, 110, 22, 10), WHITE, None, opacity=0.85),
          circle(110, 110, 5, "#2A2338"),
          path("M50,60 Q70,40 96,34", None, WHITE, 6, opacity=0.35))
    return s


def record_empty():
    s = Svg(220, 220)
    s.add(circle(110, 110, 96, WHITE, None, opacity=0.15),
          circle(110, 110, 96, None, WHITE, 6, opacity=0.6),
          circle(110, 110, 30, None, WHITE, 5, opacity=0.6))
    return s


def chimes():
    s = Svg(180, 180)
    out = darker(WOOD, 0.35)
    s.add(rect(20, 16, 140, 20, 8, WOOD, out, 5))
    for i, (h, c) in enumerate(zip((110, 96, 82, 68, 56), (CORAL, BUTTER, LEAF, SKY, LAVENDER))):
        x = 34 + i * 28
        s.add(line(x + 8, 36, x + 8, 48, out, 3),
              rect(x, 48, 16, h, 7, s.lin(lighter(c, 0.3), c), darker(c, 0.3), 4))
    return s


def triangle():
    s = Svg(180, 180)
    col = "#C9CFE0"
    out = darker(col, 0.4)
    s.add(line(90, 6, 90, 30, out, 4),
          path("M90,30 L160,150 L30,150 Z", None, out, 16),
          path("M90,30 L160,150 L30,150 Z", None, lighter(col, 0.3), 8),
          line(130, 60, 170, 20, darker(WOOD, 0.3), 8), circle(170, 20, 8, CORAL, darker(CORAL, 0.3), 3))
    return s


def strip():
    s = Svg(1280, 200)
    s.add(rect(6, 6, 1268, 188, 60, s.lin(lighter(LAVENDER, 0.45), lighter(LAVENDER, 0.15)),
               darker(LAVENDER, 0.3), 6),
          rect(30, 18, 1220, 40, 20, WHITE, None, opacity=0.35))
    return s


def arrow(right):
    """An arrow on an end cap of the strip; the cap covers the item that waits past the view."""
    s = Svg(190, 190)
    c = LEAF
    out = darker(c, 0.3)
    cap = lighter(LAVENDER, 0.3)
    s.add(rect(6, 6, 178, 178, 56, cap, darker(LAVENDER, 0.3), 6))
    pts = "M70,44 L140,95 L70,146 Z" if right else "M120,44 L50,95 L120,146 Z"
    s.add(path(pts, s.lin(lighter(c, 0.3), c), out, 8))
    return s


def note():
    s = Svg(80, 80)
    s.add(ellipse(26, 60, 16, 12, WHITE, None, rot=-20), rect(36, 10, 7, 52, 3, WHITE),
          path("M40,10 Q62,18 64,36 Q54,26 42,26 Z", WHITE))
    return s


def zzz():
    s = Svg(80, 80)
    s.add(path("M14,14 L66,14 L14,66 L66,66", None, WHITE, 10))
    return s


def build(root):
    folder = os.path.join(root, "Bedroom")
    pics = (("cradle_back", cradle_back), ("cradle_front", cradle_front), ("mobile", mobile),
            ("blanket", blanket), ("lamp", lamp), ("lamp_glow", lamp_glow),
            ("lamp_cord", lamp_cord), ("night_shade", night_shade), ("pacifier", pacifier),
            ("gramophone_box", gramophone_box), ("gramophone_horn", gramophone_horn),
            ("record_empty", record_empty), ("chimes", chimes), ("triangle", triangle),
            ("strip", strip), ("arrow_left", lambda: arrow(False)),
            ("arrow_right", lambda: arrow(True)), ("note", note), ("zzz", zzz))
    for name, fn in pics:
        fn().save(folder, name)
    for i, c in enumerate(RECORD_COLOURS):
        record(c).save(folder, "record_%d" % (i + 1))
    bg_nursery().save(os.path.join(root, "Backgrounds"), "bg_nursery")
    # Pages by use: the item strip of several minigames, the bed and lamp of bedtime, mosquitoes
    # and lullaby, the lullaby's music makers
    save_sheet_config(folder, {"pages": [
        ["strip", "arrow_left", "arrow_right"],
        ["cradle_back", "cradle_front", "mobile", "blanket", "lamp", "lamp_glow", "lamp_cord",
         "night_shade", "pacifier", "zzz"],
        ["gramophone_box", "gramophone_horn", "record_empty", "chimes", "triangle", "note"] +
        ["record_%d" % (i + 1) for i in range(len(RECORD_COLOURS))]]})
