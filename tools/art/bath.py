"""Bath sheet: the bathtub (back and front, the water that rises in it and its surface), the
shower on its hose with the stream and the tap the child taps, the soap, the shampoo bottle with
its cap and the drop it pours, the towel folded and in the hand, the plug on its chain, the
water drop of the wet baby and the soap bubble. The tiled bathroom goes to the Backgrounds
sheet."""

import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, MINT, PINK, SKY, WHITE, circle, darker,
                    ellipse, group, lighter, line, path, rect, round_star)

TILE = "#CFEAF5"
WATER = "#7CC7EE"
CHROME = "#C9D3DC"


def bg_bathroom():
    W, H = 2400, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, 0, s.lin(lighter(TILE, 0.4), TILE)))
    for x in range(0, W, 120):
        s.add(line(x, 0, x, 760, lighter(SKY, 0.1), 3, opacity=0.5))
    for y in range(0, 760, 120):
        s.add(line(0, y, W, y, lighter(SKY, 0.1), 3, opacity=0.5))
    # a shelf for the bath things on the right (under the shampoo; inside a 4:3 screen)
    s.add(rect(1650, 540, 220, 22, 10, lighter(CHROME, 0.3), darker(CHROME, 0.2), 5))
    for x, r in ((330, 14), (420, 10), (2050, 12)):
        s.add(path(round_star(x, 260 + r * 3, r, r * 0.45), WHITE, None, opacity=0.7))
    # floor
    s.add(rect(0, 760, W, 24, 0, darker(TILE, 0.25)),
          rect(0, 784, W, H - 784, 0, s.lin(lighter(PINK, 0.35), lighter(PINK, 0.1))))
    for x in range(0, W, 160):
        s.add(line(x, 784, x - 80, H, lighter(PINK, 0.5), 4, opacity=0.6))
    return s


def tub_back():
    s = Svg(900, 300)
    s.add(path("M20,280 Q20,30 120,30 L780,30 Q880,30 880,280 Z", s.lin(WHITE, lighter(SKY, 0.5)),
               darker(SKY, 0.35), 6),
          path("M60,280 Q60,80 140,80 L760,80 Q840,80 840,280 Z", lighter(SKY, 0.35)))
    return s


def tub_front():
    s = Svg(960, 380)
    out = darker(SKY, 0.35)
    s.add(rect(0, 20, 960, 50, 25, WHITE, out, 6),
          path("M30,70 L930,70 Q920,300 760,320 L200,320 Q40,300 30,70 Z", s.lin(WHITE, lighter(SKY, 0.3)),
               out, 6),
          rect(150, 310, 70, 60, 20, BUTTER, darker(BUTTER, 0.3), 5),
          rect(740, 310, 70, 60, 20, BUTTER, darker(BUTTER, 0.3), 5))
    for x, c in ((260, PINK), (480, MINT), (700, LAVENDER)):
        s.add(circle(x, 190, 34, c, darker(c, 0.25), 4))
    return s


def water():
    s = Svg(820, 220)
    s.add(path("M0,30 Q100,0 205,30 T410,30 T615,30 T820,30 L820,220 L0,220 Z",
               s.lin(lighter(WATER, 0.35), WATER, o1=0.85, o2=0.9), darker(WATER, 0.2), 4))
    for x in (120, 380, 640):
        s.add(ellipse(x, 70, 60, 10, WHITE, None, opacity=0.5))
    return s


def shower():
    """The shower head, tilted towards the tub, with the hose's collar at (150, 50); the hose
    itself is a picture of its own (shower_hose) that the scene stretches from there to the tap."""
    s = Svg(260, 200)
    out = darker(CHROME, 0.35)
    s.add(path("M150,50 L172,62", None, out, 20), path("M150,50 L172,62", None, CHROME, 12),
          group([rect(20, 20, 150, 70, 34, s.lin(WHITE, CHROME), out, 6)], "rotate(20 95 55)"))
    for i in range(5):
        s.add(circle(52 + 24 * i, 88 + 9 * i, 5, darker(CHROME, 0.2)))
    return s


def shower_hose():
    """The hose, drawn lying along x from its head end (left) to its tap end (right), a gentle
    wave with ribbing; stretched and turned by the scene, so it is drawn thin and smooth."""
    s = Svg(200, 40)
    out = darker(CHROME, 0.35)
    d = "M4,20 C60,6 140,34 196,20"
    s.add(path(d, None, out, 16), path(d, None, CHROME, 9), path(d, None, WHITE, 3, opacity=0.6))
    return s


