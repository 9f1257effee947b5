"""UI sheet: round buttons with white glyphs, pop-up cards, banners, progress bar, the guiding
hand and small badges; the theatre curtains go to a half-scale sheet of their own (Curtain).
Buttons share one recipe: a coloured disc with a lighter top, a darker lip under it and a darker
outline of the same hue."""

import json
import math
import os

from svgkit import (Svg, BUTTER, CORAL, CREAM, LAVENDER, LEAF, MINT, PEACH, PINK, SKY, WHITE,
                    circle, darker, ellipse, group, heart_path, lighter, line, path, polygon,
                    rect, round_star, rounded_poly, save_sheet_config)

GLYPH = WHITE


def disc_button(size, col, glyph):
    """Round button; `glyph(s, c, r, out)` draws in a centre/radius frame."""
    s = Svg(size, size)
    c = size / 2
    sw = max(4, size / 30)
    r = c - sw - size * 0.035
    out = darker(col, 0.32)
    s.add(circle(c, c + size * 0.03, r, out),                       # lip
          circle(c, c, r, s.lin(lighter(col, 0.35), col), out, sw),
          ellipse(c - r * 0.25, c - r * 0.55, r * 0.42, r * 0.16, WHITE, None, opacity=0.35,
                  rot=-12))
    glyph(s, c, r, out)
    return s


def pill_button(w, h, col, glyph):
    s = Svg(w, h)
    sw = 6
    out = darker(col, 0.32)
    rr = (h - 2 * sw - 10) / 2
    s.add(rect(sw, sw + 8, w - 2 * sw, h - 2 * sw - 10, rr, out),
          rect(sw, sw, w - 2 * sw, h - 2 * sw - 10, rr, s.lin(lighter(col, 0.35), col), out, sw),
          rect(w * 0.18, sw + 10, w * 0.5, 14, 7, WHITE, None, opacity=0.35))
    glyph(s, w / 2, (h - 10) / 2, out)
    return s


def g_play(s, c, r, out):
    k = r * 0.5
    pts = [(c - k * 0.55, c - k * 0.95), (c + k * 1.0, c), (c - k * 0.55, c + k * 0.95)]
    s.add(path(rounded_poly(pts, r * 0.14), GLYPH, out, r * 0.05))


def g_home(s, c, r, out):
    k = r * 0.55
    pts = [(c, c - k), (c + k, c - k * 0.05), (c + k * 0.72, c - k * 0.05), (c + k * 0.72, c + k),
           (c - k * 0.72, c + k), (c - k * 0.72, c - k * 0.05), (c - k, c - k * 0.05)]
    s.add(path(rounded_poly(pts, k * 0.16), GLYPH, out, r * 0.06),
          rect(c - k * 0.2, c + k * 0.35, k * 0.4, k * 0.65, k * 0.12, out))


def g_next(s, cx, cy, out):
    pts = [(cx - 46, cy - 14), (cx + 6, cy - 14), (cx + 6, cy - 36), (cx + 50, cy),
           (cx + 6, cy + 36), (cx + 6, cy + 14), (cx - 46, cy + 14)]
    s.add(path(rounded_poly(pts, 7), GLYPH, out, 5))


def _speaker(s, c, r, out, dx):
    k = r * 0.5
    x = c + dx
    pts = [(x - k * 0.9, c - k * 0.35), (x - k * 0.35, c - k * 0.35), (x + k * 0.25, c - k * 0.9),
           (x + k * 0.25, c + k * 0.9), (x - k * 0.35, c + k * 0.35), (x - k * 0.9, c + k * 0.35)]
    s.add(path(rounded_poly(pts, k * 0.12), GLYPH, out, r * 0.05))
    return x + k * 0.25


def g_sound_on(s, c, r, out):
    x = _speaker(s, c, r, out, -r * 0.22)
    for i, rad in enumerate((r * 0.28, r * 0.5)):
        d = "M%g,%g A%g,%g 0 0 1 %g,%g" % (x + rad * 0.5, c - rad * 0.85, rad, rad,
                                            x + rad * 0.5, c + rad * 0.85)
        s.add(path(d, None, out, r * 0.16), path(d, None, GLYPH, r * 0.1))


