"""Kitchen sheet and background for the two meals: the high chair, the blender (base, button,
glass jug, lid), three fruits and their chopped pieces, the dish and its mash, the spoon, the
tissue, and for the cereal meal the milk carton, the cereal box, the fruit bowl, the baby's bowl
and the five looks of what is in it. Big, soft, outlined; no text anywhere."""

import math
import os

from svgkit import (Svg, BUTTER, CORAL, CREAM, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE,
                    WOOD, circle, darker, ellipse, group, heart_path, lighter, line, path, rect,
                    round_star, save_sheet_config)

APPLE = "#FF6B6B"
BANANA = "#FFD84D"
STRAWBERRY = "#FF5C7A"
MILK_WHITE = "#FDFCF7"
CEREAL = "#E7A94B"
MASH = "#FFB38A"
GLASS = "#DDF3FF"
STEEL = "#C9D3E0"


# ---- the high chair ---------------------------------------------------------------------------

def high_chair():
    """Seat back, arm rests and legs; the baby sits in front of it, the tray goes over it."""
    s = Svg(560, 760)
    col = MINT
    out = darker(col, 0.32)
    wood = WOOD
    wout = darker(wood, 0.3)
    # legs splay out to the floor
    for x0, x1 in ((150, 60), (410, 500)):
        s.add(path("M%g,470 L%g,748" % (x0, x1), None, wout, 34),
              path("M%g,470 L%g,748" % (x0, x1), None, wood, 22))
    s.add(rect(90, 640, 380, 26, 13, wood, wout, 5))
    s.add(rect(60, 40, 440, 470, 150, s.lin(lighter(col, 0.3), col), out, 6),
          rect(110, 90, 340, 380, 120, lighter(col, 0.45), None),
          path(heart_path(280, 170, 34), WHITE, None, opacity=0.7),
          rect(40, 430, 480, 90, 40, s.lin(lighter(col, 0.2), col), out, 6))
    return s


def high_chair_tray():
    s = Svg(640, 120)
    col = WHITE
    out = darker(SKY, 0.35)
    s.add(rect(8, 20, 624, 70, 34, s.lin(WHITE, lighter(SKY, 0.45)), out, 6),
          rect(40, 30, 560, 18, 9, WHITE, None, opacity=0.8),
          rect(60, 86, 520, 26, 13, lighter(SKY, 0.2), out, 5))
    return s


# ---- the blender ------------------------------------------------------------------------------

def blender_base():
    s = Svg(280, 190)
    col = CORAL
    out = darker(col, 0.3)
    s.add(path("M40,20 L240,20 Q262,20 258,44 L244,160 Q240,180 220,180 L60,180 Q40,180 36,160 "
               "L22,44 Q18,20 40,20 Z", s.lin(lighter(col, 0.25), col), out, 6),
          rect(60, 2, 160, 30, 14, STEEL, darker(STEEL, 0.35), 5),
          ellipse(140, 100, 58, 48, lighter(col, 0.4), out, 5),
          rect(58, 36, 40, 12, 6, WHITE, None, opacity=0.5))
    return s


def blender_button(pressed=False):
    s = Svg(110, 110)
    col = LEAF
    out = darker(col, 0.32)
    s.add(circle(55, 58, 46, darker(col, 0.15), out, 5),
          circle(55, 52, 44, s.lin(lighter(col, 0.35), col), out, 5),
          path("M55,30 L55,52", None, WHITE, 9),
          path("M40,38 A22,22 0 1 0 70,38", None, WHITE, 8),
          ellipse(40, 34, 12, 7, WHITE, None, opacity=0.5))
    return s


def blender_jug():
    """Glass jug seen from the front, handle on the right, spout at the top left."""
    s = Svg(260, 320)
    out = darker(SKY, 0.4)
    s.add(path("M196,80 Q252,80 252,150 Q252,220 196,222", None, out, 30),
          path("M196,80 Q252,80 252,150 Q252,220 196,222", None, lighter(SKY, 0.3), 16),
          path("M20,22 L216,22 L196,280 Q194,306 168,306 L64,306 Q38,306 36,280 L28,60 "
               "L6,40 Q2,24 20,22 Z", GLASS, out, 6, opacity=0.55),
          path("M20,22 L216,22 L196,280 Q194,306 168,306 L64,306 Q38,306 36,280 L28,60 "
               "L6,40 Q2,24 20,22 Z", None, out, 6),
          path("M62,60 L70,260", None, WHITE, 12, opacity=0.7),
          path("M92,70 L96,140", None, WHITE, 8, opacity=0.6))
    for y in (120, 180, 240):
        s.add(line(160, y, 186, y, out, 4, opacity=0.7))
    return s


