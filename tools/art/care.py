"""The changing room's own pictures (Care): the tissue box of the right-hand menu and the tissue
it gives, the toothbrush at rest and scrubbing, the cream tube squeezed (the full one is the
Mosquito sheet's), the cream spot and the pink patch it goes on, the crumbs round the mouth
that brushing takes away, the foam of the brush; and the changing room itself (Backgrounds)."""

import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE, WOOD,
                    circle, darker, ellipse, group, heart_path, lighter, path, rect, round_star)
from backgrounds import H, W, floor, pelmet, wallpaper, window


def tissue_box():
    s = Svg(170, 170)
    col = LAVENDER
    out = darker(col, 0.32)
    s.add(rect(14, 70, 142, 88, 20, s.lin(lighter(col, 0.3), col), out, 6),
          ellipse(85, 76, 44, 12, darker(col, 0.25), out, 4))  # the opening
    # the tissue peeping out, a soft wave of white
    s.add(path("M52,78 Q50,38 70,30 Q86,14 100,32 Q122,36 116,60 Q118,74 112,80 Z",
               s.lin(WHITE, lighter(SKY, 0.55)), darker(SKY, 0.25), 5))
    s.add(path(heart_path(85, 120, 14), PINK, darker(PINK, 0.3), 3),
          circle(38, 100, 6, WHITE, None, opacity=0.6), circle(132, 132, 5, WHITE, None, opacity=0.6))
    return s


def tissue():
    s = Svg(150, 140)
    out = darker(SKY, 0.3)
    s.add(path("M18,36 Q36,14 76,24 Q112,10 134,32 Q146,72 132,108 Q100,128 72,116 Q38,130 "
               "18,108 Q4,72 18,36 Z", s.lin(WHITE, lighter(SKY, 0.55)), out, 5),
          path("M34,56 Q74,46 118,58", None, lighter(SKY, 0.15), 4),
          path("M34,84 Q78,74 120,88", None, lighter(SKY, 0.15), 4),
          path(round_star(112, 104, 10, 5), BUTTER, None, opacity=0.9))
    return s


def toothbrush(moving):
    s = Svg(110, 300)
    handle = MINT
    out = darker(handle, 0.35)
    tilt = -8 if moving else 0
    parts = [rect(40, 90, 30, 200, 15, s.lin(lighter(handle, 0.3), handle, 0, 0, 1, 0), out, 5),
             circle(55, 250, 9, BUTTER, darker(BUTTER, 0.3), 3),
             rect(36, 20, 38, 80, 12, lighter(handle, 0.35), out, 5)]
    for i in range(5):  # the bristles, white with a pink top row
        y = 24 + i * 14
        parts.append(rect(14, y, 28, 9, 4, WHITE if i % 2 else lighter(PINK, 0.3), darker(SKY, 0.3), 2))
    s.add(group(parts, transform="rotate(%g 55 150)" % tilt))
    if moving:  # little swooshes beside the head
        for y in (30, 60, 90):
            s.add(path("M6,%d q-4,8 0,16" % y, None, lighter(SKY, 0.1), 4))
            s.add(path("M96,%d q4,8 0,16" % (y - 10), None, lighter(SKY, 0.1), 4))
    return s


def cream_tube_used():
    """The Mosquito sheet's tube, pressed flat in the middle, with a swirl of cream on its cap."""
    s = Svg(140, 240)
    col = SKY
    out = darker(col, 0.35)
    s.add(path("M20,20 L120,20 Q96,90 112,120 L105,200 L35,200 L28,120 Q44,90 20,20 Z",
               s.lin(WHITE, lighter(col, 0.2)), out, 6),
          rect(15, 10, 110, 22, 8, lighter(col, 0.1), out, 5),
          rect(50, 200, 40, 34, 10, PINK, darker(PINK, 0.3), 5),
          path("M96,104 Q70,90 44,104", None, darker(col, 0.15), 4),
          circle(70, 150, 20, BUTTER, darker(BUTTER, 0.3), 4),
          path("M46,232 Q40,216 58,214 Q66,200 82,210 Q100,212 94,230 Z", WHITE, darker(WHITE, 0.15), 3))
    return s


def cream_spot():
    s = Svg(90, 70)
    s.add(path("M10,40 Q6,16 32,14 Q46,2 62,14 Q84,16 82,40 Q84,62 58,60 Q44,70 28,60 Q8,60 10,40 Z",
               s.lin(WHITE, lighter(SKY, 0.65)), darker(SKY, 0.05), 3),
          path("M30,36 Q44,24 58,34 Q48,44 38,40", None, lighter(SKY, 0.35), 4),
          ellipse(30, 26, 9, 5, WHITE, None, opacity=0.9))
    return s


def sore_patch():
    """Where a spot of cream goes: a soft pink patch."""
    s = Svg(90, 70)
    s.add(ellipse(45, 35, 40, 28, s.rad(lighter(CORAL, 0.2), lighter(PINK, 0.5), o2=0), None, opacity=0.85),
          circle(34, 30, 4, CORAL, None, opacity=0.5), circle(54, 40, 4, CORAL, None, opacity=0.5),
          circle(48, 24, 3, CORAL, None, opacity=0.5))
    return s