def stream():
    s = Svg(200, 420)
    for i, x in enumerate((30, 70, 110, 150, 180)):
        s.add(path("M%d,0 Q%d,210 %d,420" % (x - 20, x + 10, x + 20 - 5 * i), None, lighter(WATER, 0.2), 10,
                   opacity=0.7))
    return s


def tap():
    s = Svg(170, 170)
    out = darker(CHROME, 0.35)
    s.add(rect(60, 60, 50, 100, 20, s.lin(WHITE, CHROME), out, 6),
          circle(85, 52, 46, s.lin(lighter(CORAL, 0.3), CORAL), darker(CORAL, 0.3), 6),
          rect(35, 42, 100, 20, 10, WHITE, darker(CORAL, 0.3), 4),
          ellipse(70, 30, 14, 8, WHITE, None, opacity=0.6))
    return s


def soap():
    s = Svg(170, 120)
    col = PINK
    s.add(rect(10, 20, 150, 90, 40, s.lin(lighter(col, 0.3), col), darker(col, 0.3), 6),
          ellipse(60, 45, 30, 10, WHITE, None, opacity=0.6), path(round_star(115, 70, 16, 8), WHITE, None, opacity=0.8))
    return s


def shampoo():
    s = Svg(130, 230)
    col = MINT
    s.add(rect(15, 60, 100, 165, 34, s.lin(lighter(col, 0.3), col), darker(col, 0.3), 6),
          rect(40, 110, 50, 60, 16, WHITE, None, opacity=0.8), circle(65, 140, 14, SKY),
          rect(45, 30, 40, 36, 8, lighter(col, 0.2), darker(col, 0.3), 5))
    return s


def shampoo_cap():
    s = Svg(70, 50)
    s.add(rect(5, 5, 60, 40, 14, CORAL, darker(CORAL, 0.3), 5))
    return s


def shampoo_drop():
    s = Svg(120, 80)
    s.add(path("M10,60 Q10,20 60,15 Q110,20 110,60 Q60,85 10,60 Z", s.lin(WHITE, lighter(MINT, 0.2)),
               darker(MINT, 0.2), 4))
    return s


def towel_folded():
    s = Svg(220, 130)
    col = BUTTER
    out = darker(col, 0.3)
    for i in range(3):
        s.add(rect(10, 10 + 36 * i, 200, 44, 18, s.lin(lighter(col, 0.3), col), out, 5))
    s.add(line(20, 118, 200, 118, CORAL, 6))
    return s


def towel():
    s = Svg(230, 190)
    col = BUTTER
    s.add(path("M20,30 Q115,0 210,30 L200,170 Q115,190 30,170 Z", s.lin(lighter(col, 0.3), col),
               darker(col, 0.3), 6),
          line(35, 150, 195, 150, CORAL, 6), line(35, 165, 195, 165, PINK, 5))
    return s


def plug():
    s = Svg(130, 200)
    out = darker(CHROME, 0.4)
    for i in range(6):
        s.add(circle(65, 20 + 22 * i, 9, None, out, 5))
    s.add(ellipse(65, 160, 52, 30, s.lin(lighter(CORAL, 0.2), darker(CORAL, 0.1)), darker(CORAL, 0.35), 6),
          ellipse(50, 150, 16, 6, WHITE, None, opacity=0.6))
    return s


def drop():
    s = Svg(40, 56)
    s.add(path("M20,4 Q36,30 34,38 Q32,52 20,52 Q8,52 6,38 Q4,30 20,4 Z", s.lin(WHITE, WATER), darker(WATER, 0.2), 3))
    return s


def bubble():
    s = Svg(90, 90)
    s.add(circle(45, 45, 38, s.rad(WHITE, lighter(SKY, 0.3), o1=0.3, o2=0.75), lighter(SKY, 0.0), 4),
          ellipse(32, 30, 12, 7, WHITE, None, opacity=0.9, rot=-30), circle(60, 62, 4, WHITE, None, opacity=0.8))
    return s


def build(root):
    folder = os.path.join(root, "Bath")
    pics = (("tub_back", tub_back), ("tub_front", tub_front), ("water", water), ("shower", shower),
            ("shower_hose", shower_hose),
            ("stream", stream), ("tap", tap), ("soap", soap), ("shampoo", shampoo),
            ("shampoo_cap", shampoo_cap), ("shampoo_drop", shampoo_drop), ("towel_folded", towel_folded),
            ("towel", towel), ("plug", plug), ("drop", drop), ("bubble", bubble))
    for name, fn in pics:
        fn().save(folder, name)
    bg_bathroom().save(os.path.join(root, "Backgrounds"), "bg_bathroom")