def jug_mash():
    """The blended fruit in the jug, drawn in the jug's own picture space (260x320) and laid
    over the glass just inside its walls (through the glass it would look grey): a smooth fill
    with a soft wavy top and the glass's own shine on it (the chopped pieces melt into it)."""
    s = Svg(260, 320)
    fill = ("M40,184 Q80,170 120,182 Q160,194 198,178 L192,280 Q190,298 166,298 L66,298 "
            "Q44,298 42,280 Z")
    s.add(path(fill, s.lin(lighter(MASH, 0.2), darker(MASH, 0.04)), opacity=0.95),
          path("M52,188 Q84,178 116,188", None, WHITE, 7, opacity=0.5),
          path("M67,196 L70,260", None, WHITE, 12, opacity=0.45),
          line(160, 240, 186, 240, darker(SKY, 0.4), 4, opacity=0.7),  # the glass's marks
          line(160, 180, 186, 180, darker(SKY, 0.4), 4, opacity=0.7),
          circle(84, 232, 8, STRAWBERRY, None, opacity=0.45),
          circle(150, 254, 7, BANANA, None, opacity=0.7),
          circle(118, 216, 6, APPLE, None, opacity=0.45))
    return s


LID_HINGE = (214, 56)  # picture px of the lid's hinge, on the jug's rim above the handle


def blender_lid():
    """The jug's lid with its knob; it opens on the hinge at its right end (the scene's pivot)."""
    s = Svg(240, 70)
    col = CORAL
    out = darker(col, 0.3)
    s.add(rect(8, 30, 224, 34, 16, s.lin(lighter(col, 0.25), col), out, 5),
          rect(90, 6, 60, 34, 14, s.lin(lighter(col, 0.3), col), out, 5),
          circle(LID_HINGE[0], LID_HINGE[1], 11, lighter(col, 0.5), out, 4),
          circle(LID_HINGE[0], LID_HINGE[1], 4, out))
    return s


# ---- fruits -----------------------------------------------------------------------------------

def apple():
    s = Svg(150, 150)
    out = darker(APPLE, 0.3)
    s.add(path("M75,40 Q110,18 132,50 Q150,88 124,122 Q104,146 75,132 Q46,146 26,122 "
               "Q0,88 18,50 Q40,18 75,40 Z", s.lin(lighter(APPLE, 0.25), APPLE), out, 5),
          path("M75,40 Q72,20 80,8", None, darker(WOOD, 0.35), 7),
          path("M82,24 Q104,2 122,16 Q104,34 82,24 Z", LEAF, darker(LEAF, 0.3), 4),
          ellipse(44, 64, 12, 20, WHITE, None, opacity=0.55, rot=20))
    return s


def banana():
    s = Svg(170, 150)
    out = darker(BANANA, 0.32)
    s.add(path("M20,36 Q30,118 100,126 Q150,128 162,96 Q126,112 96,100 Q52,84 44,28 Z",
               s.lin(lighter(BANANA, 0.3), BANANA), out, 5),
          path("M20,36 L14,18 Q26,12 36,20 L44,28", darker(WOOD, 0.2), darker(WOOD, 0.45), 4),
          path("M52,60 Q70,100 120,108", None, lighter(BANANA, 0.5), 6),
          circle(160, 96, 5, darker(WOOD, 0.3)))
    return s