def g_sound_off(s, c, r, out):
    x = _speaker(s, c, r, out, -r * 0.25)
    k = r * 0.2
    cx = x + r * 0.32
    for a, b in (((cx - k, c - k), (cx + k, c + k)), ((cx - k, c + k), (cx + k, c - k))):
        s.add(line(a[0], a[1], b[0], b[1], out, r * 0.18), line(a[0], a[1], b[0], b[1], GLYPH,
                                                                  r * 0.11))


def g_more(s, c, r, out):
    k = r * 0.26
    for dx in (-1, 1):
        for dy in (-1, 1):
            s.add(rect(c + dx * k * 1.15 - k, c + dy * k * 1.15 - k, 2 * k, 2 * k, k * 0.4, GLYPH,
                       out, r * 0.05))


def g_exit(s, c, r, out):
    k = r * 0.5
    s.add(rect(c - k * 0.95, c - k, k * 1.1, k * 2, k * 0.22, GLYPH, out, r * 0.05),
          circle(c - k * 0.05, c + k * 0.08, k * 0.11, out))
    pts = [(c + k * 0.1, c - k * 0.2), (c + k * 0.55, c - k * 0.2), (c + k * 0.55, c - k * 0.55),
           (c + k * 1.08, c), (c + k * 0.55, c + k * 0.55), (c + k * 0.55, c + k * 0.2),
           (c + k * 0.1, c + k * 0.2)]
    s.add(path(rounded_poly(pts, k * 0.08), "#FFE08A", out, r * 0.05))


def g_privacy(s, c, r, out):
    k = r * 0.58
    d = ("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
        c, c - k, c + k * 0.45, c - k * 0.7, c + k * 0.85, c - k * 0.7,
        c + k * 0.9, c + k * 0.4, c, c + k, c - k * 0.9, c + k * 0.4, c - k * 0.85, c - k * 0.7,
        c - k * 0.45, c - k * 0.7, c, c - k))
    s.add(path(d, GLYPH, out, r * 0.06),
          path("M%g,%g L%g,%g L%g,%g" % (c - k * 0.35, c, c - k * 0.05, c + k * 0.3, c + k * 0.42,
                                          c - k * 0.25), None, out, r * 0.1))


def g_none(s, c, r, out):
    s.add(circle(c, c, r * 0.72, None, lighter(out, 0.45), r * 0.05, opacity=0.8))


def g_lang(s, c, r, out):
    k = r * 0.6
    s.add(circle(c, c, k, GLYPH, out, r * 0.06),
          ellipse(c, c, k * 0.42, k, None, out, r * 0.05),
          line(c - k, c, c + k, c, out, r * 0.05),
          path("M%g,%g Q%g,%g %g,%g" % (c - k * 0.85, c - k * 0.5, c, c - k * 0.3, c + k * 0.85,
                                         c - k * 0.5), None, out, r * 0.05),
          path("M%g,%g Q%g,%g %g,%g" % (c - k * 0.85, c + k * 0.5, c, c + k * 0.3, c + k * 0.85,
                                         c + k * 0.5), None, out, r * 0.05))


def g_clean(s, c, r, out):
    k = r * 0.6
    s.add(group([
        rect(c - k * 0.1, c - k * 1.05, k * 0.2, k * 1.1, k * 0.1, "#E0A96D", out, r * 0.05),
        path(rounded_poly([(c - k * 0.3, c + k * 0.05), (c + k * 0.3, c + k * 0.05),
                           (c + k * 0.6, c + k * 0.95), (c - k * 0.6, c + k * 0.95)], k * 0.12),
             "#FFE08A", out, r * 0.05),
        rect(c - k * 0.36, c - k * 0.08, k * 0.72, k * 0.22, k * 0.1, GLYPH, out, r * 0.05),
        line(c - k * 0.2, c + k * 0.4, c - k * 0.28, c + k * 0.85, out, r * 0.04),
        line(c + k * 0.2, c + k * 0.4, c + k * 0.28, c + k * 0.85, out, r * 0.04),
        line(c, c + k * 0.4, c, c + k * 0.85, out, r * 0.04)],
        "rotate(-25 %g %g)" % (c, c)))


