"""Particles sheet: small white / light shapes the particle system tints at run time."""

import os

from svgkit import Svg, WHITE, circle, ellipse, path, rect, round_star

EDGE = "#E4E2EE"  # a faint rim so white particles keep their shape on light backgrounds


def build(root):
    folder = os.path.join(root, "Particles")
    s = Svg(24, 14)
    s.add(rect(2, 2, 20, 10, 4, WHITE, EDGE, 1.5))
    s.save(folder, "confetti")
    s = Svg(48, 48)
    s.add(path(round_star(24, 25.5, 21, 9.5), WHITE, EDGE, 2))
    s.save(folder, "star")
    s = Svg(32, 32)
    s.add(path("M16,1 Q18.5,13.5 31,16 Q18.5,18.5 16,31 Q13.5,18.5 1,16 Q13.5,13.5 16,1 Z", WHITE))
    s.save(folder, "sparkle")
    s = Svg(24, 24)
    s.add(circle(12, 12, 10, WHITE, EDGE, 1.5))
    s.save(folder, "dot")
    s = Svg(48, 48)
    s.add(circle(24, 24, 21, s.rad(WHITE, WHITE, 0.5, 0.5, 0.5, 0.08, 0.45), WHITE, 2.5,
                 opacity=0.95),
          ellipse(16, 15, 6, 3.5, WHITE, None, rot=-40), circle(31, 33, 2, WHITE, None, 0.8))
    s.save(folder, "bubble")
