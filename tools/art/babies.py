"""The four babies (Baby/Baby1..Baby4): one shared layout, different skin, hair, eyes and
clothes. Full-body parts are drawn in 'baby space' (origin at the baby's centre, y DOWN, canvas
units) and shifted into each picture, so every set lines up with layout.json by construction."""

import json
import os

from svgkit import (Svg, BLUSH, INK, MOUTH, TONGUE, WHITE, capsule, circle, darker, ellipse,
                    group, heart_path, lighter, line, path, rect, round_star, mix)

# Slot centre (canvas units, x right, y UP, origin = baby centre) and picture size.
LAYOUT = {
    "Body": ((0, -160), (520, 440)),
    "BabyDiaper": ((0, -290), (340, 170)),
    "Poop": ((0, -305), (90, 60)),
    "BabyClothes": ((0, -150), (470, 420)),
    "Dirt": ((50, -160), (130, 90)),
    "Bib": ((0, -10), (260, 200)),
    "Head": ((0, 170), (460, 400)),
    "RedSpots1": ((-118, 92), (70, 45)),
    "RedSpots2": ((118, 92), (70, 45)),
    "CleanNose": ((12, 76), (40, 55)),
    "CleanWithTissue": ((92, 32), (60, 50)),
    "Socks": ((0, -326), (500, 120)),
    "EyeLeft": ((-72, 150), (80, 90)),
    "EyeRight": ((72, 150), (80, 90)),
    "EyebrowLeft": ((-72, 220), (70, 26)),
    "EyebrowRight": ((72, 220), (70, 26)),
    "Nose": ((0, 105), (40, 28)),
    "Mouth": ((0, 52), (150, 100)),
}
BABY_SIZE = (560, 760)
EYEBALL = (40, 40)
EYEBALL_RANGE = 10

# Picture order = entry number the game uses for each set.
ORDER = ["head", "body", "eyeball", "eyebrow", "eyelid3", "eyelid4", "eyelid1", "eyelid2",
         "eyewhite", "cheeks", "mouth_idle1", "mouth_eat2", "mouth_idle3", "mouth_eat4",
         "mouth_cry1", "mouth_eat6", "mouth_cry0", "mouth_cry2", "nose", "diaper", "clothes",
         "bib"]

BABIES = {
    "Baby1": dict(skin="#FFE3D1", hair="curls", hair_col="#E8834E", iris="#6FA8DC",
                  clothes="#A8E6CF", bib="#FFB3C7", motif="star", motif_col="#FFE08A"),
    "Baby2": dict(skin="#F5C9A3", hair="short", hair_col="#8B5A3C", iris="#8A5A3B",
                  clothes="#A9D8F5", bib="#FFE08A", motif="heart", motif_col="#FF8A80"),
    "Baby3": dict(skin="#DDA577", hair="curl", hair_col="#5C3A24", iris="#5B3A26",
                  clothes="#D4C1F0", bib="#A8E6CF", motif="moon", motif_col="#FFE08A"),
    "Baby4": dict(skin="#9A6444", hair="tufts", hair_col="#2F2A33", iris="#3A2A22",
                  clothes="#FFE08A", bib="#A9D8F5", motif="flower", motif_col="#FF8A80"),
}


def placed(slot, children):
    """Wrap baby-space drawing so it lands in the slot's picture."""
    (px, py), (w, h) = LAYOUT[slot]
    svg = Svg(w, h)
    svg.add(group(children, "translate(%g %g)" % (w / 2 - px, h / 2 + py)))
    return svg


def outline_of(col):
    return darker(col, 0.28)


# ---- head -------------------------------------------------------------------------------
FACE = (0, -185, 180, 168)  # before the head's 30 px drop  # cx, cy, rx, ry in baby space


