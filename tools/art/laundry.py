"""The dressing room's own pictures (Laundry): the laundry basket, the two looks of the
right-hand menu's category buttons (selected and not), and the flower that shows while a dirty
piece is held."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, LEAF, MINT, PINK, WHITE, WOOD, circle, darker, ellipse,
                    lighter, path, rect)


def basket():
    s = Svg(300, 260)
    col = WOOD
    out = darker(col, 0.3)
    s.add(ellipse(150, 78, 128, 34, darker(col, 0.25), out, 5))  # the opening
    s.add(path("M22,80 L46,232 Q50,248 70,248 L230,248 Q250,248 254,232 L278,80 "
               "Q150,122 22,80 Z", s.lin(lighter(col, 0.25), col), out, 6))
    for k in range(1, 6):  # wicker bands
        y = 100 + k * 26
        s.add(path("M%g,%g Q150,%g %g,%g" % (26 + k * 4, y, y + 16, 274 - k * 4, y), None,
                   lighter(col, 0.35), 6))
    for x in range(60, 260, 40):
        s.add(path("M%g,96 L%g,240" % (x, x + (x - 150) * 0.12), None, darker(col, 0.1), 4))
    s.add(rect(118, 56, 64, 22, 11, lighter(col, 0.15), out, 4))  # a handle on the rim
    return s


def button(active):
    s = Svg(170, 170)
    col = BUTTER if active else lighter(MINT, 0.2)
    out = darker(col, 0.32)
    s.add(circle(85, 90, 76, darker(col, 0.18), None))  # the lip
    s.add(circle(85, 84, 76, s.lin(lighter(col, 0.35), col), out, 6))
    s.add(ellipse(62, 52, 30, 16, WHITE, None, opacity=0.45))
    if active:
        s.add(circle(85, 84, 66, None, WHITE, 6, opacity=0.9))
    return s


def flower():
    s = Svg(140, 140)
    for i, col in enumerate((PINK, CORAL, PINK, CORAL, PINK)):
        a = math.radians(i * 72 - 90)
        s.add(circle(70 + 34 * math.cos(a), 70 + 34 * math.sin(a), 28, col, darker(col, 0.3), 4))
    s.add(circle(70, 70, 22, BUTTER, darker(BUTTER, 0.3), 4))
    s.add(path("M60,66 q10,10 20,0", None, darker(BUTTER, 0.45), 4))
    s.add(ellipse(20, 118, 18, 9, LEAF, darker(LEAF, 0.3), 3, rot=-30))
    return s


def build(root):
    folder = os.path.join(root, "Laundry")
    basket().save(folder, "basket")
    button(True).save(folder, "rmb_active")
    button(False).save(folder, "rmb_inactive")
    flower().save(folder, "flower")
