"""Backgrounds sheet (cooked at half resolution): 2400x1080 scenes. Everything that matters
sits in the middle 1440x1080 (x 480..1920, a 4:3 screen); the outer bands only continue the
wall, sky or floor calmly so 16:9 and 19.5:9 screens look complete too."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, CREAM, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE,
                    WOOD, circle, darker, ellipse, group, heart_path, lighter, line, path, rect,
                    round_star, save_sheet_config)

W, H = 2400, 1080
SAFE_L, SAFE_R = 480, 1920


def cloud(x, y, s, fill=WHITE, opacity=1.0, edge=None):
    parts = [ellipse(x, y + 18 * s, 120 * s, 42 * s, fill),
             circle(x - 60 * s, y, 48 * s, fill), circle(x + 10 * s, y - 22 * s, 64 * s, fill),
             circle(x + 72 * s, y + 4 * s, 44 * s, fill)]
    if edge:
        parts = [group([ellipse(x, y + 18 * s, 120 * s, 42 * s, None, edge, 8),
                        circle(x - 60 * s, y, 48 * s, None, edge, 8),
                        circle(x + 10 * s, y - 22 * s, 64 * s, None, edge, 8),
                        circle(x + 72 * s, y + 4 * s, 44 * s, None, edge, 8)])] + parts
    return group(parts, opacity=opacity)


# where a background's screen ends (x): a 19.5:9 phone, a 16:9 screen and a 4:3 tablet show the
# middle 2340, 1920 and 1440 of its 2400
SCREEN_EDGES = (30, 240, 480, 1920, 2160, 2370)


def clear_of_edges(x, r):
    """Whether a little thing of radius r at x shows whole on every screen shape (or not at all)."""
    return all(abs(x - e) > r + 2 for e in SCREEN_EDGES)


def scatter_stars(s, n, y0, y1, col, seed, rmin=10, rmax=22, opacity=0.8):
    import random
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(y0, y1)
        r = rnd.uniform(rmin, rmax)
        if not clear_of_edges(x, r):
            continue
        out.append(path(round_star(x, y, r, r * 0.46, rot=rnd.uniform(-90, -60)), col, None,
                        opacity=opacity))
    return out


def bg_splash():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, 0, s.lin("#FFE3D3", CREAM)))
    for i, (x, y, r, c) in enumerate(((700, 260, 160, PINK), (1700, 220, 200, PINK),
                                      (1200, 140, 120, BUTTER), (300, 600, 180, MINT),
                                      (2100, 640, 170, LAVENDER), (900, 760, 110, PEACH),
                                      (1560, 780, 130, BUTTER))):
        s.add(circle(x, y, r, c, None, opacity=0.35))
    s.add(*scatter_stars(s, 26, 60, 700, WHITE, 3, 12, 26, 0.9))
    for x, y, sz in ((260, 180, 18), (2150, 300, 22), (1400, 420, 14), (640, 520, 16)):
        s.add(path(heart_path(x, y, sz), WHITE, None, opacity=0.8))
    s.add(path("M0,900 Q300,820 600,880 Q900,940 1200,870 Q1500,800 1800,880 Q2100,950 2400,870 "
               "L2400,1080 L0,1080 Z", lighter(PINK, 0.35)),
          path("M0,980 Q400,900 800,960 Q1200,1020 1600,950 Q2000,890 2400,960 L2400,1080 "
               "L0,1080 Z", lighter(PINK, 0.1)))
    for x, y, k in ((400, 980, 1.3), (1200, 1010, 1.6), (2000, 990, 1.3)):
        s.add(cloud(x, y, k))
    return s


def window(s, cx, cy, w, h):
    frame = "#FFFFFF"
    out = darker(LAVENDER, 0.3)
    x, y = cx - w / 2, cy - h / 2
    parts = [rect(x - 24, y - 24, w + 48, h + 48, 60, frame, out, 6),
             rect(x, y, w, h, 44, s.lin("#BFE6FF", "#E6F6FF"), out, 5),
             circle(x + w * 0.75, y + h * 0.28, 54, BUTTER, darker(BUTTER, 0.2), 5),
             cloud(x + w * 0.3, y + h * 0.32, 0.8), cloud(x + w * 0.65, y + h * 0.62, 0.6),
             path("M%g,%g Q%g,%g %g,%g L%g,%g L%g,%g Z" % (
                 x + 4, y + h * 0.82, x + w * 0.5, y + h * 0.62, x + w - 4, y + h * 0.8,
                 x + w - 4, y + h - 40, x + 4, y + h - 40), lighter(LEAF, 0.2)),
             rect(cx - 10, y, 20, h, 6, frame, out, 4), rect(x, cy - 10, w, 20, 6, frame, out, 4),
             rect(x - 50, y + h + 14, w + 100, 34, 16, frame, out, 6)]
    return parts


def pelmet(x0, x1, top, col, n=5):
    """A scalloped pelmet over a window, from x0 to x1, its top at `top`."""
    d = "M%g,%g L%g,%g L%g,%g" % (x0, top, x1, top, x1, top + 40)
    for i in range(n, 0, -1):
        xa = x0 + (x1 - x0) * (i - 1) / n
        d += " Q%g,%g %g,%g" % (xa + (x1 - x0) / n / 2, top + 80, xa, top + 40)
    return path(d + " Z", col, darker(col, 0.2), 5)


def curtain_drape(x, top, h, sx, col):
    out = darker(col, 0.25)
    d = ("M%g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
        x, top, x + sx * 170, top, x + sx * 110, top + h * 0.45, x + sx * 150, top + h,
        x + sx * 90, top + h + 20, x + sx * 30, top + h, x + sx * 10, top + h * 0.5, x, top))
    return [path(d, col, out, 6),
            path("M%g,%g Q%g,%g %g,%g" % (x + sx * 70, top + 20, x + sx * 50, top + h * 0.5,
                                          x + sx * 80, top + h - 10), None, lighter(col, 0.4), 10),
            rect(x + (sx * 40 if sx > 0 else sx * 150), top + h * 0.52, 110, 26, 13, BUTTER,
                 darker(BUTTER, 0.3), 4)]


def floor(s, y, col=WOOD):
    parts = [rect(0, y, W, H - y, 0, s.lin(lighter(col, 0.2), col)),
             rect(0, y - 18, W, 30, 10, lighter(col, 0.45), darker(col, 0.2), 5)]
    for i in range(1, 4):
        yy = y + i * (H - y) / 4
        parts.append(line(0, yy, W, yy, darker(col, 0.08), 4, opacity=0.6))
    return parts


def wallpaper(s, col, stripe, dots=None):
    parts = [rect(0, 0, W, H, 0, s.lin(lighter(col, 0.35), col))]
    for i in range(0, W // 120 + 1):
        parts.append(rect(i * 120 + 40, 0, 40, H, 0, stripe, None, opacity=0.35))
    if dots:
        for i in range(0, W // 120 + 1):
            for j in range(0, 9):
                # 15 off every 60: no dot sits on the edge of any screen shape
                parts.append(circle(i * 120 + 15 + (j % 2) * 60, 60 + j * 100, 9, dots, None,
                                    opacity=0.5))
    return parts


def bg_home():
    s = Svg(W, H)
    s.add(*wallpaper(s, "#F6E6F2", WHITE))
    s.add(*window(s, 1200, 370, 560, 440))
    s.add(*curtain_drape(880, 110, 560, -1, lighter(CORAL, 0.3)))
    s.add(*curtain_drape(1520, 110, 560, 1, lighter(CORAL, 0.3)))
    s.add(rect(820, 90, 760, 26, 13, WOOD, darker(WOOD, 0.3), 5))
    # picture frames left and right of the window (inside the middle area)
    for x, motif in ((620, "star"), (1780, "heart")):
        s.add(rect(x - 80, 250, 160, 190, 26, WHITE, darker(PEACH, 0.3), 6),
              rect(x - 58, 272, 116, 146, 18, lighter(SKY, 0.4)))
        if motif == "star":
            s.add(path(round_star(x, 345, 40, 18), BUTTER, darker(BUTTER, 0.3), 5))
        else:
            s.add(path(heart_path(x, 345, 36), CORAL, darker(CORAL, 0.3), 5))
    s.add(*floor(s, 820))
    s.add(ellipse(1200, 960, 560, 90, darker(PEACH, 0.12), None, opacity=0.5),
          ellipse(1200, 950, 540, 84, lighter(PEACH, 0.2), darker(PEACH, 0.25), 6),
          ellipse(1200, 950, 400, 58, None, lighter(MINT, 0.1), 10),
          ellipse(1200, 950, 250, 34, None, lighter(LAVENDER, 0.1), 10))
    # calm outer bands: a bunting garland that simply continues
    pts = []
    for i in range(0, 25):
        x = i * 100
        pts.append(path("M%g,40 L%g,40 L%g,100 Z" % (x + 10, x + 90, x + 50),
                        [PINK, BUTTER, MINT, SKY, LAVENDER][i % 5], None, opacity=0.85))
    s.add(path("M0,40 Q1200,60 2400,40", None, darker(PEACH, 0.2), 4), *pts)
    return s


def bg_select():
    s = Svg(W, H)
    # the sun between the middle baby and the right one, whatever the screen's width (the babies
    # spread out on wider screens), and every cloud whole on the screen or off it: inside the
    # middle (x 480..1920) or wholly in the bands a 16:9 screen adds (240..480, 1920..2160)
    s.add(rect(0, 0, W, H, 0, s.lin("#9FD6F7", "#E9F7FF")),
          circle(1440, 150, 80, s.rad("#FFF3B0", BUTTER), darker(BUTTER, 0.15), 6))
    for x, y, k in ((360, 230, 0.8), (760, 130, 1.0), (1180, 240, 1.4), (2040, 250, 0.8),
                    (1520, 420, 0.8), (600, 440, 0.7)):
        s.add(cloud(x, y, k, opacity=0.95))
    s.add(path("M0,760 Q300,600 700,700 Q1000,780 1300,680 Q1700,560 2100,690 Q2300,740 2400,700 "
               "L2400,1080 L0,1080 Z", lighter(LEAF, 0.35), darker(LEAF, 0.15), 6),
          path("M0,880 Q400,760 900,850 Q1300,920 1700,830 Q2100,760 2400,850 L2400,1080 L0,1080 Z",
               lighter(LEAF, 0.1), darker(LEAF, 0.2), 6))
    import random
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(900, 1060)
        if not clear_of_edges(x, 12):
            continue
        c = [WHITE, PINK, BUTTER][rnd.randrange(3)]
        s.add(circle(x, y, rnd.uniform(7, 12), c, None, opacity=0.9),
              circle(x, y, 4, BUTTER if c == WHITE else WHITE))
    return s


def bg_playroom():
    s = Svg(W, H)
    s.add(*wallpaper(s, lighter(MINT, 0.15), WHITE, dots=WHITE))
    s.add(rect(0, 760, W, 40, 0, lighter(WOOD, 0.5), darker(WOOD, 0.2), 5))
    s.add(*floor(s, 800, "#E8B98A"))
    # a soft wall arch inside the middle area where the shelves go, clear of the home button and
    # the progress bar on a 4:3 screen
    s.add(path("M600,800 L600,310 Q600,110 920,110 L1480,110 Q1800,110 1800,310 L1800,800 Z",
               lighter(BUTTER, 0.45), darker(BUTTER, 0.2), 6, opacity=0.9))
    # small framed pictures on the wall; framed (not round) so they never read as buttons
    for x, c in ((400, CORAL), (2000, SKY)):
        s.add(rect(x - 60, 250, 120, 150, 18, WHITE, darker(c, 0.25), 6),
              rect(x - 42, 268, 84, 114, 10, lighter(c, 0.45), None),
              path(round_star(x, 328, 30, 14), WHITE, darker(c, 0.2), 4))
    return s


def bg_transition():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, 0, s.lin(lighter(LAVENDER, 0.2), "#FFE3EC")))
    for j in range(7):
        for i in range(16):
            x = i * 160 + (80 if j % 2 else 0)
            y = 80 + j * 160
            if (i + j) % 3 == 0:
                s.add(path(heart_path(x, y, 22), WHITE, None, opacity=0.5))
            else:
                s.add(path(round_star(x, y, 26, 12), WHITE, None, opacity=0.5))
    return s


def build(root):
    folder = os.path.join(root, "Backgrounds")
    for name, fn in (("bg_splash", bg_splash), ("bg_home", bg_home), ("bg_select", bg_select),
                     ("bg_playroom", bg_playroom), ("bg_transition", bg_transition)):
        fn().save(folder, name)
    # a scene shows one background: each on its own page, also those other generators add
    save_sheet_config(folder, {"scale": 0.5, "pages": "each"})