def strawberry():
    s = Svg(150, 150)
    out = darker(STRAWBERRY, 0.3)
    s.add(path("M75,142 Q30,120 22,72 Q18,40 48,36 Q62,34 75,42 Q88,34 102,36 Q132,40 128,72 "
               "Q120,120 75,142 Z", s.lin(lighter(STRAWBERRY, 0.2), STRAWBERRY), out, 5))
    for x, y in ((50, 62), (75, 60), (100, 62), (60, 86), (90, 86), (75, 108), (46, 86),
                 (104, 86), (64, 112), (86, 112)):
        s.add(ellipse(x, y, 3.5, 5, BUTTER, None, opacity=0.95))
    s.add(path("M40,40 L60,22 L75,38 L90,20 L110,40 L92,46 L75,54 L58,46 Z", LEAF,
               darker(LEAF, 0.3), 4),
          path("M75,38 L76,14", None, darker(LEAF, 0.4), 6),
          ellipse(44, 70, 8, 16, WHITE, None, opacity=0.45, rot=15))
    return s


def chops(kind):
    """A little heap of pieces of one fruit, to sit at the bottom of the jug."""
    s = Svg(170, 80)
    if kind == "apple":
        col, inner = APPLE, "#FFF2D6"
        for x, y, r in ((40, 50, -15), (85, 42, 10), (128, 52, -5), (62, 28, 25), (108, 26, -20)):
            s.add(group([path("M-22,10 L22,10 L0,-18 Z", inner, darker(col, 0.3), 4),
                         path("M-22,10 L22,10", None, col, 7)],
                        "translate(%g %g) rotate(%g)" % (x, y, r)))
    elif kind == "banana":
        col, inner = BANANA, "#FFF6C8"
        for x, y in ((40, 52), (84, 48), (128, 54), (62, 26), (106, 24)):
            s.add(circle(x, y, 22, inner, darker(col, 0.35), 4), circle(x, y, 8, None,
                                                                         lighter(col, 0.1), 3))
    else:
        col = STRAWBERRY
        for x, y, r in ((42, 50, 10), (86, 46, -8), (130, 52, 15), (64, 26, -20), (110, 24, 5)):
            s.add(group([path("M0,-22 Q22,-14 18,6 Q10,22 0,22 Q-10,22 -18,6 Q-22,-14 0,-22 Z",
                              lighter(col, 0.15), darker(col, 0.3), 4),
                         ellipse(0, 2, 8, 10, lighter(col, 0.6), None)],
                        "translate(%g %g) rotate(%g)" % (x, y, r)))
    return s


# ---- dish, mash, spoon, tissue -----------------------------------------------------------------

def dish():
    s = Svg(320, 130)
    col = SKY
    out = darker(col, 0.35)
    s.add(ellipse(160, 40, 150, 30, lighter(col, 0.35), out, 5),
          path("M12,40 Q30,118 160,122 Q290,118 308,40 Q290,70 160,70 Q30,70 12,40 Z",
               s.lin(lighter(col, 0.2), col), out, 6),
          path(heart_path(160, 96, 12), WHITE, None, opacity=0.8),
          circle(100, 92, 7, WHITE, None, opacity=0.7), circle(220, 92, 7, WHITE, None,
                                                                 opacity=0.7))
    return s


def mash():
    s = Svg(240, 80)
    out = darker(MASH, 0.28)
    s.add(path("M12,62 Q20,24 70,22 Q96,2 128,16 Q170,6 194,28 Q232,34 228,62 Q120,76 12,62 Z",
               s.lin(lighter(MASH, 0.3), MASH), out, 5),
          circle(80, 40, 7, STRAWBERRY, None, opacity=0.6), circle(150, 34, 6, BANANA, None,
                                                                    opacity=0.8),
          circle(118, 50, 6, APPLE, None, opacity=0.5),
          ellipse(96, 30, 26, 6, WHITE, None, opacity=0.5))
    return s


def spoon():
    """Handle to the right; the bowl of the spoon on the left end (the test point)."""
    s = Svg(240, 90)
    col = PINK
    out = darker(col, 0.32)
    s.add(path("M70,44 L226,30 Q236,30 236,42 Q236,52 226,54 L70,52 Z",
               s.lin(lighter(col, 0.3), col), out, 5),
          ellipse(44, 46, 38, 26, s.lin(WHITE, STEEL), darker(STEEL, 0.4), 5),
          ellipse(40, 42, 14, 7, WHITE, None, opacity=0.8),
          circle(214, 42, 6, WHITE, None, opacity=0.7))
    return s


def spoon_food(col=MASH):
    s = Svg(70, 44)
    s.add(path("M6,30 Q10,8 36,8 Q62,8 64,30 Q36,40 6,30 Z", s.lin(lighter(col, 0.3), col),
               darker(col, 0.28), 4))
    return s


