"""Icons sheet: mg0..mg7, one big friendly object per minigame, drawn to sit inside the UI's
icon_badge ring (keep the drawing within a 170 px circle of the 200 px picture)."""

import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE, circle,
                    darker, ellipse, group, lighter, line, path, rect, round_star, rounded_poly)


def mg_clothes():
    s = Svg(200, 200)
    col = MINT
    out = darker(col, 0.32)
    d = ("M74,40 L46,48 Q28,54 22,70 L14,96 Q28,104 44,100 L44,140 Q46,164 72,172 Q100,182 128,172 "
         "Q154,164 156,140 L156,100 Q172,104 186,96 L178,70 Q172,54 154,48 L126,40 Q100,62 74,40 Z")
    s.add(path(d, s.lin(lighter(col, 0.3), col), out, 5),
          path("M74,40 Q100,62 126,40", None, WHITE, 6),
          path(round_star(100, 116, 20, 9), BUTTER, darker(BUTTER, 0.3), 3.5))
    for x in (88, 100, 112):
        s.add(circle(x, 166, 3.5, WHITE, out, 2))
    return s


def mg_bath():
    s = Svg(200, 200)
    col = SKY
    out = darker(col, 0.32)
    for x, y, r in ((60, 70, 20), (88, 56, 24), (120, 62, 22), (146, 76, 16), (104, 40, 12)):
        s.add(circle(x, y, r, s.rad(WHITE, lighter(SKY, 0.5)), darker(SKY, 0.15), 3.5))
    s.add(rect(18, 86, 164, 22, 11, lighter(col, 0.1), out, 5),
          path("M28,104 L172,104 Q170,156 130,162 L70,162 Q30,156 28,104 Z",
               s.lin(lighter(col, 0.3), col), out, 5),
          rect(56, 158, 14, 20, 6, out), rect(130, 158, 14, 20, 6, out),
          ellipse(70, 124, 18, 6, WHITE, None, opacity=0.5, rot=-10),
          path("M150,86 Q150,60 168,52", None, "#C9C3D6", 8))
    return s


def mg_bed():
    s = Svg(200, 200)
    col = LAVENDER
    out = darker(col, 0.3)
    s.add(path("M52,24 A40,40 0 1 0 104,82 A32,32 0 1 1 52,24 Z", s.lin(lighter(BUTTER, 0.3),
                                                                           BUTTER),
               darker(BUTTER, 0.32), 4.5),
          path(round_star(150, 42, 14, 6), BUTTER, darker(BUTTER, 0.3), 3),
          path(round_star(176, 84, 9, 4), BUTTER, darker(BUTTER, 0.3), 2.5),
          rect(18, 108, 20, 66, 9, darker(col, 0.1), out, 5),
          rect(162, 126, 20, 48, 9, darker(col, 0.1), out, 5),
          rect(28, 128, 146, 36, 14, s.lin(lighter(col, 0.3), col), out, 5),
          ellipse(64, 122, 26, 14, WHITE, out, 4),
          path("M80,120 Q120,104 168,124 L168,138 L80,138 Z", PINK, darker(PINK, 0.3), 4))
    return s


def mg_diaper():
    s = Svg(200, 200)
    out = "#9FB2D4"
    d = ("M22,62 Q100,48 178,62 L184,98 Q150,108 126,150 Q100,166 74,150 Q50,108 16,98 Z")
    s.add(path(d, s.lin(WHITE, "#EAEFFB"), out, 5),
          path("M28,76 Q100,62 172,76", None, "#D6DEEE", 6),
          rect(20, 66, 30, 24, 9, SKY, darker(SKY, 0.3), 4),
          rect(150, 66, 30, 24, 9, SKY, darker(SKY, 0.3), 4),
          path(round_star(100, 106, 16, 7), BUTTER, darker(BUTTER, 0.3), 3))
    return s