def g_reward(s, c, r, out):
    k = r * 0.55
    s.add(rect(c - k * 0.9, c - k * 0.2, k * 1.8, k * 1.15, k * 0.16, GLYPH, out, r * 0.05),
          rect(c - k, c - k * 0.52, k * 2, k * 0.42, k * 0.14, GLYPH, out, r * 0.05),
          rect(c - k * 0.17, c - k * 0.52, k * 0.34, k * 1.47, 2, "#FF8A80", out, r * 0.04),
          ellipse(c - k * 0.38, c - k * 0.72, k * 0.36, k * 0.2, "#FF8A80", out, r * 0.04, rot=20),
          ellipse(c + k * 0.38, c - k * 0.72, k * 0.36, k * 0.2, "#FF8A80", out, r * 0.04, rot=-20),
          circle(c, c - k * 0.6, k * 0.14, "#FF8A80", out, r * 0.04))


def g_kefu(s, c, r, out):
    k = r * 0.55
    s.add(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (c - k * 0.85, c + k * 0.1, k * 0.85, k * 0.9,
                                               c + k * 0.85, c + k * 0.1), None, out, r * 0.2),
          path("M%g,%g A%g,%g 0 0 1 %g,%g" % (c - k * 0.85, c + k * 0.1, k * 0.85, k * 0.9,
                                               c + k * 0.85, c + k * 0.1), None, GLYPH, r * 0.12),
          rect(c - k * 1.1, c - k * 0.05, k * 0.5, k * 0.8, k * 0.22, GLYPH, out, r * 0.05),
          rect(c + k * 0.6, c - k * 0.05, k * 0.5, k * 0.8, k * 0.22, GLYPH, out, r * 0.05),
          path("M%g,%g Q%g,%g %g,%g" % (c + k * 0.85, c + k * 0.75, c + k * 0.7, c + k * 1.05, c,
                                         c + k * 1.0), None, out, r * 0.08),
          circle(c, c + k * 1.0, k * 0.13, GLYPH, out, r * 0.04))


def g_close(s, c, r, out):
    k = r * 0.36
    for a, b in (((c - k, c - k), (c + k, c + k)), ((c - k, c + k), (c + k, c - k))):
        s.add(line(a[0], a[1], b[0], b[1], out, r * 0.3), line(a[0], a[1], b[0], b[1], GLYPH,
                                                                 r * 0.2))


def panel():
    s = Svg(1100, 700)
    out = darker(PEACH, 0.3)
    s.add(rect(14, 26, 1072, 660, 56, darker(CREAM, 0.12)),
          rect(10, 10, 1080, 664, 56, s.lin("#FFFCF5", CREAM), out, 6),
          path("M10,66 Q10,10 66,10 L1034,10 Q1090,10 1090,66 L1090,140 Q550,170 10,140 Z",
               s.lin(lighter(CORAL, 0.3), lighter(CORAL, 0.1)), out, 6),
          rect(80, 30, 360, 22, 11, WHITE, None, opacity=0.35))
    for x in (60, 1040):
        s.add(path(round_star(x, 620, 20, 9), BUTTER, darker(BUTTER, 0.3), 4))
    return s


def notice_card():
    s = Svg(1500, 820)
    out = darker(MINT, 0.3)
    s.add(rect(14, 24, 1472, 786, 60, darker(MINT, 0.1), opacity=0.6),
          rect(10, 10, 1480, 790, 60, s.lin("#FFFFFF", "#F4FBF7"), out, 6),
          rect(40, 40, 1420, 730, 40, None, lighter(MINT, 0.2), 8))
    for x, y in ((90, 90), (1410, 90), (90, 730), (1410, 730)):
        s.add(path(heart_path(x, y, 18), lighter(CORAL, 0.35), darker(CORAL, 0.1), 3))
    return s