def crumbs():
    s = Svg(60, 40)
    for x, y, r in ((12, 14, 6), (30, 24, 7), (46, 12, 5), (22, 32, 4), (50, 30, 4)):
        s.add(circle(x, y, r, lighter(WOOD, 0.1), darker(WOOD, 0.3), 2))
    return s


def foam():
    s = Svg(48, 48)
    s.add(circle(24, 24, 20, s.rad(WHITE, lighter(SKY, 0.6)), lighter(SKY, 0.2), 2),
          ellipse(17, 16, 6, 4, WHITE, None))
    return s


def bg_changing_room():
    """The changing room. On a 4:3 screen (x 480..1920) everything shows whole: the window under
    its pelmet on the left (below the home button), the garland over the table, the shelf where
    the cream tube stands and a framed star right of it, all left of the right-hand menu
    (x < 1720)."""
    s = Svg(W, H)
    s.add(*wallpaper(s, lighter(PEACH, 0.25), WHITE, dots=lighter(PINK, 0.2)))
    s.add(*floor(s, 880, "#E8B98A"))
    # the window on the left, under a pelmet
    wx, wy, ww = 700, 390, 280
    s.add(*window(s, wx, wy, ww, 300))
    s.add(pelmet(wx - ww / 2 - 44, wx + ww / 2 + 44, wy - 190, lighter(MINT, 0.2)))
    # a rug on the floor, partly under the changing table (drawn first, so the table stands on it)
    s.add(ellipse(1090, 1030, 580, 46, lighter(PINK, 0.3)),
          ellipse(1090, 1030, 500, 32, None, lighter(LEAF, 0.3), 8))
    # the changing table under the baby: a chest of drawers with a soft mat
    out = darker(WOOD, 0.3)
    s.add(rect(760, 820, 660, 230, 26, s.lin(lighter(WOOD, 0.35), lighter(WOOD, 0.1)), out, 6))
    for k in range(2):
        y = 860 + k * 90
        s.add(rect(790, y, 600, 74, 18, lighter(WOOD, 0.45), out, 5),
              circle(1090, y + 37, 12, BUTTER, darker(BUTTER, 0.3), 4))
    s.add(rect(740, 780, 700, 60, 30, s.lin(lighter(SKY, 0.45), lighter(SKY, 0.15)), darker(SKY, 0.3), 6))
    for x in range(800, 1400, 80):
        s.add(path(heart_path(x + 20, 810, 9), WHITE, None, opacity=0.7))
    # the shelf on the right wall where the cream waits, a little jar and a duck on it
    s.add(rect(1370, 620, 330, 28, 12, WOOD, out, 5),
          path("M1400,648 L1420,690 L1440,648 Z", darker(WOOD, 0.1), out, 4),
          path("M1630,648 L1650,690 L1670,648 Z", darker(WOOD, 0.1), out, 4))
    s.add(rect(1384, 560, 56, 60, 16, lighter(LAVENDER, 0.2), darker(LAVENDER, 0.3), 4),
          rect(1378, 548, 68, 20, 8, PINK, darker(PINK, 0.3), 4))
    s.add(ellipse(1640, 598, 34, 24, BUTTER, darker(BUTTER, 0.3), 4),
          circle(1658, 566, 17, BUTTER, darker(BUTTER, 0.3), 4),
          path("M1672,566 L1690,572 L1672,578 Z", CORAL, darker(CORAL, 0.3), 2),
          circle(1662, 561, 3, "#4A3B47"))
    # a garland of flags over the table: each flag hangs from the string itself
    x0, x1, y0, sag = 930, 1590, 200, 110
    s.add(circle(x0, y0, 8, WOOD), circle(x1, y0, 8, WOOD),
          path("M%g,%g Q%g,%g %g,%g" % (x0, y0, (x0 + x1) / 2, y0 + sag, x1, y0), None, darker(WOOD, 0.1), 4))
    for i, c in enumerate((PINK, BUTTER, MINT, SKY, LAVENDER, CORAL, MINT)):
        t = (i + 0.5) / 7
        x = x0 + (x1 - x0) * t
        y = y0 + 2 * t * (1 - t) * sag  # the string's own height there (a quadratic curve)
        s.add(path("M%g,%g L%g,%g L%g,%g Z" % (x - 26, y - 2, x + 26, y - 2, x, y + 48), c, darker(c, 0.3), 4))
    # a framed star right of the shelf's tube
    fx, fy = 1650, 400
    s.add(rect(fx - 62, fy - 80, 124, 150, 22, WHITE, darker(SKY, 0.3), 6),
          rect(fx - 46, fy - 64, 92, 118, 12, lighter(SKY, 0.45)),
          path(round_star(fx, fy - 5, 30, 14), BUTTER, darker(BUTTER, 0.3), 4))
    return s


def build(root):
    folder = os.path.join(root, "Care")
    pics = (("tissue_box", tissue_box), ("tissue", tissue), ("toothbrush", lambda: toothbrush(False)),
            ("toothbrush_moving", lambda: toothbrush(True)), ("cream_tube_used", cream_tube_used),
            ("cream_spot", cream_spot), ("sore_patch", sore_patch), ("crumbs", crumbs), ("foam", foam))
    for name, fn in pics:
        fn().save(folder, name)
    bg_changing_room().save(os.path.join(root, "Backgrounds"), "bg_changing_room")