def tissue():
    s = Svg(170, 150)
    out = darker(SKY, 0.3)
    s.add(path("M20,40 Q40,20 80,30 Q120,14 150,36 Q162,80 146,120 Q110,138 80,126 Q44,142 "
               "22,120 Q6,80 20,40 Z", s.lin(WHITE, lighter(SKY, 0.5)), out, 5),
          path("M40,60 Q80,50 128,62", None, lighter(SKY, 0.1), 4),
          path("M40,90 Q84,80 130,94", None, lighter(SKY, 0.1), 4),
          path(heart_path(86, 108, 10), PINK, None, opacity=0.8))
    return s


# ---- the cereal meal -------------------------------------------------------------------------

def milk_carton():
    s = Svg(160, 270)
    col = SKY
    out = darker(col, 0.35)
    s.add(path("M24,80 L80,30 L136,80 Z", WHITE, out, 5),
          rect(64, 6, 32, 30, 8, WHITE, out, 5),
          rect(20, 78, 120, 184, 18, s.lin(WHITE, lighter(col, 0.4)), out, 6),
          rect(20, 150, 120, 70, 0, s.lin(lighter(col, 0.2), col), None),
          rect(20, 78, 120, 184, 18, None, out, 6),
          circle(80, 185, 22, WHITE, out, 4),
          path("M70,180 Q80,170 90,180 Q80,196 70,180 Z", lighter(col, 0.1)),
          rect(32, 92, 18, 50, 9, WHITE, None, opacity=0.7))
    return s


def cereal_box():
    s = Svg(200, 280)
    col = BUTTER
    out = darker(col, 0.35)
    s.add(rect(14, 10, 172, 262, 22, s.lin(lighter(col, 0.3), col), out, 6),
          rect(14, 10, 172, 40, 20, lighter(CORAL, 0.2), darker(CORAL, 0.3), 5),
          ellipse(100, 176, 66, 44, WHITE, out, 5),
          ellipse(100, 160, 56, 20, lighter(SKY, 0.5)))
    for x, y in ((76, 158), (100, 150), (124, 160), (88, 170), (112, 170)):
        s.add(circle(x, y, 11, CEREAL, darker(CEREAL, 0.3), 3), circle(x, y, 4, lighter(CEREAL,
                                                                                      0.4)))
    s.add(path(round_star(100, 94, 30, 14), CORAL, darker(CORAL, 0.3), 4),
          rect(28, 60, 18, 70, 9, WHITE, None, opacity=0.6))
    return s


def fruit_bowl():
    s = Svg(220, 160)
    col = LAVENDER
    out = darker(col, 0.32)
    for x, y, c in ((60, 62, STRAWBERRY), (100, 48, BANANA), (142, 58, APPLE), (80, 74, APPLE),
                    (126, 76, STRAWBERRY)):
        s.add(circle(x, y, 24, s.lin(lighter(c, 0.3), c), darker(c, 0.3), 4))
    s.add(path("M10,78 Q20,150 110,150 Q200,150 210,78 Z", s.lin(lighter(col, 0.3), col), out,
               6),
          ellipse(110, 78, 100, 12, lighter(col, 0.4), out, 5),
          path(heart_path(110, 118, 12), WHITE, None, opacity=0.8))
    return s


def bowl():
    """The baby's bowl on the tray; its contents are drawn by the bowl_N pictures on top."""
    s = Svg(330, 160)
    col = PEACH
    out = darker(col, 0.32)
    s.add(ellipse(165, 44, 152, 30, lighter(col, 0.45), out, 5),
          path("M14,44 Q28,150 165,152 Q302,150 316,44 Q300,76 165,76 Q30,76 14,44 Z",
               s.lin(lighter(col, 0.25), col), out, 6),
          circle(110, 116, 8, WHITE, None, opacity=0.7), circle(165, 124, 8, WHITE, None,
                                                                  opacity=0.7),
          circle(220, 116, 8, WHITE, None, opacity=0.7))
    return s