def hair_parts(b, s):
    col, out = b["hair_col"], outline_of(b["hair_col"])
    cx, cy, rx, ry = FACE
    hl = lighter(col, 0.3)
    parts = []
    if b["hair"] == "curls":
        import math
        for i, a in enumerate(range(198, 343, 16)):
            r = 34 if i % 2 == 0 else 30
            x = cx + (rx - 14) * math.cos(math.radians(a))
            y = cy + (ry - 10) * math.sin(math.radians(a))
            parts.append(circle(x, y, r, col, out, 5))
        for i, a in enumerate(range(206, 335, 16)):
            x = cx + (rx - 14) * math.cos(math.radians(a + 8))
            y = cy + (ry - 10) * math.sin(math.radians(a + 8))
            parts.append(path("M%g,%g a10,10 0 1 1 10,10" % (x - 8, y - 2), None, hl, 4))
        # front curls (a small fringe)
        for x, y, r in ((-40, -320, 30), (0, -330, 32), (40, -320, 30)):
            parts.append(circle(x, y, r, col, out, 5))
            parts.append(path("M%g,%g a9,9 0 1 1 9,9" % (x - 8, y), None, hl, 4))
    elif b["hair"] == "short":
        d = ("M-184,-196 C-196,-336 -96,-376 0,-376 C96,-376 196,-336 184,-196 "
             "Q168,-250 126,-262 Q96,-238 62,-272 Q32,-246 0,-278 Q-32,-246 -62,-272 "
             "Q-96,-238 -126,-262 Q-168,-250 -184,-196 Z")
        parts.append(path(d, s.lin(hl, col), out, 5))
        parts.append(path("M-90,-340 Q-40,-362 10,-356", None, lighter(col, 0.45), 6,
                          opacity=0.8))
    elif b["hair"] == "curl":
        parts.append(path("M-6,-350 C-16,-398 44,-402 40,-368 C37,-346 10,-350 12,-368",
                          None, out, 14))
        parts.append(path("M-6,-350 C-16,-398 44,-402 40,-368 C37,-346 10,-350 12,-368",
                          None, col, 8))
        for x0, x1 in ((-44, -52), (44, 50)):
            parts.append(path("M%g,-348 Q%g,-366 %g,-372" % (x0, (x0 + x1) / 2 - 4, x1),
                              None, col, 5, opacity=0.8))
    elif b["hair"] == "tufts":
        d = ("M-160,-262 C-150,-336 -80,-366 0,-366 C80,-366 150,-336 160,-262 "
             "Q120,-300 60,-306 Q30,-290 0,-310 Q-30,-290 -60,-306 Q-120,-300 -160,-262 Z")
        parts.append(path(d, s.lin(hl, col), out, 5))
        for x, lean in ((-44, -22), (0, 4), (44, 24)):
            tuft = ("M%g,-350 C%g,-372 %g,-392 %g,-398 C%g,-386 %g,-370 %g,-350 Z" % (
                x - 20, x - 22, x - 6 + lean, x + lean, x + 10 + lean * 0.6, x + 20, x + 20))
            parts.append(path(tuft, s.lin(hl, col), out, 5))
    return parts


def head(b):
    s = Svg(0, 0)  # only used for gradients; real svg made by placed()
    skin, out = b["skin"], outline_of(b["skin"])
    cx, cy, rx, ry = FACE
    kids = []
    for sx in (-1, 1):
        kids.append(circle(sx * 176, -182, 42, skin, out, 5))
        kids.append(ellipse(sx * 180, -182, 20, 24, darker(skin, 0.1), None))
    kids.append(ellipse(cx, cy, rx, ry, s.lin(lighter(skin, 0.25), skin), out, 5))
    kids.extend(hair_parts(b, s))
    svg = placed("Head", [group(kids, "translate(0 30)")])
    svg.defs = s.defs
    return svg