def title_banner():
    s = Svg(1000, 240)
    col = PINK
    out = darker(col, 0.3)
    tail = darker(col, 0.12)
    for sx in (1, -1):
        x0 = 0 if sx == 1 else 1000
        pts = [(x0 + sx * 150, 70), (x0 + sx * 10, 78), (x0 + sx * 70, 140), (x0 + sx * 14, 204),
               (x0 + sx * 170, 196)]
        s.add(path(rounded_poly(pts, 14), tail, out, 6))
        s.add(polygon([(x0 + sx * 150, 196), (x0 + sx * 190, 222), (x0 + sx * 190, 180)],
                      darker(col, 0.25), out, 5))
    s.add(path("M140,40 Q500,0 860,40 L860,186 Q500,146 140,186 Z",
               s.lin(lighter(col, 0.35), col), out, 6),
          path("M170,58 Q500,22 830,58", None, WHITE, 8, opacity=0.45))
    for x, y in ((196, 110), (804, 110)):
        s.add(path(round_star(x, y, 22, 10), BUTTER, darker(BUTTER, 0.3), 4))
    return s


def progress_frame():
    s = Svg(720, 90)
    out = darker(SKY, 0.35)
    s.add(rect(8, 12, 650, 66, 33, "#FFFFFF", out, 6, opacity=1),
          rect(20, 22, 626, 46, 23, lighter(SKY, 0.55), None),
          path(round_star(672, 45, 42, 19), s.lin(lighter(BUTTER, 0.3), BUTTER),
               darker(BUTTER, 0.35), 5))
    return s


def progress_fill():
    s = Svg(680, 56)
    col = LEAF
    s.add(rect(3, 3, 674, 50, 25, s.lin(lighter(col, 0.3), col), darker(col, 0.2), 4),
          rect(24, 11, 630, 10, 5, WHITE, None, opacity=0.45))
    return s


CURTAIN_SEAM = 65  # the scene puts the halves' middles 560 from the screen's: 625 - 560


def curtain(side):
    """One half of the theatre curtain. The picture is 1250 wide; its fabric stops 65 short of
    the inner edge, which is where the screen's middle falls when the curtain is closed, so the
    halves meet edge to edge in the middle."""
    pw, h = 1250, 1180
    w = pw - CURTAIN_SEAM
    s = Svg(pw, h)
    col = "#F7A9B8"
    out = darker(col, 0.25)
    folds = 7
    fw = w / folds
    body = []
    # scalloped hem along the bottom
    hem = "M0,0 L%g,0 L%g,%g" % (w, w, h - 60)
    for i in range(folds, 0, -1):
        x1 = (i - 1) * fw
        hem += " Q%g,%g %g,%g" % (x1 + fw / 2, h - 10, x1, h - 60)
    hem += " Z"
    body.append(path(hem, s.lin(lighter(col, 0.15), col, 0, 0, 1, 0), out, 6))
    for i in range(folds):
        x = i * fw + fw * 0.5
        body.append(path("M%g,0 Q%g,%g %g,%g" % (x - 18, x + 12, h * 0.5, x, h - 40), None,
                         darker(col, 0.1), 26, opacity=0.45))
        body.append(path("M%g,0 Q%g,%g %g,%g" % (x + 48, x + 74, h * 0.5, x + 62, h - 50),
                         None, lighter(col, 0.4), 16, opacity=0.55))
    # every star well inside the half, so none is cut where the halves meet
    for i, (x, y) in enumerate(((180, 200), (520, 150), (860, 260), (320, 520), (700, 600),
                                (1040, 480), (150, 840), (520, 900), (930, 860), (1110, 190))):
        r = 26 if i % 2 == 0 else 18
        body.append(path(round_star(x, y, r, r * 0.46, rot=-90 + i * 11), lighter(BUTTER, 0.2),
                         darker(BUTTER, 0.2), 4))
    # the valance band across the top: square at the seam, so the two halves' bands meet flush
    # (no notch); its outer end runs off the picture
    body.append(rect(-60, -20, w + 60, 90, 0, darker(col, 0.08), out, 6))
    if side == "right":
        s.add(group(body, "translate(%g 0) scale(-1 1)" % pw))
    else:
        s.add(*body)
    return s