def bowl_stage(n):
    """What is in the bowl: 0 milk, 1 milk and a little cereal, 2 full of cereal, 3 with fruit,
    4 stirred together."""
    s = Svg(280, 60)
    s.add(ellipse(140, 30, 128, 22, MILK_WHITE, darker(SKY, 0.2), 4))
    import random
    rnd = random.Random(40 + n)
    pieces = {0: 0, 1: 7, 2: 18, 3: 18, 4: 16}[n]
    for _ in range(pieces):
        x, y = rnd.uniform(30, 250), rnd.uniform(18, 42)
        s.add(circle(x, y, 9, CEREAL, darker(CEREAL, 0.3), 3), circle(x, y, 3, lighter(CEREAL,
                                                                                    0.4)))
    if n >= 3:
        fruit = 7 if n == 3 else 9
        for i in range(fruit):
            x, y = rnd.uniform(36, 244), rnd.uniform(16, 40)
            c = [STRAWBERRY, BANANA, APPLE][i % 3]
            s.add(circle(x, y, 10, lighter(c, 0.15), darker(c, 0.3), 3))
    if n == 4:
        s.add(path("M60,30 Q140,6 220,30 Q140,50 70,30", None, WHITE, 5, opacity=0.8))
    return s


def stream(kind):
    """What pours out of a container: milk, cereal or pieces of fruit, falling straight down."""
    s = Svg(70, 220)
    if kind == "milk":
        s.add(path("M22,0 L48,0 Q44,110 46,200 Q35,218 24,200 Q26,110 22,0 Z", MILK_WHITE,
                   darker(SKY, 0.2), 4))
    else:
        import random
        rnd = random.Random(11 if kind == "cereal" else 12)
        for i in range(9):
            y = 14 + i * 23
            x = 35 + rnd.uniform(-12, 12)
            if kind == "cereal":
                s.add(circle(x, y, 9, CEREAL, darker(CEREAL, 0.3), 3))
            else:
                c = [STRAWBERRY, BANANA, APPLE][i % 3]
                s.add(circle(x, y, 11, lighter(c, 0.15), darker(c, 0.3), 3))
    return s


def pour_mash():
    s = Svg(60, 220)
    s.add(path("M20,0 L44,0 Q40,110 42,196 Q31,214 20,196 Q24,110 20,0 Z", MASH,
               darker(MASH, 0.28), 4))
    return s


# ---- the background ---------------------------------------------------------------------------

W, H = 2400, 1080
COUNTER_TOP = 770   # canvas y -230
COUNTER_X = 1180    # canvas x -20