def mg_meal():
    s = Svg(200, 200)
    col = CORAL
    out = darker(col, 0.3)
    s.add(group([rect(96, 10, 16, 100, 8, "#E8E4F0", "#9C95AE", 4),
                 ellipse(104, 112, 22, 16, "#E8E4F0", "#9C95AE", 4),
                 ellipse(104, 110, 14, 9, "#F7C06B")], "rotate(28 104 100)"),
          ellipse(100, 106, 78, 20, "#F7C06B", darker("#F7C06B", 0.25), 4),
          path("M20,106 L180,106 Q176,170 100,172 Q24,170 20,106 Z",
               s.lin(lighter(col, 0.3), col), out, 5),
          ellipse(100, 172, 34, 7, out),
          circle(64, 134, 7, WHITE, None, opacity=0.7), circle(100, 142, 7, WHITE, None,
                                                               opacity=0.7),
          circle(136, 134, 7, WHITE, None, opacity=0.7))
    return s


def mg_toys():
    s = Svg(200, 200)

    def block(x, y, sz, col, mark, rot=0):
        out = darker(col, 0.32)
        parts = [rect(x, y, sz, sz, 14, s.lin(lighter(col, 0.3), col), out, 5)]
        c = (x + sz / 2, y + sz / 2)
        if mark == "star":
            parts.append(path(round_star(c[0], c[1], sz * 0.28, sz * 0.13), WHITE, out, 3))
        elif mark == "dot":
            parts.append(circle(c[0], c[1], sz * 0.2, WHITE, out, 3))
        else:
            parts.append(path(rounded_poly([(c[0], c[1] - sz * 0.25), (c[0] + sz * 0.25,
                                                                         c[1] + sz * 0.2),
                                            (c[0] - sz * 0.25, c[1] + sz * 0.2)], 4),
                              WHITE, out, 3))
        return group(parts, "rotate(%g %g %g)" % (rot, c[0], c[1]))

    s.add(block(20, 106, 76, SKY, "dot"), block(104, 106, 76, LEAF, "tri"),
          block(60, 28, 76, CORAL, "star", -8))
    return s


def mg_mosquito():
    s = Svg(200, 200)
    body = "#9C95AE"
    out = darker(body, 0.3)
    s.add(ellipse(78, 70, 34, 18, lighter(SKY, 0.5), darker(SKY, 0.2), 4, opacity=0.9, rot=-30),
          ellipse(120, 68, 34, 18, lighter(SKY, 0.5), darker(SKY, 0.2), 4, opacity=0.9, rot=30),
          line(88, 118, 64, 150, out, 5), line(100, 122, 100, 156, out, 5),
          line(112, 118, 136, 150, out, 5),
          ellipse(100, 112, 20, 30, s.lin(lighter(body, 0.3), body), out, 5),
          circle(100, 78, 16, body, out, 5),
          line(100, 92, 100, 118, out, 0),
          circle(94, 74, 5, WHITE), circle(107, 74, 5, WHITE),
          circle(95, 75, 2.5, "#4A3B47"), circle(108, 75, 2.5, "#4A3B47"),
          line(100, 62, 100, 40, out, 4))
    red = "#EF5D5D"
    s.add(circle(100, 100, 82, None, darker(red, 0.2), 20), circle(100, 100, 82, None, red, 13),
          line(42, 42, 158, 158, darker(red, 0.2), 20), line(42, 42, 158, 158, red, 13))
    return s


def mg_music():
    s = Svg(200, 200)
    col = LAVENDER
    out = darker(col, 0.38)
    s.add(circle(100, 100, 84, s.lin(lighter(SKY, 0.3), SKY), darker(SKY, 0.3), 5),
          circle(100, 100, 60, None, lighter(SKY, 0.5), 4),
          path("M74,58 L140,44 L140,120", None, out, 16),
          path("M74,58 L74,136", None, out, 16),
          path("M74,58 L140,44 L140,120", None, col, 9),
          path("M74,58 L74,136", None, col, 9),
          ellipse(62, 138, 20, 15, s.lin(lighter(col, 0.3), col), out, 5, rot=-20),
          ellipse(128, 122, 20, 15, s.lin(lighter(col, 0.3), col), out, 5, rot=-20))
    return s


ICONS = [mg_clothes, mg_bath, mg_bed, mg_diaper, mg_meal, mg_toys, mg_mosquito, mg_music]


def build(root):
    folder = os.path.join(root, "Icons")
    for i, fn in enumerate(ICONS):
        fn().save(folder, "mg%d" % i)
