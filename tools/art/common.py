"""Baby/Common: the messes and marks shared by every baby (rash, food stains, poop smear,
runny nose). Soft and readable, never gross: rounded blobs, light colours, a little shine."""

import os

from svgkit import Svg, circle, darker, ellipse, lighter, path


def red_spot():
    s = Svg(70, 45)
    s.add(ellipse(35, 22.5, 32, 19, s.rad("#FF7B7B", "#FF7B7B", o1=0.35, o2=0)))
    for x, y, r in ((22, 24, 8), (40, 16, 7), (48, 29, 6.5), (32, 33, 5)):
        s.add(circle(x, y, r, "#F0606A", darker("#F0606A", 0.15), 2),
              circle(x - r * 0.3, y - r * 0.35, r * 0.3, "#FFC2C2"))
    return s


def blob(cx, cy, rx, ry, n=7, wob=0.18):
    import math
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + (wob if i % 2 == 0 else -wob * 0.6)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = []
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        if i == 0:
            d.append("M%.1f,%.1f" % (mx, my))
        else:
            d.append("Q%.1f,%.1f %.1f,%.1f" % (p0[0], p0[1], mx, my))
    p0, p1 = pts[0], pts[1]
    d.append("Q%.1f,%.1f %.1f,%.1f Z" % (p0[0], p0[1], (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2))
    return " ".join(d)


def dirt():
    s = Svg(130, 90)
    col = "#F2A65A"  # carrot puree
    s.add(path(blob(62, 46, 44, 30, 9, 0.2), s.lin(lighter(col, 0.2), col), darker(col, 0.2), 4,
               opacity=0.92),
          circle(114, 22, 8, col, darker(col, 0.2), 3), circle(14, 70, 6, col, darker(col, 0.2), 3),
          circle(110, 74, 5, col, darker(col, 0.2), 3),
          ellipse(50, 36, 12, 6, lighter(col, 0.6), None, opacity=0.8, rot=-20))
    return s


def poop():
    s = Svg(90, 60)
    col = "#B07A52"
    s.add(path(blob(45, 32, 38, 22, 8, 0.16), s.lin(lighter(col, 0.15), col), darker(col, 0.2), 4,
               opacity=0.85),
          path("M24,30 Q45,22 66,32", None, lighter(col, 0.35), 5, opacity=0.7))
    return s


def runny_nose():
    s = Svg(40, 55)
    col = "#BFEAE6"
    s.add(path("M20,4 Q24,16 32,28 Q40,42 32,49 Q20,57 9,49 Q1,42 8,28 Q16,16 20,4 Z",
               s.lin(lighter(col, 0.4), col), "#7CC3C0", 3, opacity=0.9),
          ellipse(14, 38, 3.5, 6, "#FFFFFF", None, opacity=0.85, rot=20))
    return s


def food_spot():
    s = Svg(60, 50)
    col = "#F7C06B"  # banana / porridge
    s.add(path(blob(30, 26, 24, 18, 7, 0.22), s.lin(lighter(col, 0.2), col), darker(col, 0.2), 3.5),
          circle(52, 10, 4.5, col, darker(col, 0.2), 2.5),
          ellipse(24, 20, 7, 4, lighter(col, 0.6), None, opacity=0.8, rot=-20))
    return s


def build(root):
    folder = os.path.join(root, "Baby", "Common")
    for name, fn in (("red_spot", red_spot), ("dirt", dirt), ("poop", poop),
                     ("runny_nose", runny_nose), ("food_spot", food_spot)):
        fn().save(folder, name)