def bg_kitchen():
    s = Svg(W, H)
    wall = "#FFF1E2"
    s.add(rect(0, 0, W, H, 0, s.lin(lighter(wall, 0.3), wall)))
    # a soft checked tile band behind the counter
    for i in range(0, W // 80 + 1):
        for j in range(0, 4):
            if (i + j) % 2 == 0:
                s.add(rect(i * 80, 450 + j * 80, 80, 80, 0, lighter(MINT, 0.55), None))
    s.add(rect(0, 440, W, 14, 7, WHITE, darker(PEACH, 0.15), 4))
    # window with a little curtain, in the middle area
    x, y, w, h = 860, 160, 520, 260  # below the progress bar
    out = darker(LAVENDER, 0.3)
    s.add(rect(x - 20, y - 20, w + 40, h + 40, 50, WHITE, out, 6),
          rect(x, y, w, h, 36, s.lin("#BFE6FF", "#E6F6FF"), out, 5),
          circle(x + w * 0.78, y + h * 0.3, 44, BUTTER, darker(BUTTER, 0.2), 5),
          path("M%g,%g Q%g,%g %g,%g L%g,%g L%g,%g Z" % (x + 4, y + h * 0.8, x + w * 0.5, y + h *
                                                        0.6, x + w - 4, y + h * 0.78, x + w - 4,
                                                        y + h - 30, x + 4, y + h - 30),
               lighter(LEAF, 0.2)),
          rect(x + w / 2 - 9, y, 18, h, 6, WHITE, out, 4),
          path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (x - 30, y - 30, x + w / 2, y + 40, x + w +
                                                      30, y - 30, x + w / 2, y - 10, x - 30,
                                                      y - 30), lighter(CORAL, 0.35),
               darker(CORAL, 0.2), 5))
    # the wall right of the window, all inside a 4:3 screen (x < 1900), right of where the
    # blender's lid swings open, and without outlines (decoration must not look tappable): a
    # framed heart, a shelf of jars, a rail of kitchen things
    s.add(rect(1772, 46, 116, 136, 22, WHITE, None),
          rect(1786, 60, 88, 108, 14, lighter(PINK, 0.55)),
          path(heart_path(1830, 112, 28), lighter(CORAL, 0.2)))
    s.add(rect(1630, 300, 270, 18, 9, lighter(WOOD, 0.3)))
    for i, c in enumerate((LAVENDER, BUTTER, PINK)):
        jx = 1644 + i * 86
        s.add(rect(jx, 220, 70, 80, 22, lighter(c, 0.35)),
              rect(jx + 8, 210, 54, 18, 8, lighter(c, 0.1)),
              rect(jx + 16, 248, 38, 24, 8, WHITE, None, opacity=0.6))
    rail = lighter(WOOD, 0.2)
    s.add(rect(1610, 470, 290, 14, 7, rail),
          circle(1618, 477, 10, darker(rail, 0.05)), circle(1892, 477, 10, darker(rail, 0.05)))
    steel = "#C9D4E2"
    # a ladle, a whisk, a spatula and a little pan hanging from hooks
    s.add(line(1650, 484, 1650, 500, steel, 5), rect(1643, 500, 14, 90, 7, lighter(CORAL, 0.35)),
          ellipse(1650, 612, 28, 22, steel), ellipse(1650, 606, 20, 13, lighter(steel, 0.4)))
    s.add(line(1720, 484, 1720, 500, steel, 5), rect(1713, 500, 14, 70, 7, lighter(MINT, 0.1)))
    for dx in (-14, 0, 14):
        s.add(path("M1720,570 Q%g,630 1720,660" % (1720 + dx * 2.2), None, steel, 4))
    s.add(line(1790, 484, 1790, 500, steel, 5), rect(1783, 500, 14, 80, 7, lighter(BUTTER, 0.1)),
          rect(1768, 580, 44, 52, 14, lighter(BUTTER, 0.3)))
    s.add(line(1858, 484, 1858, 500, steel, 5), rect(1851, 500, 14, 40, 7, lighter(SKY, 0.05)),
          circle(1858, 578, 38, lighter(SKY, 0.25)), circle(1858, 578, 26, lighter(SKY, 0.5)))
    # floor
    s.add(rect(0, 860, W, H - 860, 0, s.lin(lighter(WOOD, 0.35), lighter(WOOD, 0.1))),
          rect(0, 846, W, 24, 10, lighter(WOOD, 0.5), darker(WOOD, 0.15), 4))
    for i in range(1, 3):
        s.add(line(0, 860 + i * 73, W, 860 + i * 73, darker(WOOD, 0.05), 4, opacity=0.5))
    # the counter on the right: worktop and cupboard doors
    s.add(rect(COUNTER_X, COUNTER_TOP + 20, W - COUNTER_X + 40, H - COUNTER_TOP, 0,
               s.lin(lighter(SKY, 0.45), lighter(SKY, 0.25))),
          rect(COUNTER_X - 20, COUNTER_TOP - 10, W - COUNTER_X + 60, 40, 16,
               s.lin(WHITE, lighter(WOOD, 0.5)), darker(WOOD, 0.2), 5))
    # the doors: where each screen shape ends (x 1920, 2160, 2370) falls between two of them
    for dx, dw in ((1210, 150), (1385, 150), (1560, 150), (1735, 150), (1935, 200), (2185, 160)):
        s.add(rect(dx, COUNTER_TOP + 60, dw, 200, 24, lighter(SKY, 0.55)),
              circle(dx + dw - 30, COUNTER_TOP + 160, 9, lighter(SKY, 0.1)))
    # at the back of the worktop, for when the meal's things have left it (they stand in front
    # at first): a cookie jar and a pot of herbs, below the rail's hanging things
    jx, top = 1590, COUNTER_TOP - 10
    s.add(ellipse(jx, top - 2, 50, 8, darker(wall, 0.08), None, opacity=0.6),
          rect(jx - 46, top - 98, 92, 98, 30, lighter(SKY, 0.55)),
          rect(jx - 34, top - 116, 68, 22, 10, lighter(CORAL, 0.3)),
          circle(jx, top - 122, 9, lighter(CORAL, 0.15)))
    for cx, cy in ((jx - 18, top - 30), (jx + 16, top - 26), (jx - 2, top - 58)):
        s.add(circle(cx, cy, 16, lighter(WOOD, 0.25)), circle(cx - 4, cy - 3, 3, darker(WOOD, 0.2)),
              circle(cx + 5, cy + 4, 3, darker(WOOD, 0.2)))
    s.add(rect(jx - 30, top - 90, 12, 44, 6, WHITE, None, opacity=0.55))
    px = 1858
    for dx, h, rot in ((-20, 70, -28), (0, 84, 0), (20, 70, 28), (-9, 56, -12), (11, 56, 12)):
        s.add(ellipse(px + dx, top - 52 - h / 2, 13, h / 2, lighter(LEAF, 0.15 if dx else 0.0), rot=rot))
    s.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (px - 34, top - 58, px + 34, top - 58, px + 26, top,
                                                  px - 26, top), lighter(CORAL, 0.25)),
          rect(px - 38, top - 66, 76, 16, 8, lighter(CORAL, 0.1)))
    # a kettle at the far end of the worktop (shown on wide screens, right of a 4:3 one)
    kx, ky = 2060, COUNTER_TOP - 10
    s.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (kx - 70, ky, kx - 84, ky - 126, kx, ky - 130,
                                                    kx + 84, ky - 126, kx + 70, ky),
               lighter(MINT, 0.3)),
          path("M%g,%g Q%g,%g %g,%g" % (kx - 40, ky - 128, kx, ky - 190, kx + 40, ky - 128), None,
               lighter(MINT, 0.05), 10),
          path("M%g,%g L%g,%g L%g,%g Z" % (kx - 70, ky - 70, kx - 112, ky - 104, kx - 66, ky - 40),
               lighter(MINT, 0.3)),
          ellipse(kx, ky - 64, 26, 20, WHITE, None, opacity=0.6))
    # a rug under the high chair
    s.add(ellipse(815, 990, 310, 58, lighter(PEACH, 0.25)),  # whole on a 4:3 screen (x > 480)
          ellipse(815, 990, 240, 40, None, lighter(MINT, 0.2), 8))
    return s


