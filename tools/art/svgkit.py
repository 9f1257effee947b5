"""Small SVG writer for the game's art: plain shapes only (paths, rect, circle, ellipse,
polygon, line, g with transforms, linear/radial gradients) so SDL2_image's nanosvg draws
them exactly. Every stroke gets round joins and caps."""

import json
import math
import os

# ---- palette (keep in step with docs/art.md) ----------------------------------------------
CREAM = "#FFF6E5"
PEACH = "#FFCBA4"
MINT = "#A8E6CF"
SKY = "#A9D8F5"
LAVENDER = "#D4C1F0"
BUTTER = "#FFE08A"
CORAL = "#FF8A80"
PINK = "#FFB3C7"
LEAF = "#7ED6A5"
WOOD = "#E0A96D"
WHITE = "#FFFFFF"
INK = "#4A3B47"        # darkest line colour (pupils, mouth lines) - a warm plum, never black
MOUTH = "#A8455A"      # inside of mouths
TONGUE = "#FF8FA3"
BLUSH = "#FF9AA2"

OUTLINE = 5            # standard outline width at 1080p


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def darker(col, f=0.30):
    """Same hue, darker and a little more saturated: the outline colour of a fill."""
    r, g, b = _rgb(col)
    m = max(r, g, b)
    # push channels away from the max a bit (saturation), then scale down
    r, g, b = (c - (m - c) * 0.25 for c in (r, g, b))
    return _hex(tuple(c * (1 - f) for c in (r, g, b)))


def lighter(col, f=0.35):
    r, g, b = _rgb(col)
    return _hex(tuple(c + (255 - c) * f for c in (r, g, b)))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def _num(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _pct(v):
    """Gradient coordinates as percentages of the shape's box: nanosvg reads plain 0..1
    numbers as user units, which breaks bounding-box gradients."""
    return _num(v * 100.0) + "%"


def _attrs(fill=None, stroke=None, sw=None, opacity=None, extra=None):
    out = []
    out.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        out.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                   % (stroke, _num(sw if sw is not None else OUTLINE)))
    if opacity is not None:
        out.append('opacity="%s"' % _num(opacity))
    if extra:
        out.append(extra)
    return " ".join(out)


def circle(cx, cy, r, fill=None, stroke=None, sw=None, opacity=None):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (_num(cx), _num(cy), _num(r),
                                                   _attrs(fill, stroke, sw, opacity))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, rot=None):
    extra = 'transform="rotate(%s %s %s)"' % (_num(rot), _num(cx), _num(cy)) if rot else None
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        _num(cx), _num(cy), _num(rx), _num(ry), _attrs(fill, stroke, sw, opacity, extra))


def rect(x, y, w, h, r=0, fill=None, stroke=None, sw=None, opacity=None, rot=None):
    extra = None
    if rot:
        extra = 'transform="rotate(%s %s %s)"' % (_num(rot), _num(x + w / 2), _num(y + h / 2))
    rr = ' rx="%s" ry="%s"' % (_num(r), _num(r)) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
        _num(x), _num(y), _num(w), _num(h), rr, _attrs(fill, stroke, sw, opacity, extra))


def path(d, fill=None, stroke=None, sw=None, opacity=None, extra=None):
    return '<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, opacity, extra))


def line(x1, y1, x2, y2, stroke, sw=None, opacity=None):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
        _num(x1), _num(y1), _num(x2), _num(y2), _attrs(None, stroke, sw, opacity))


def polyline(pts, stroke, sw=None, opacity=None):
    return '<polyline points="%s" %s/>' % (
        " ".join("%s,%s" % (_num(x), _num(y)) for x, y in pts), _attrs(None, stroke, sw, opacity))


def polygon(pts, fill=None, stroke=None, sw=None, opacity=None):
    return '<polygon points="%s" %s/>' % (
        " ".join("%s,%s" % (_num(x), _num(y)) for x, y in pts), _attrs(fill, stroke, sw, opacity))


def group(children, transform=None, opacity=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%s"' % _num(opacity) if opacity is not None else ""
    return "<g%s%s>%s</g>" % (t, o, "".join(children))


def capsule(x1, y1, x2, y2, thick, fill, outline, sw=None):
    """A chubby limb / rounded bar: an outline line under a fill line."""
    sw = OUTLINE if sw is None else sw
    return (line(x1, y1, x2, y2, outline, thick + 2 * sw) + line(x1, y1, x2, y2, fill, thick))


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_star(cx, cy, r1, r2, n=5, rot=-90):
    """A star with soft tips (quadratic corners) as a path."""
    pts = star_points(cx, cy, r1, r2, n, rot)
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * 0.18, p1[1] + (p0[1] - p1[1]) * 0.18)
        b = (p1[0] + (p2[0] - p1[0]) * 0.18, p1[1] + (p2[1] - p1[1]) * 0.18)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (_num(a[0]), _num(a[1])))
        d.append("Q%s,%s %s,%s" % (_num(p1[0]), _num(p1[1]), _num(b[0]), _num(b[1])))
    return " ".join(d) + " Z"


def heart_path(cx, cy, s):
    """Heart of about 2s wide, centred on (cx, cy)."""
    def p(x, y):
        return "%s,%s" % (_num(cx + x * s), _num(cy + y * s))
    return ("M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z" % (
        p(0, 0.95), p(-0.35, 0.65), p(-1.0, 0.25), p(-1.0, -0.3),
        p(-1.0, -0.85), p(-0.3, -1.05), p(0, -0.55),
        p(0.3, -1.05), p(1.0, -0.85), p(1.0, -0.3),
        p(1.0, 0.25), p(0.35, 0.65), p(0, 0.95)))


def rounded_poly(pts, r):
    """Closed polygon with every corner rounded by about r (quadratic corners)."""
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        def toward(a, b, dist):
            l = math.hypot(b[0] - a[0], b[1] - a[1]) or 1
            t = min(0.5, dist / l)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (_num(a[0]), _num(a[1])))
        d.append("Q%s,%s %s,%s" % (_num(p1[0]), _num(p1[1]), _num(b[0]), _num(b[1])))
    return " ".join(d) + " Z"


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.body.extend(it)
            else:
                self.body.append(it)
        return self

    def _id(self, kind):
        self._ids += 1
        return "%s%d" % (kind, self._ids)

    def lin(self, c1, c2, x1=0, y1=0, x2=0, y2=1, o1=1, o2=1):
        """Two-stop linear gradient across the shape's box (0..1); returns the fill value."""
        gid = self._id("l")
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%s"/></linearGradient>'
            % (gid, _pct(x1), _pct(y1), _pct(x2), _pct(y2), c1, _num(o1), c2, _num(o2)))
        return "url(#%s)" % gid

    def rad(self, c1, c2, cx=0.5, cy=0.5, r=0.5, o1=1, o2=1):
        gid = self._id("r")
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%s"/></radialGradient>'
            % (gid, _pct(cx), _pct(cy), _pct(r), c1, _num(o1), c2, _num(o2)))
        return "url(#%s)" % gid

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (_num(self.w), _num(self.h), _num(self.w), _num(self.h))]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>\n")
        return "\n".join(out)

    def save(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(self.text())


def save_sheet_config(folder, config):
    """Writes a sheet folder's sheet.json for the cooker: "scale" (cooked size against the
    1920x1080 canvas), "order", and "pages": groups of pictures one scene shows together, each
    group on pages of its own, so a scene loads only the pages it draws ("each": every picture
    alone)."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "sheet.json"), "w") as f:
        json.dump(config, f)
        f.write("\n")
