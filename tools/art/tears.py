"""The crying baby's tear drop (Baby/Common/tear): one light blue drop with a soft outline and a
shine, shared by every baby set. The Baby prefab shows it under each eye while a crying clip
rolls it down the cheek and fades it out."""

import os

from svgkit import WHITE, Svg, darker, ellipse, lighter, path

TEAR_SIZE = (34, 48)
TEAR_COL = "#9FD4F5"  # a touch deeper than sky blue so it reads on the lightest skin


def tear():
    w, h = TEAR_SIZE
    s = Svg(w, h)
    cx, cy, r = w / 2, 31.5, 13.5  # round belly of the drop; the tip points up
    d = ("M%g,%g Q%g,%g %g,%g C%g,%g %g,%g %g,%g A%g,%g 0 0 1 %g,%g C%g,%g %g,%g %g,%g Z"
         % (cx - 1.6, 5.2, cx, 2.4, cx + 1.6, 5.2,
            cx + 5, 11, cx + r, 20, cx + r, cy,
            r, r, cx - r, cy,
            cx - r, 20, cx - 5, 11, cx - 1.6, 5.2))
    s.add(path(d, s.lin(lighter(TEAR_COL, 0.55), TEAR_COL), darker(TEAR_COL, 0.18), 3),
          ellipse(cx - 5, cy - 3, 3.6, 6.5, WHITE, None, opacity=0.85, rot=18),
          ellipse(cx + 6, cy + 5.5, 2.2, 2.2, WHITE, None, opacity=0.6))
    return s


def build(art_root):
    tear().save(os.path.join(art_root, "Baby", "Common"), "tear")
