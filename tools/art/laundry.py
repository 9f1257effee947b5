"""The dressing room's own pictures (Laundry): the laundry basket, the two looks of the
right-hand menu's category buttons (selected and not), the flower that shows in the basket while
a dirty piece is held, and the dressing room itself (Backgrounds/bg_dressing)."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE, WOOD,
                    circle, darker, ellipse, group, heart_path, lighter, line, path, rect,
                    round_star)
from backgrounds import H, W, clear_of_edges, floor, pelmet, wallpaper, window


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
    """A flower on a short stem, stuck in the basket (the scene draws it behind the basket's
    front, with the stem's foot inside the opening)."""
    s = Svg(140, 140)
    stem = darker(LEAF, 0.15)
    s.add(path("M70,66 Q64,104 72,140", None, stem, 7))
    s.add(ellipse(52, 108, 16, 8, LEAF, darker(LEAF, 0.3), 3, rot=-30),
          ellipse(90, 118, 15, 7, LEAF, darker(LEAF, 0.3), 3, rot=25))
    for i, col in enumerate((PINK, CORAL, PINK, CORAL, PINK)):
        a = math.radians(i * 72 - 90)
        s.add(circle(70 + 27 * math.cos(a), 50 + 27 * math.sin(a), 22, col, darker(col, 0.3), 4))
    s.add(circle(70, 50, 18, BUTTER, darker(BUTTER, 0.3), 4))
    s.add(path("M62,47 q8,8 16,0", None, darker(BUTTER, 0.45), 3.5))
    return s


def folded(x, y, w, col, motif=None):
    """A folded piece of clothing lying on a shelf (bottom at y), no outline: decoration."""
    h = 34
    parts = [rect(x, y - h, w, h, 12, col), rect(x + 8, y - h + 6, w - 16, 6, 3, lighter(col, 0.4))]
    if motif == "heart":
        parts.append(path(heart_path(x + w / 2, y - 13, 9), lighter(col, 0.6)))
    elif motif == "star":
        parts.append(path(round_star(x + w / 2, y - 14, 10, 4.6), lighter(col, 0.6)))
    return parts


def frieze(w):
    """The wallpaper's border under the ceiling: a soft scalloped band with little dots, running
    the whole width (the progress bar may sit over it, as over the wall)."""
    col = lighter(PINK, 0.35)
    d = "M0,0 L%g,0 L%g,46" % (w, w)
    for k in range(int(w // 60), 0, -1):
        d += " Q%g,%g %g,46" % (k * 60 - 30, 74, (k - 1) * 60)
    parts = [path(d + " Z", col), rect(0, 0, w, 12, 0, lighter(PINK, 0.15))]
    for k in range(int(w // 60)):
        if clear_of_edges(k * 60 + 30, 6):  # no dot halved by the edge of a phone's screen
            parts.append(circle(k * 60 + 30, 40, 6, WHITE, None, opacity=0.8))
    return parts


def star_garland(hooks, sag):
    """Paper stars on a string hung in soft swags between the hooks (decoration: no outlines).
    The top strip covers its middle while the child dresses the baby."""
    cols = [BUTTER, SKY, PINK, MINT, LAVENDER]
    parts, n = [], 0
    for (xa, ya), (xb, yb) in zip(hooks, hooks[1:]):
        mx, my = (xa + xb) / 2, (ya + yb) / 2 + 2 * sag  # the quadratic's control point
        parts.append(path("M%g,%g Q%g,%g %g,%g" % (xa, ya, mx, my, xb, yb), None,
                          darker(LAVENDER, 0.1), 3))
        for i in range(1, 7):
            t = i / 7.0
            x = (1 - t) ** 2 * xa + 2 * t * (1 - t) * mx + t * t * xb
            y = (1 - t) ** 2 * ya + 2 * t * (1 - t) * my + t * t * yb
            col = cols[n % len(cols)]
            parts.append(line(x, y, x, y + 10, darker(LAVENDER, 0.1), 2.5))
            parts.append(path(round_star(x, y + 30, 24, 11, rot=-90 + (n % 3 - 1) * 10), col))
            parts.append(path(round_star(x - 4, y + 25, 8, 4), lighter(col, 0.6), opacity=0.8))
            n += 1
    for x, y in hooks:
        parts.append(circle(x, y, 9, lighter(WOOD, 0.1)))
    return parts


def bg_dressing():
    """The daytime nursery where the baby is dressed: a window under a pelmet on the left,
    above the baby; a wall shelf of folded clothes and a teddy and a clothes line with little
    things drying on the right, above the basket; a rug. Everything sits inside a 4:3 screen
    (x 480..1920), left of the right-hand menu (x < 1700) and below the progress bar and the top
    strip's row (y > 330) or beside them; up there a scalloped border under the ceiling and a
    garland of paper stars that the strip covers while the child dresses."""
    s = Svg(W, H)
    s.add(*wallpaper(s, lighter(LAVENDER, 0.45), WHITE, dots=lighter(PINK, 0.3)))
    s.add(*frieze(W))
    s.add(*star_garland([(760, 128), (1200, 128), (1650, 128)], 88))
    s.add(rect(0, 740, W, 40, 0, lighter(WOOD, 0.5), darker(WOOD, 0.2), 5))
    s.add(*floor(s, 780, "#E8B98A"))
    # the window left of the baby's head, its curtains tied back
    wx, wy, ww = 680, 510, 260
    s.add(*window(s, wx, wy, ww, 240))
    s.add(pelmet(wx - ww / 2 - 40, wx + ww / 2 + 40, wy - 150, lighter(PINK, 0.2)))
    # the wall shelf on the right with folded clothes, a teddy and a little plant
    out = darker(WOOD, 0.25)
    sx, sy, sw = 1290, 620, 380
    s.add(rect(sx, sy, sw, 26, 12, WOOD, out, 5),
          path("M%g,%g L%g,%g L%g,%g Z" % (sx + 40, sy + 26, sx + 60, sy + 70, sx + 80, sy + 26),
               darker(WOOD, 0.1), out, 4),
          path("M%g,%g L%g,%g L%g,%g Z" % (sx + sw - 80, sy + 26, sx + sw - 60, sy + 70,
                                           sx + sw - 40, sy + 26), darker(WOOD, 0.1), out, 4))
    stack = [(lighter(MINT, 0.1), "star"), (lighter(SKY, 0.1), None), (lighter(PINK, 0.1), "heart")]
    for k, (col, motif) in enumerate(stack):
        s.add(*folded(sx + 24 + k * 6 % 12, sy - k * 34, 116, col, motif))
    # a sitting teddy (no outline, so it never reads as a toy to drag)
    tx, ty, bear = sx + 215, sy - 4, "#D9A577"
    s.add(ellipse(tx, ty - 42, 44, 40, bear), circle(tx - 30, ty - 98, 15, bear),
          circle(tx + 30, ty - 98, 15, bear), circle(tx, ty - 86, 34, bear),
          circle(tx - 30, ty - 98, 7, lighter(bear, 0.4)), circle(tx + 30, ty - 98, 7, lighter(bear, 0.4)),
          ellipse(tx, ty - 76, 13, 10, lighter(bear, 0.45)), circle(tx, ty - 80, 5, "#7A5A52"),
          circle(tx - 12, ty - 94, 4.5, "#7A5A52"), circle(tx + 12, ty - 94, 4.5, "#7A5A52"),
          ellipse(tx - 30, ty - 8, 16, 10, lighter(bear, 0.2)), ellipse(tx + 30, ty - 8, 16, 10, lighter(bear, 0.2)),
          path(heart_path(tx, ty - 44, 12), lighter(CORAL, 0.3)))
    # a little plant in a pot at the shelf's right end
    px = sx + sw - 56
    s.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (px - 24, sy - 44, px + 24, sy - 44, px + 18, sy,
                                                  px - 18, sy), lighter(CORAL, 0.25)),
          ellipse(px - 14, sy - 64, 11, 22, LEAF, rot=-25), ellipse(px + 14, sy - 64, 11, 22, LEAF, rot=25),
          ellipse(px, sy - 76, 10, 24, lighter(LEAF, 0.1)))
    # a clothes line with two socks, a bib and a tiny onesie drying over the shelf, right of the
    # baby's head and under the top strip's row
    y0, xa, xb = 400, 1215, 1685
    s.add(circle(xa, y0, 9, WOOD), circle(xb, y0, 9, WOOD),
          path("M%g,%g Q%g,%g %g,%g" % (xa, y0, (xa + xb) / 2, y0 + 50, xb, y0), None, darker(WOOD, 0.05), 4))
    for x, kind, col in ((1290, "sock", lighter(BUTTER, 0.1)), (1345, "sock", lighter(BUTTER, 0.1)),
                         (1450, "bib", lighter(PINK, 0.15)), (1590, "onesie", lighter(SKY, 0.15))):
        t = (x - xa) / float(xb - xa)
        yy = y0 + 2 * t * (1 - t) * 50
        s.add(rect(x - 5, yy - 8, 10, 18, 4, BUTTER))  # the peg
        if kind == "onesie":
            s.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Q%g,%g %g,%g L%g,%g L%g,%g Z" % (
                x - 34, yy + 6, x + 34, yy + 6, x + 46, yy + 34, x + 26, yy + 40, x + 22, yy + 86,
                x, yy + 88, x - 22, yy + 86, x - 46, yy + 34), col))
        elif kind == "sock":
            s.add(path("M%g,%g L%g,%g L%g,%g Q%g,%g %g,%g L%g,%g Z" % (
                x - 14, yy + 6, x + 14, yy + 6, x + 14, yy + 52, x + 14, yy + 72, x - 8, yy + 70,
                x - 14, yy + 56), col))
        else:
            s.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
                x - 32, yy + 6, x, yy + 24, x + 32, yy + 6, x + 34, yy + 76, x - 32, yy + 6),
                col), circle(x, yy + 44, 9, lighter(col, 0.5)))
    # the rug under the baby and the basket
    s.add(ellipse(1180, 975, 560, 70, lighter(MINT, 0.2)),
          ellipse(1180, 975, 460, 50, None, lighter(BUTTER, 0.1), 8))
    return s


def build(root):
    folder = os.path.join(root, "Laundry")
    basket().save(folder, "basket")
    button(True).save(folder, "rmb_active")
    button(False).save(folder, "rmb_inactive")
    flower().save(folder, "flower")
    bg_dressing().save(os.path.join(root, "Backgrounds"), "bg_dressing")