HAND_TIP = (42, 22)  # picture px of the index fingertip (also the pivot in pivots.json)


def hand(pressed=False):
    s = Svg(200, 240)
    skin = "#FFE0C8"
    out = "#D08F6E"
    parts = [
        # index finger pointing up, then the fist, then the cuff
        rect(70, 20, 46, 120, 23, skin, out, 5),
        rect(60, 100, 120, 100, 40, skin, out, 5),
        rect(112, 92, 40, 60, 20, skin, out, 5),
        rect(142, 104, 36, 56, 18, skin, out, 5),
        path("M66,132 Q40,128 36,150 Q34,170 66,168", skin, out, 5),
        path("M112,116 L112,140 M144,128 L144,150", None, out, 4),
        ellipse(93, 40, 11, 8, WHITE, None, opacity=0.55),
        rect(62, 186, 116, 40, 16, SKY, darker(SKY, 0.3), 5),
        rect(76, 194, 40, 10, 5, WHITE, None, opacity=0.45),
    ]
    # lean the hand so the fingertip ends top-left
    g = group(parts, "translate(-12 -16) rotate(-22 120 130)")
    if pressed:
        tx, ty = HAND_TIP
        g = group([g], "translate(%g %g) scale(1.02 0.9) translate(%g %g)" % (tx, ty, -tx, -ty))
    s.add(g)
    return s


def slot_rug():
    s = Svg(560, 180)
    col = "#FFE3C2"
    out = darker(col, 0.25)
    s.add(ellipse(280, 96, 268, 78, darker(col, 0.15), None, opacity=0.6))
    for i in range(16):
        a = math.radians(i * 22.5)
        s.add(circle(280 + 246 * math.cos(a), 90 + 62 * math.sin(a), 26, col, out, 5))
    s.add(ellipse(280, 90, 250, 66, s.lin(lighter(col, 0.4), col), None),
          ellipse(280, 90, 190, 44, None, lighter(PEACH, 0.1), 8, opacity=0.9),
          ellipse(280, 90, 120, 24, None, lighter(MINT, 0.0), 7, opacity=0.8))
    return s


def icon_badge():
    s = Svg(220, 220)
    col = BUTTER
    out = darker(col, 0.35)
    s.add(circle(110, 116, 98, out),
          circle(110, 110, 98, s.lin(lighter(col, 0.35), col), out, 6),
          circle(110, 110, 80, s.lin("#FFFFFF", "#FFF8EA"), out, 5),
          ellipse(80, 30, 34, 8, WHITE, None, opacity=0.5, rot=-18))
    return s


def star():
    s = Svg(64, 64)
    s.add(path(round_star(32, 34, 29, 13), s.lin(lighter(BUTTER, 0.3), BUTTER), darker(BUTTER, 0.35),
               4), ellipse(25, 24, 6, 3, WHITE, None, opacity=0.6, rot=-30))
    return s


def heart():
    s = Svg(64, 64)
    s.add(path(heart_path(32, 33, 27), s.lin(lighter(CORAL, 0.3), CORAL), darker(CORAL, 0.3), 4),
          ellipse(20, 22, 7, 4, WHITE, None, opacity=0.6, rot=-35))
    return s