def build(root):
    folder = os.path.join(root, "Kitchen")
    items = {
        "high_chair": high_chair, "high_chair_tray": high_chair_tray,
        "blender_base": blender_base, "blender_button": blender_button,
        "blender_jug": blender_jug, "blender_lid": blender_lid, "jug_mash": jug_mash,
        "fruit_apple": apple, "fruit_banana": banana, "fruit_strawberry": strawberry,
        "chop_apple": lambda: chops("apple"), "chop_banana": lambda: chops("banana"),
        "chop_strawberry": lambda: chops("strawberry"),
        "dish": dish, "mash": mash, "pour_mash": pour_mash, "spoon": spoon,
        "spoon_food": spoon_food, "spoon_cereal": lambda: spoon_food(CEREAL), "tissue": tissue,
        "milk": milk_carton, "cereal_box": cereal_box, "fruit_bowl": fruit_bowl, "bowl": bowl,
        "stream_milk": lambda: stream("milk"), "stream_cereal": lambda: stream("cereal"),
        "stream_fruit": lambda: stream("fruit"),
    }
    for n in range(5):
        items["bowl_%d" % n] = (lambda k: lambda: bowl_stage(k))(n)
    for name, fn in items.items():
        fn().save(folder, name)
    bg_kitchen().save(os.path.join(root, "Backgrounds"), "bg_kitchen")
    # Pages by use: the high chair, spoon and tissue of both meals, the blended fruit meal, the
    # cereal and milk meal
    save_sheet_config(folder, {"pages": [
        ["high_chair", "high_chair_tray", "spoon", "tissue"],
        ["blender_base", "blender_button", "blender_jug", "blender_lid", "jug_mash", "fruit_apple",
         "fruit_banana", "fruit_strawberry", "chop_apple", "chop_banana", "chop_strawberry",
         "dish", "mash", "pour_mash", "spoon_food"],
        ["milk", "cereal_box", "fruit_bowl", "bowl", "spoon_cereal", "stream_milk",
         "stream_cereal", "stream_fruit"] + ["bowl_%d" % n for n in range(5)]]})
