"""My/Textrues: the age badges "3", "8", "12", "16", "18". Digits and the plus are thick
rounded strokes (no font), white with a darker rim, on a disc of the age's own colour."""

import os

from svgkit import Svg, WHITE, circle, darker, ellipse, lighter, path

# Each digit in a 40 x 64 box, drawn as one stroked path.
DIGITS = {
    "1": "M8,16 L22,6 L22,58",
    "2": "M6,18 Q6,4 20,4 Q34,4 34,18 Q34,30 6,58 L34,58",
    "3": "M6,12 Q10,4 20,4 Q34,4 34,17 Q34,30 20,30 Q34,30 34,44 Q34,58 20,58 Q9,58 5,50",
    "6": "M32,9 Q27,4 20,4 Q6,4 6,34 Q6,58 20,58 Q34,58 34,44 Q34,30 20,30 Q8,30 6,40",
    "8": "M20,30 Q7,30 7,17 Q7,4 20,4 Q33,4 33,17 Q33,30 20,30 Q5,30 5,44 Q5,58 20,58 "
         "Q35,58 35,44 Q35,30 20,30 Z",
}
AGES = {"3": "#5CC98A", "8": "#5AA9E6", "12": "#F5C542", "16": "#F59A4A", "18": "#EF5D5D"}


def badge(age, col):
    s = Svg(130, 130)
    out = darker(col, 0.3)
    s.add(circle(65, 69, 58, out),
          circle(65, 65, 58, s.lin(lighter(col, 0.3), col), out, 5),
          circle(65, 65, 47, None, lighter(col, 0.45), 4),
          ellipse(48, 26, 20, 6, WHITE, None, opacity=0.4, rot=-20))
    n = len(age)
    scale = 0.78 if n == 1 else 0.62
    dw = 40 * scale
    gap = 6 * scale
    plus = 20
    total = n * dw + (n - 1) * gap + plus
    x0 = 65 - total / 2
    y0 = 65 - 32 * scale + 2
    for i, ch in enumerate(age):
        t = "translate(%g %g) scale(%g)" % (x0 + i * (dw + gap), y0, scale)
        s.add('<g transform="%s">%s%s</g>' % (
            t, path(DIGITS[ch], None, out, 18 / 1.0), path(DIGITS[ch], None, WHITE, 10.5)))
    px = x0 + n * dw + (n - 1) * gap + plus / 2 + 6
    py = y0 + 12
    # both bars' rims first, then both white cores: a bar's rim drawn over the other bar's core
    # would show as an outline inside the plus
    bars = ("M%g,%g L%g,%g" % (px - 8, py, px + 8, py), "M%g,%g L%g,%g" % (px, py - 8, px, py + 8))
    s.add(*[path(d, None, out, 10) for d in bars])
    s.add(*[path(d, None, WHITE, 5.5) for d in bars])
    return s


def build(root):
    folder = os.path.join(root, "My", "Textrues")
    for age, col in AGES.items():
        badge(age, col).save(folder, age)