# ---- body (skin only) --------------------------------------------------------------------
def body(b):
    s = Svg(0, 0)
    skin, out = b["skin"], outline_of(b["skin"])
    shade = darker(skin, 0.08)
    k = []
    for sx in (-1, 1):  # arms behind the torso
        k.append(capsule(sx * 118, 56, sx * 178, 212, 82, skin, out))
        k.append(circle(sx * 186, 238, 40, skin, out, 5))
        k.append(path("M%g,228 q%g,10 0,22" % (sx * 170, sx * 10), None, out, 4, opacity=0.6))
    k.append(rect(-52, -60, 104, 100, 34, skin, out, 5))
    torso = ("M-60,14 Q-128,16 -134,80 Q-156,190 -146,262 Q-136,338 0,340 "
             "Q136,338 146,262 Q156,190 134,80 Q128,16 60,14 Z")
    k.append(path(torso, s.lin(lighter(skin, 0.2), skin), out, 5))
    k.append(path("M-8,222 q8,10 16,0", None, out, 4))  # belly button
    for sx in (-1, 1):  # sitting legs and feet in front
        k.append(capsule(sx * 62, 296, sx * 148, 326, 96, skin, out))
        k.append(ellipse(FEET[sx > 0][0], FEET[sx > 0][1], 48, 42, skin, out, 5, rot=FEET[sx > 0][2]))
        for i, (tx, ty) in enumerate(((14, -36), (30, -28), (42, -14))):
            k.append(circle(sx * (186 + tx - 14), 326 + ty + 4, 9 - i, shade, None))
    svg = placed("Body", k)
    svg.defs = s.defs
    return svg


# outlines in baby space, shared with the top menu's diapers and onesies (menuitems.py)
DIAPER_SHAPE = ("M-148,232 Q0,214 148,232 L156,288 Q110,300 64,352 Q0,372 -64,352 "
                "Q-110,300 -156,288 Z")
ONESIE_SHAPE = ("M-58,2 L-118,18 Q-160,30 -178,62 L-198,118 Q-170,134 -140,124 L-152,210 "
                "Q-160,270 -142,302 Q-112,332 -62,350 Q0,374 62,350 Q112,332 142,302 "
                "Q160,270 152,210 L140,124 Q170,134 198,118 L178,62 Q160,30 118,18 L58,2 "
                "Q0,50 -58,2 Z")
FEET = ((-186, 326, -18), (186, 326, 18))  # centre and turn of each foot


def diaper(b):
    s = Svg(0, 0)
    out = "#9FB2D4"
    d = DIAPER_SHAPE
    k = [path(d, s.lin(WHITE, "#EEF1FB"), out, 5),
         path("M-140,250 Q0,234 140,250", None, "#D6DEEE", 6),
         rect(-146, 238, 38, 28, 10, "#A9D8F5", darker("#A9D8F5", 0.3), 4),
         rect(108, 238, 38, 28, 10, "#A9D8F5", darker("#A9D8F5", 0.3), 4),
         path(round_star(0, 300, 18, 8), "#FFE08A", darker("#FFE08A", 0.3), 3)]
    svg = placed("BabyDiaper", k)
    svg.defs = s.defs
    return svg


def motif(kind, col, x, y, r):
    out = darker(col, 0.3)
    if kind == "star":
        return [path(round_star(x, y, r, r * 0.48), col, out, 4)]
    if kind == "heart":
        return [path(heart_path(x, y, r * 0.9), col, out, 4)]
    if kind == "moon":
        return [path("M%g,%g A%g,%g 0 1 0 %g,%g A%g,%g 0 0 1 %g,%g Z" % (
            x + r * 0.2, y - r, r, r, x + r * 0.2, y + r, r * 1.25, r * 1.25, x + r * 0.2,
            y - r), col, out, 4)]
    petals = [circle(x + r * 0.62 * c, y + r * 0.62 * sn, r * 0.42, col, out, 3)
              for c, sn in ((1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95))]
    return petals + [circle(x, y, r * 0.36, "#FFE08A", darker("#FFE08A", 0.3), 3)]


