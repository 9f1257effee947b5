"""Toys sheet: seven loose toys (150x150, each its own shape and colour so a child can tell
them apart at a glance) and the wooden shelf plank they are put on."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, LAVENDER, LEAF, PINK, SKY, WHITE, WOOD, circle, darker,
                    ellipse, group, lighter, line, path, polygon, rect, round_star, rounded_poly)


def teddy():
    s = Svg(150, 150)
    col = "#C68B59"
    out = darker(col, 0.3)
    muzzle = "#F1D3B0"
    s.add(circle(42, 30, 16, col, out, 4.5), circle(108, 30, 16, col, out, 4.5),
          circle(42, 30, 8, muzzle), circle(108, 30, 8, muzzle),
          ellipse(36, 104, 16, 22, col, out, 4.5, rot=30), ellipse(114, 104, 16, 22, col, out, 4.5,
                                                                   rot=-30),
          ellipse(75, 110, 36, 32, s.lin(lighter(col, 0.2), col), out, 4.5),
          ellipse(75, 114, 20, 18, muzzle),
          ellipse(50, 136, 18, 12, col, out, 4.5), ellipse(100, 136, 18, 12, col, out, 4.5),
          circle(75, 56, 38, s.lin(lighter(col, 0.2), col), out, 4.5),
          ellipse(75, 68, 16, 12, muzzle, out, 3),
          ellipse(75, 63, 6, 4.5, "#4A3B47"), path("M70,72 Q75,77 80,72", None, "#4A3B47", 3),
          circle(61, 50, 5, "#4A3B47"), circle(89, 50, 5, "#4A3B47"),
          circle(59.5, 48.5, 1.7, WHITE), circle(87.5, 48.5, 1.7, WHITE),
          path("M62,90 Q75,100 88,90 L84,100 Q75,96 66,100 Z", CORAL, darker(CORAL, 0.3), 3))
    return s


def ball():
    s = Svg(150, 150)
    out = "#8A6FA8"
    cols = [CORAL, WHITE, SKY, WHITE, BUTTER, WHITE]
    cx, cy, r = 75, 75, 62
    s.add(circle(cx, cy, r, WHITE))
    for i, col in enumerate(cols):
        a0 = math.radians(i * 60 - 90)
        a1 = math.radians(i * 60 - 30)
        d = "M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z" % (cx, cy, cx + r * math.cos(a0),
                                                   cy + r * math.sin(a0), r, r,
                                                   cx + r * math.cos(a1), cy + r * math.sin(a1))
        s.add(path(d, col))
    s.add(circle(cx, cy, 12, WHITE, out, 3), circle(cx, cy, r, None, out, 5),
          ellipse(52, 44, 16, 8, WHITE, None, opacity=0.6, rot=-35))
    return s


def duck():
    s = Svg(150, 150)
    col = "#FFD84D"
    out = darker(col, 0.32)
    s.add(path("M18,86 Q20,136 78,136 Q136,136 136,96 Q136,74 116,72 Q96,96 72,90 Q40,84 30,70 "
               "Q16,70 18,86 Z", s.lin(lighter(col, 0.3), col), out, 4.5),
          circle(98, 52, 32, s.lin(lighter(col, 0.3), col), out, 4.5),
          path("M124,52 Q146,50 144,62 Q140,70 120,66 Z", "#FF9F43", darker("#FF9F43", 0.3), 4),
          circle(104, 44, 5.5, "#4A3B47"), circle(102, 42, 1.8, WHITE),
          ellipse(90, 60, 7, 4.5, PINK, None, opacity=0.8),
          path("M50,98 Q70,118 96,104", None, out, 4),
          ellipse(60, 122, 30, 5, lighter(SKY, 0.3), None, opacity=0.0))
    return s


def car():
    s = Svg(150, 150)
    col = SKY
    out = darker(col, 0.35)
    s.add(path("M38,70 Q46,38 76,38 Q104,38 114,70 Z", lighter(col, 0.2), out, 4.5),
          path("M50,68 Q56,48 74,48 L74,68 Z", WHITE, out, 3.5),
          path("M82,48 Q98,48 104,68 L82,68 Z", WHITE, out, 3.5),
          rect(12, 66, 126, 44, 20, s.lin(lighter(col, 0.2), col), out, 4.5),
          circle(128, 84, 6, BUTTER, darker(BUTTER, 0.3), 3),
          rect(14, 80, 14, 10, 4, CORAL),
          circle(42, 110, 18, "#6B6480", darker("#6B6480", 0.3), 4.5), circle(42, 110, 7, WHITE),
          circle(108, 110, 18, "#6B6480", darker("#6B6480", 0.3), 4.5), circle(108, 110, 7,
                                                                             WHITE),
          rect(30, 74, 40, 8, 4, WHITE, None, opacity=0.5))
    return s


def rattle():
    s = Svg(150, 150)
    s.add(group([rect(66, 72, 18, 60, 9, LAVENDER, darker(LAVENDER, 0.3), 4.5),
                 circle(75, 136, 12, LAVENDER, darker(LAVENDER, 0.3), 4.5),
                 rect(58, 66, 34, 14, 7, BUTTER, darker(BUTTER, 0.3), 4),
                 circle(75, 40, 36, s.lin(lighter(PINK, 0.3), PINK), darker(PINK, 0.3), 4.5),
                 circle(62, 34, 6, WHITE), circle(86, 30, 5, WHITE), circle(80, 52, 5, WHITE),
                 circle(64, 52, 3.5, WHITE)], "rotate(-28 75 80)"))
    return s


def blocks():
    s = Svg(150, 150)

    def block(x, y, col, rot, mark):
        out = darker(col, 0.32)
        kids = [rect(x, y, 58, 58, 12, s.lin(lighter(col, 0.3), col), out, 4.5)]
        cx, cy = x + 29, y + 29
        if mark == "heart":
            from svgkit import heart_path
            kids.append(path(heart_path(cx, cy, 14), WHITE, out, 3))
        else:
            kids.append(circle(cx, cy, 12, WHITE, out, 3))
        return group(kids, "rotate(%g %g %g)" % (rot, cx, cy))

    s.add(block(12, 82, LEAF, -4, "dot"), block(80, 82, BUTTER, 5, "heart"),
          block(46, 20, CORAL, 10, "dot"))
    return s


def rocket():
    s = Svg(150, 150)
    body = "#F6F3FF"
    out = "#8E86B0"
    s.add(group([
        path("M58,96 L34,122 L62,116 Z", CORAL, darker(CORAL, 0.3), 4),
        path("M92,96 L116,122 L88,116 Z", CORAL, darker(CORAL, 0.3), 4),
        path("M62,118 Q75,146 88,118 Z", BUTTER, darker(BUTTER, 0.3), 4),
        path("M75,6 Q108,34 100,96 Q98,118 88,120 L62,120 Q52,118 50,96 Q42,34 75,6 Z",
             s.lin(WHITE, body, 0, 0, 1, 0), out, 4.5),
        path("M75,6 Q92,20 98,38 L52,38 Q58,20 75,6 Z", CORAL, darker(CORAL, 0.3), 4),
        circle(75, 66, 15, SKY, out, 4.5), circle(70, 61, 4.5, WHITE, None, opacity=0.8)],
        "rotate(30 75 75)"))
    return s


def shelf():
    s = Svg(760, 70)
    col = WOOD
    out = darker(col, 0.3)
    for x in (110, 610):
        s.add(path("M%g,28 L%g,28 L%g,66 Q%g,66 %g,28 Z" % (x, x + 40, x + 40, x + 4, x),
                   darker(col, 0.12), out, 4))
    s.add(rect(6, 6, 748, 30, 14, s.lin(lighter(col, 0.25), col), out, 5),
          path("M40,18 Q200,14 380,19 Q560,24 720,17", None, lighter(col, 0.4), 4, opacity=0.8))
    return s


# Every toy stands on the bottom of its 150x150 picture, so all of them stand on a shelf plank
# (and on the floor) alike: each drawing is moved down until its lowest point, outline
# included, is at BASELINE. The lowest points, worked out from the shapes above: the teddy's
# feet, the ball, the duck's belly, the car's wheels, the rattle's knob (turned), the two lower
# blocks (turned), the rocket's right fin (turned).
BASELINE = 148
LOWEST = {"toy_teddy": 148.25, "toy_ball": 139.5, "toy_duck": 138.25, "toy_car": 130.25,
          "toy_rattle": 143.7, "toy_blocks": 143.5, "toy_rocket": 138.2}
TOYS = (("toy_teddy", teddy), ("toy_ball", ball), ("toy_duck", duck), ("toy_car", car),
        ("toy_rattle", rattle), ("toy_blocks", blocks), ("toy_rocket", rocket))


def standing(s, lowest):
    dy = round(BASELINE - lowest, 2)
    if dy > 0:
        s.body = ['<g transform="translate(0 %g)">' % dy] + s.body + ["</g>"]
    return s


def build(root):
    folder = os.path.join(root, "Toys")
    for name, fn in TOYS:
        standing(fn(), LOWEST[name]).save(folder, name)
    shelf().save(folder, "shelf")
