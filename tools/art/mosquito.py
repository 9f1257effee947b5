"""Mosquito sheet: the night room's mosquito (flying, and the puff a swat leaves), the fly
swatter (its round head at the top, drawn so the head's middle is the picture's hit point), the
cream tube, the cream spot, and the two window curtains that close over the window of the
night nursery."""

import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, MINT, PINK, SKY, WHITE, circle, darker,
                    ellipse, lighter, line, path, rect, round_star)

BUG = "#8C7BA8"


def mosquito():
    s = Svg(120, 100)
    out = darker(BUG, 0.35)
    s.add(ellipse(42, 30, 26, 14, WHITE, lighter(SKY, 0.0), 3, opacity=0.7, rot=-25),
          ellipse(78, 30, 26, 14, WHITE, lighter(SKY, 0.0), 3, opacity=0.7, rot=25))
    for x1, x2 in ((48, 30), (60, 60), (72, 90)):
        s.add(line(x1, 62, x2, 92, out, 3))
    s.add(ellipse(60, 58, 14, 22, s.lin(lighter(BUG, 0.3), BUG), out, 4),
          circle(60, 34, 12, BUG, out, 4), line(60, 24, 60, 4, out, 3),
          circle(55, 32, 3.5, WHITE), circle(65, 32, 3.5, WHITE))
    return s


def mosquito_hit():
    """What a swat leaves for a moment: a soft white puff with two tiny stars (the scene grows
    and fades it); never a squashed bug."""
    s = Svg(120, 100)
    edge = lighter(LAVENDER, 0.2)
    for x, y, r in ((60, 52, 30), (34, 58, 20), (86, 58, 20), (46, 36, 18), (76, 38, 17)):
        s.add(circle(x, y, r + 3, edge, None, opacity=0.8))
    for x, y, r in ((60, 52, 30), (34, 58, 20), (86, 58, 20), (46, 36, 18), (76, 38, 17)):
        s.add(circle(x, y, r, WHITE, None))
    s.add(path(round_star(14, 24, 10, 4.5), BUTTER, None),
          path(round_star(106, 20, 8, 3.6), lighter(PINK, 0.1), None))
    return s


def swatter():
    """Head middle at (110, 110) of 220x420: the picture is placed with that point on its pivot."""
    s = Svg(220, 420)
    col = LEAF
    out = darker(col, 0.35)
    s.add(rect(98, 190, 24, 220, 12, s.lin(lighter(CORAL, 0.2), CORAL), darker(CORAL, 0.3), 5),
          rect(10, 10, 200, 200, 60, s.lin(lighter(col, 0.3), col), out, 6))
    for i in range(1, 5):
        s.add(line(10 + 40 * i, 24, 10 + 40 * i, 196, out, 3, opacity=0.6),
              line(24, 10 + 40 * i, 196, 10 + 40 * i, out, 3, opacity=0.6))
    return s


def cream_tube():
    s = Svg(140, 240)
    col = SKY
    s.add(path("M20,20 L120,20 L105,200 L35,200 Z", s.lin(WHITE, lighter(col, 0.2)), darker(col, 0.35), 6),
          rect(15, 10, 110, 22, 8, lighter(col, 0.1), darker(col, 0.35), 5),
          rect(50, 200, 40, 34, 10, PINK, darker(PINK, 0.3), 5),
          circle(70, 100, 26, BUTTER, darker(BUTTER, 0.3), 4))
    return s


def cream_spot():
    s = Svg(70, 50)
    s.add(path("M8,30 Q6,10 28,10 Q40,2 52,12 Q66,16 62,32 Q60,46 40,44 Q20,48 8,30 Z", WHITE,
               darker(WHITE, 0.12), 3))
    return s


def curtain(right):
    s = Svg(200, 360)
    col = LAVENDER
    out = darker(col, 0.3)
    s.add(rect(0, 0, 200, 360, 24, s.lin(lighter(col, 0.25), col), out, 5))
    for x in (50, 100, 150):
        s.add(line(x, 16, x + (8 if right else -8), 344, out, 4, opacity=0.5))
    s.add(circle(30 if right else 170, 190, 10, MINT, darker(MINT, 0.3), 3))
    return s


def build(root):
    folder = os.path.join(root, "Mosquito")
    pics = (("mosquito", mosquito), ("mosquito_hit", mosquito_hit), ("swatter", swatter),
            ("cream_tube", cream_tube), ("cream_spot", cream_spot),
            ("curtain_left", lambda: curtain(False)), ("curtain_right", lambda: curtain(True)))
    for name, fn in pics:
        fn().save(folder, name)