def clothes(b):
    s = Svg(0, 0)
    col = b["clothes"]
    out = outline_of(col)
    d = ONESIE_SHAPE
    k = [path(d, s.lin(lighter(col, 0.3), col), out, 5),
         path("M-58,2 Q0,50 58,2", None, lighter(col, 0.55), 10),
         path("M-58,2 Q0,50 58,2", None, out, 4),
         path("M-190,108 Q-168,120 -144,114", None, lighter(col, 0.5), 6),
         path("M190,108 Q168,120 144,114", None, lighter(col, 0.5), 6),
         path("M-140,300 Q-100,326 -62,340", None, lighter(col, 0.5), 6),
         path("M140,300 Q100,326 62,340", None, lighter(col, 0.5), 6)]
    for x in (-26, 0, 26):
        k.append(circle(x, 352 - abs(x) * 0.35, 6, WHITE, out, 3))
    k.extend(motif(b["motif"], b["motif_col"], 0, 200, 34))
    svg = placed("BabyClothes", k)
    svg.defs = s.defs
    return svg


def bib(b):
    s = Svg(0, 0)
    col = b["bib"]
    out = outline_of(col)
    k = []
    import math
    for i in range(11):  # scalloped trim behind the edge
        a = math.radians(10 + i * 16)
        k.append(circle(118 * math.cos(a), 18 + 86 * math.sin(a), 16, WHITE, out, 4))
    k.append(ellipse(0, 18, 118, 86, s.lin(lighter(col, 0.3), col), out, 5))
    for x, y in ((-60, 40), (60, 40), (-30, 80), (30, 80), (0, 30), (-88, 8), (88, 8)):
        k.append(circle(x, y, 7, lighter(col, 0.6), None))
    k.append(path(heart_path(0, 64, 16), WHITE, out, 3))
    svg = placed("Bib", k)
    svg.defs = s.defs
    return svg


# ---- face parts (local coordinates) -------------------------------------------------------
EYE_CX, EYE_CY, EYE_RX, EYE_RY = 40, 45, 35, 40


def eyewhite(b):
    s = Svg(80, 90)
    s.add(ellipse(EYE_CX, EYE_CY, EYE_RX, EYE_RY, s.lin(WHITE, "#EEF2FA"), "#B9C3D8", 4))
    return s


def eyeball(b):
    s = Svg(40, 40)
    iris = b["iris"]
    s.add(circle(20, 20, 18, s.lin(lighter(iris, 0.15), darker(iris, 0.25)), darker(iris, 0.5),
                 2.5),
          circle(20, 21, 10, INK),
          circle(13.5, 13.5, 5.5, WHITE),
          circle(26, 26, 2.6, WHITE, opacity=0.9))
    return s


def _lid_path(cut, bulge=6):
    import math
    rx, ry = EYE_RX + 3, EYE_RY + 3
    t = (cut - EYE_CY) / ry
    hw = rx * math.sqrt(max(0.0, 1 - t * t))
    large = 1 if cut > EYE_CY else 0
    return ("M%g,%g A%g,%g 0 %d 1 %g,%g Q%g,%g %g,%g Z" % (
        EYE_CX - hw, cut, rx, ry, large, EYE_CX + hw, cut, EYE_CX, cut + bulge, EYE_CX - hw, cut),
        hw)


def eyelid(b, cut):
    s = Svg(80, 90)
    skin, out = b["skin"], outline_of(b["skin"])
    d, hw = _lid_path(cut)
    s.add(path(d, s.lin(lighter(skin, 0.15), skin), out, 4))
    s.add(path("M%g,%g Q%g,%g %g,%g" % (EYE_CX - hw + 2, cut, EYE_CX, cut + 6, EYE_CX + hw - 2,
                                           cut), None, darker(skin, 0.55), 4.5))
    return s