def lang_zh():
    s = Svg(120, 120)
    col = "#EF5D5D"
    s.add(circle(60, 62, 52, darker(col, 0.3)),
          circle(60, 60, 52, s.lin(lighter(col, 0.2), col), darker(col, 0.3), 5),
          path(round_star(46, 50, 20, 8), "#FFD84D", darker("#FFD84D", 0.25), 2.5))
    for x, y, rot in ((78, 32, 0), (88, 48, 20), (88, 68, 40), (78, 82, 10)):
        s.add(path(round_star(x, y, 7, 3, rot=-90 + rot), "#FFD84D"))
    return s


def lang_en():
    s = Svg(120, 120)
    col = "#4F7FD8"
    s.add(circle(60, 62, 52, darker(col, 0.3)),
          circle(60, 60, 52, s.lin(lighter(col, 0.2), col), darker(col, 0.3), 5),
          line(26, 26, 94, 94, WHITE, 14), line(26, 94, 94, 26, WHITE, 14),
          rect(48, 10, 24, 100, 2, WHITE), rect(10, 48, 100, 24, 2, WHITE),
          rect(53, 10, 14, 100, 1, "#EF5D5D"), rect(10, 53, 100, 14, 1, "#EF5D5D"),
          circle(60, 60, 52, None, darker(col, 0.3), 5))
    return s


BUTTONS = [
    ("btn_play", 340, LEAF, g_play),
    ("btn_home", 150, SKY, g_home),
    ("btn_sound_on", 150, BUTTER, g_sound_on),
    ("btn_sound_off", 150, "#C9C3D6", g_sound_off),
    ("btn_more", 150, LAVENDER, g_more),
    ("btn_exit", 120, CORAL, g_exit),
    ("btn_privacy", 120, MINT, g_privacy),
    ("btn_age", 120, BUTTER, g_none),
    ("btn_lang", 120, SKY, g_lang),
    ("btn_clean", 120, MINT, g_clean),
    ("btn_reward", 120, PINK, g_reward),
    ("btn_kefu", 120, LAVENDER, g_kefu),
    ("btn_close", 100, CORAL, g_close),
]


def build(root):
    folder = os.path.join(root, "UI")
    for name, size, col, glyph in BUTTONS:
        disc_button(size, col, glyph).save(folder, name)
    pill_button(240, 150, LEAF, g_next).save(folder, "btn_next")
    for name, fn in (("panel", panel), ("notice_card", notice_card),
                     ("title_banner", title_banner), ("progress_frame", progress_frame),
                     ("progress_fill", progress_fill), ("slot_rug", slot_rug),
                     ("icon_badge", icon_badge), ("star", star), ("heart", heart),
                     ("lang_zh", lang_zh), ("lang_en", lang_en)):
        fn().save(folder, name)
    # Pages by use: the home scene's buttons, the panel and "more" button of home and selection,
    # the selection's slots, the splash card; the rest (home, close and next buttons, the hand,
    # the progress bar, stars and hearts) is drawn in every minigame.
    save_sheet_config(folder, {"pages": [
        ["btn_age", "btn_clean", "btn_exit", "btn_kefu", "btn_lang", "btn_play", "btn_privacy",
         "btn_reward", "btn_sound_off", "btn_sound_on", "title_banner", "lang_en", "lang_zh"],
        ["panel", "btn_more"], ["icon_badge", "slot_rug"], ["notice_card"]]})
    # The curtains cover the screen in every scene: their own sheet at half scale, so the UI
    # page every scene draws stays small (a 4086x1550 page with them, 25 MB to upload).
    curtains = os.path.join(root, "Curtain")
    curtain("left").save(curtains, "curtain_left")
    curtain("right").save(curtains, "curtain_right")
    save_sheet_config(curtains, {"scale": 0.5})
    hand().save(folder, "hand")
    hand(True).save(folder, "hand_pressed")
    tip = [round(HAND_TIP[0] / 200, 3), round(1 - HAND_TIP[1] / 240, 3)]
    with open(os.path.join(folder, "pivots.json"), "w") as f:
        json.dump({"hand": tip, "hand_pressed": tip}, f)
        f.write("\n")