def eyelid_closed(b):
    """A shut eye: a lid of the face's own skin with no rim (it melts into the face, so it never
    reads as goggles), a soft crease above, and a smiling lash line with three lashes."""
    s = Svg(80, 90)
    skin = b["skin"]
    lash = darker(skin, 0.6)
    # the face's gradient where the eye sits (lighter 0.25 at the top of the face, plain skin at
    # its bottom; the eye spans about 0.38..0.65 of the face's height)
    s.add(ellipse(EYE_CX, EYE_CY, EYE_RX + 5, EYE_RY + 5,
                  s.lin(lighter(skin, 0.16), lighter(skin, 0.085)), None))
    s.add(path("M17,31 Q40,22 63,31", None, darker(skin, 0.12), 3, opacity=0.55))
    s.add(path("M10,49 Q40,69 70,49", None, lash, 5.5))
    for x0, y0, x1, y1 in ((20, 57, 13, 64), (32, 62, 28, 71), (48, 62, 52, 71), (60, 57, 67, 64)):
        s.add(line(x0, y0, x1, y1, lash, 3.5))
    return s


def eyebrow(b):
    s = Svg(70, 26)
    col = b["hair_col"] if b["hair"] != "curl" else "#8B5E3C"
    s.add(path("M10,19 Q35,3 60,19", None, mix(col, b["skin"], 0.25), 8))
    return s


def nose(b):
    s = Svg(40, 28)
    skin = b["skin"]
    s.add(ellipse(20, 14, 14, 9.5, darker(skin, 0.1), outline_of(skin), 3),
          ellipse(16, 11, 5, 3, lighter(skin, 0.45), None, opacity=0.8))
    return s


def cheeks(b):
    s = Svg(300, 60)
    op = 0.55 if b["skin"] > "#B" else 0.7
    for x in (36, 264):
        s.add(ellipse(x, 30, 32, 19, s.rad(BLUSH, BLUSH, o1=1, o2=0.35), None, opacity=op))
    return s


def mouth(b, kind):
    s = Svg(150, 100)
    edge = darker(MOUTH, 0.25)
    cheek_line = outline_of(b["skin"])
    if kind == "idle1":
        s.add(path("M46,42 Q75,74 104,42 Q75,56 46,42 Z", MOUTH, MOUTH, 5))
    elif kind == "eat2":
        s.add(ellipse(75, 50, 20, 23, MOUTH, edge, 4), ellipse(75, 62, 12, 6.5, TONGUE))
    elif kind == "idle3":
        s.add(path("M36,34 Q75,44 114,34 Q110,86 75,88 Q40,86 36,34 Z", MOUTH, edge, 4),
              path("M52,76 Q75,60 98,76 Q75,90 52,76 Z", TONGUE),
              path("M44,40 Q75,48 106,40", None, WHITE, 5, opacity=0.85))
    elif kind == "eat4":
        s.add(path("M54,52 Q64,42 75,52 Q86,62 96,52", None, MOUTH, 6),
              circle(22, 48, 20, BLUSH, None, opacity=0.45),
              circle(128, 48, 20, BLUSH, None, opacity=0.45),
              path("M14,28 Q2,48 14,68", None, cheek_line, 4),
              path("M136,28 Q148,48 136,68", None, cheek_line, 4))
    elif kind == "cry1":
        s.add(path("M48,62 Q75,36 102,62", None, MOUTH, 7))
    elif kind == "eat6":
        s.add(ellipse(75, 50, 34, 33, MOUTH, edge, 4),
              ellipse(75, 68, 21, 10, TONGUE),
              path("M52,30 Q75,22 98,30", None, WHITE, 4, opacity=0.5))
    elif kind == "cry0":
        s.add(path("M46,64 Q56,42 75,44 Q94,42 104,64 Q94,56 85,61 Q75,53 65,61 Q56,56 46,64 Z",
                   MOUTH, edge, 4))
    elif kind == "cry2":
        s.add(path("M32,74 Q36,20 75,20 Q114,20 118,74 Q96,64 75,66 Q54,64 32,74 Z",
                   MOUTH, edge, 4),
              path("M48,66 Q75,48 102,66 Q75,70 48,66 Z", TONGUE))
    return s


def layout_json():
    slots = {k: {"pos": list(p), "size": list(sz)} for k, (p, sz) in LAYOUT.items()}
    return {"size": list(BABY_SIZE),
            "slots": slots,
            "eyeball": {"size": list(EYEBALL), "range": EYEBALL_RANGE},
            "note": "canvas units, x right, y up, origin at the baby centre; Left slots are on "
                    "the viewer's left (negative x) and EyeLeft is drawn mirrored"}


def pictures(b):
    yield "head", head(b)
    yield "body", body(b)
    yield "eyeball", eyeball(b)
    yield "eyebrow", eyebrow(b)
    yield "eyelid1", eyelid(b, 18)
    yield "eyelid2", eyelid(b, 30)
    yield "eyelid3", eyelid(b, 47)
    yield "eyelid4", eyelid_closed(b)
    yield "eyewhite", eyewhite(b)
    yield "cheeks", cheeks(b)
    for m in ("idle1", "eat2", "idle3", "eat4", "cry1", "eat6", "cry0", "cry2"):
        prefix = "mouth_"
        yield prefix + m, mouth(b, m)
    yield "nose", nose(b)
    yield "diaper", diaper(b)
    yield "clothes", clothes(b)
    yield "bib", bib(b)


def build(art_root):
    import tears
    tears.build(art_root)  # Baby/Common/tear, shown by every set's crying clips
    for name, b in BABIES.items():
        folder = os.path.join(art_root, "Baby", name)
        made = []
        for pic, svg in pictures(b):
            svg.save(folder, pic)
            made.append(pic)
        assert sorted(made) == sorted(ORDER), (name, made)
        with open(os.path.join(folder, "layout.json"), "w") as f:
            json.dump(layout_json(), f, indent=1)
            f.write("\n")
        with open(os.path.join(folder, "sheet.json"), "w") as f:
            json.dump({"scale": 1, "order": ORDER}, f, indent=1)
            f.write("\n")


def preview(b, mouth_kind="idle1", lid=None, dressed=True, diaper_on=True, bib_on=False):
    """Whole baby in one SVG (canvas y up -> SVG y down), for looking at the layout."""
    W, H = BABY_SIZE
    s = Svg(W, H)
    order = [("Body", body(b))]
    if diaper_on:
        order.append(("BabyDiaper", diaper(b)))
    if dressed:
        order.append(("BabyClothes", clothes(b)))
    if bib_on:
        order.append(("Bib", bib(b)))
    order.append(("Head", head(b)))
    order.append(("EyeRight", eyewhite(b)))
    order.append(("EyeLeft", eyewhite(b)))
    order.append(("EyeRight", eyeball(b)))
    order.append(("EyeLeft", eyeball(b)))
    if lid is not None:
        lidsvg = eyelid_closed(b) if lid == 4 else eyelid(b, {1: 18, 2: 30, 3: 47}[lid])
        order.append(("EyeRight", lidsvg))
        order.append(("EyeLeft", lidsvg))
    order.append(("EyebrowRight", eyebrow(b)))
    order.append(("EyebrowLeft", eyebrow(b)))
    order.append(("Nose", nose(b)))
    order.append(("Mouth", mouth(b, mouth_kind)))
    for entry in order:
        slot, pic = entry[0], entry[1]
        (px, py), _ = LAYOUT[slot]
        mirror = slot.endswith("Left") and slot.startswith(("Eye", "Eyebrow"))
        x = W / 2 + px - pic.w / 2
        y = H / 2 - py - pic.h / 2
        body_txt = "".join(pic.body)
        prefix = "p%d_" % len(s.body)
        defs = [d.replace('id="', 'id="' + prefix) for d in pic.defs]
        body_txt = body_txt.replace("url(#", "url(#" + prefix)
        s.defs.extend(defs)
        if mirror:
            t = "translate(%g %g) scale(-1 1)" % (x + pic.w, y)
        else:
            t = "translate(%g %g)" % (x, y)
        s.add(group([body_txt], t))
    return s

