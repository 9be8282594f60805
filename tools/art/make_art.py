#!/usr/bin/env python3
"""Writes every picture of the game into assets/art as SVG, plus art.json and map_path.json.

Only what the nanosvg rasteriser draws is used: basic shapes, paths, solid and gradient
fills and strokes with opacity, and transforms. No text, filters, masks, clip paths or
style sheets; shadows and glows are translucent shapes. Output is byte-for-byte
reproducible (fixed random seeds, fixed number formatting).

Usage: python3 tools/art/make_art.py [output_dir]   (default: assets/art beside this tool)
"""

import json
import math
import os
import random
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "art"))

# ---------------------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------------------


def f(v):
    """Number formatting that stays stable across runs and platforms."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def pts_str(pts):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v * 255)))) for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def mul(p, k):
    return (p[0] * k, p[1] * k)


def length(p):
    return math.hypot(p[0], p[1])


def unit(p):
    n = length(p)
    return (p[0] / n, p[1] / n) if n > 1e-9 else (0.0, 0.0)


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def regular(cx, cy, r, n, start_deg):
    return [(cx + r * math.cos(math.radians(start_deg + 360.0 * i / n)),
             cy + r * math.sin(math.radians(start_deg + 360.0 * i / n))) for i in range(n)]


def star_points(cx, cy, r_out, r_in, n=5, start_deg=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start_deg + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def rounded_corners(pts, r):
    """For each corner: (a, p, b) where a lies on the incoming edge and b on the outgoing one."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        rr = min(r, length(sub(p0, p1)) * 0.5, length(sub(p2, p1)) * 0.5)
        a = add(p1, mul(unit(sub(p0, p1)), rr))
        b = add(p1, mul(unit(sub(p2, p1)), rr))
        out.append((a, p1, b))
    return out


def rounded_path(pts, r):
    if r <= 0:
        return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts) + " Z"
    cs = rounded_corners(pts, r)
    d = ["M%s,%s" % (f(cs[0][2][0]), f(cs[0][2][1]))]
    order = list(range(1, len(cs))) + [0]
    for i in order:
        a, p, b = cs[i]
        d.append("L%s,%s Q%s,%s %s,%s" % (f(a[0]), f(a[1]), f(p[0]), f(p[1]), f(b[0]), f(b[1])))
    d.append("Z")
    return " ".join(d)


def circle_path(cx, cy, r):
    return "M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z" % (
        f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))


def smooth_path(pts, closed=False):
    """Catmull-Rom through the points, written as cubic Beziers."""
    n = len(pts)
    if n < 2:
        return ""
    d = ["M%s,%s" % (f(pts[0][0]), f(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = add(p1, mul(sub(p2, p0), 1.0 / 6))
        c2 = sub(p2, mul(sub(p3, p1), 1.0 / 6))
        d.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


LIGHT_DIR = unit((-0.55, -1.0))  # light comes from the top left (y grows downwards)


class Svg:
    """Collects defs and body elements of one picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.depth = 0

    @staticmethod
    def _attrs(attrs):
        parts = []
        for k, v in attrs.items():
            if v is None:
                continue
            k = k.rstrip("_").replace("_", "-")
            if isinstance(v, float):
                v = f(v)
            parts.append('%s="%s"' % (k, v))
        return " ".join(parts)

    def el(self, tag, **attrs):
        self.body.append("  " * (self.depth + 1) + "<%s %s/>" % (tag, self._attrs(attrs)))

    def open(self, **attrs):
        self.body.append("  " * (self.depth + 1) + "<g %s>" % self._attrs(attrs))
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.body.append("  " * (self.depth + 1) + "</g>")

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1.0
            if op >= 1.0:
                out.append('    <stop offset="%s" stop-color="%s"/>' % (f(off), col))
            else:
                out.append('    <stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(off), col, f(op)))
        return out

    @staticmethod
    def _coord(bbox):
        # the rasteriser reads bounding-box coordinates only as percentages
        return (lambda v: f(v * 100) + "%") if bbox else f

    def lin(self, x1, y1, x2, y2, stops, bbox=False):
        self.n += 1
        gid = "g%d" % self.n
        units = "objectBoundingBox" if bbox else "userSpaceOnUse"
        c = self._coord(bbox)
        self.defs.append('  <linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">' % (
            gid, units, c(x1), c(y1), c(x2), c(y2)))
        self.defs.extend(self._stops(stops))
        self.defs.append("  </linearGradient>")
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, bbox=False, transform=None):
        self.n += 1
        gid = "g%d" % self.n
        units = "objectBoundingBox" if bbox else "userSpaceOnUse"
        extra = ' gradientTransform="%s"' % transform if transform else ""
        c = self._coord(bbox)
        self.defs.append('  <radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s"%s>' % (
            gid, units, c(cx), c(cy), c(r), extra))
        self.defs.extend(self._stops(stops))
        self.defs.append("  </radialGradient>")
        return "url(#%s)" % gid

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append(" <defs>")
            out.extend(self.defs)
            out.append(" </defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------------------

# The game's colour table, made brighter and juicier; hues stay where the table puts them.
PALETTES = {
    "red": dict(light="#ffa497", base="#f2453f", dark="#b5172b", rim="#6c0a1b"),
    "green": dict(light="#c4f58a", base="#4cc83a", dark="#1b8a2c", rim="#0b521b"),
    "blue": dict(light="#a9ddff", base="#3d8ef0", dark="#1b4db6", rim="#0c2c74"),
    "yellow": dict(light="#fff8b0", base="#ffd52c", dark="#d98c00", rim="#7f4c00"),
    "purple": dict(light="#f4b0ff", base="#bb4ae4", dark="#701fa9", rim="#400e6c"),
    "orange": dict(light="#ffd59a", base="#ff8a24", dark="#d24f0c", rim="#7e2c04"),
}
GOLD = dict(light="#fff6a8", base="#ffc61c", dark="#e08400", rim="#8a4e00")
COLOURS = ["red", "green", "blue", "yellow", "purple", "orange"]

# ---------------------------------------------------------------------------------------
# Gems: a bevelled, faceted body shared by chips, bombs and stars
# ---------------------------------------------------------------------------------------


class Shape:
    """Outline of a gem: a rounded polygon or a circle, with a bevel inset and a gloss spot."""

    def __init__(self, pts=None, radius=0.0, circle=None, inset=0.55, gloss=None, sparkle=None,
                 center=None, facets=10):
        self.pts = pts
        self.radius = radius
        self.circle = circle  # (cx, cy, r)
        self.inset = inset
        self.gloss = gloss  # (cx, cy, rx, ry, angle)
        self.sparkle = sparkle  # (x, y, size)
        self.facets = facets
        if center is not None:
            self.center = center
        elif circle:
            self.center = (circle[0], circle[1])
        elif pts:
            self.center = centroid(pts)
        else:
            self.center = (0.0, 0.0)

    def path(self, dx=0.0, dy=0.0, grow=0.0):
        if self.circle:
            cx, cy, r = self.circle
            return circle_path(cx + dx, cy + dy, r + grow)
        pts = self.pts
        if grow:
            c = self.center
            pts = [add(c, mul(unit(sub(p, c)), length(sub(p, c)) + grow)) for p in pts]
        pts = [(x + dx, y + dy) for x, y in pts]
        return rounded_path(pts, self.radius)

    def bounds(self):
        if self.circle:
            cx, cy, r = self.circle
            return cx - r, cy - r, cx + r, cy + r
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return min(xs), min(ys), max(xs), max(ys)

    def scaled(self, k, about=None):
        c = about or self.center

        def sc(p):
            return add(c, mul(sub(p, c), k))

        s = Shape(inset=self.inset, facets=self.facets)
        if self.circle:
            cx, cy, r = self.circle
            p = sc((cx, cy))
            s.circle = (p[0], p[1], r * k)
            s.center = p
        else:
            s.pts = [sc(p) for p in self.pts]
            s.radius = self.radius * k
            s.center = sc(self.center)
        if self.gloss:
            gx, gy, rx, ry, a = self.gloss
            g = sc((gx, gy))
            s.gloss = (g[0], g[1], rx * k, ry * k, a)
        if self.sparkle:
            x, y, z = self.sparkle
            p = sc((x, y))
            s.sparkle = (p[0], p[1], z * k)
        return s


def draw_rays(svg, cx, cy, rx, ry, count, step_deg, first_deg, half_deg, fill):
    # thin triangles from the centre out to an ellipse of radii rx, ry
    w = math.radians(half_deg)
    for i in range(count):
        a = math.radians(i * step_deg + first_deg)
        p1 = (cx + rx * math.cos(a - w), cy + ry * math.sin(a - w))
        p2 = (cx + rx * math.cos(a + w), cy + ry * math.sin(a + w))
        svg.el("polygon", points=pts_str([(cx, cy), p1, p2]), fill=fill)


def facet_shade(svg, d, normal, strength=1.0):
    s = normal[0] * LIGHT_DIR[0] + normal[1] * LIGHT_DIR[1]
    if s > 0.02:
        svg.el("path", d=d, fill="#ffffff", fill_opacity=f(0.5 * s * strength))
    elif s < -0.02:
        svg.el("path", d=d, fill="#000000", fill_opacity=f(0.3 * -s * strength))


def sparkle_path(x, y, s, thin=0.22):
    """A four-pointed glint centred on (x, y)."""
    t = s * thin
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - s),
        f(x + t), f(y - t), f(x + s), f(y),
        f(x + t), f(y + t), f(x), f(y + s),
        f(x - t), f(y + t), f(x - s), f(y),
        f(x - t), f(y - t), f(x), f(y - s)))


def draw_shadow(svg, shape, dy=3.0, opacity=0.28):
    svg.el("path", d=shape.path(0, dy + 1.0, 1.2), fill="#000000", fill_opacity=f(opacity * 0.45))
    svg.el("path", d=shape.path(0, dy), fill="#000000", fill_opacity=f(opacity))


def draw_gem(svg, shape, pal, shadow=True, gloss=True, table_light=True):
    x0, y0, x1, y1 = shape.bounds()
    c = shape.center
    if shadow:
        draw_shadow(svg, shape)
    # body
    body = svg.lin(x0 + (x1 - x0) * 0.3, y0, x0 + (x1 - x0) * 0.7, y1,
                   [(0, pal["light"]), (0.42, pal["base"]), (1, pal["dark"])])
    svg.el("path", d=shape.path(), fill=body)
    # bevel facets
    k = shape.inset
    if shape.circle:
        cx, cy, r = shape.circle
        n = shape.facets
        angs = [2 * math.pi * (i + 0.5) / n - math.pi / 2 for i in range(n)]
        outer = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in angs]
        inner = [(cx + r * k * math.cos(a), cy + r * k * math.sin(a)) for a in angs]
        for i in range(n):
            j = (i + 1) % n
            d = "M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s L%s,%s Z" % (
                f(outer[i][0]), f(outer[i][1]), f(r), f(r), f(outer[j][0]), f(outer[j][1]),
                f(inner[j][0]), f(inner[j][1]), f(inner[i][0]), f(inner[i][1]))
            mid = (angs[i] + angs[j] + (2 * math.pi if j == 0 else 0)) / 2
            facet_shade(svg, d, (math.cos(mid), math.sin(mid)))
        table_pts = inner
    else:
        pts = shape.pts
        n = len(pts)
        inner = [add(c, mul(sub(p, c), k)) for p in pts]
        cs = rounded_corners(pts, shape.radius) if shape.radius > 0 else [(p, p, p) for p in pts]

        def outward(p, q):
            e = sub(q, p)
            nrm = unit((e[1], -e[0]))
            mid = lerp(p, q, 0.5)
            if (mid[0] - c[0]) * nrm[0] + (mid[1] - c[1]) * nrm[1] < 0:
                nrm = mul(nrm, -1)
            return nrm

        normals = [outward(pts[i], pts[(i + 1) % n]) for i in range(n)]
        for i in range(n):
            j = (i + 1) % n
            b_i = cs[i][2]
            a_j = cs[j][0]
            d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (
                f(b_i[0]), f(b_i[1]), f(a_j[0]), f(a_j[1]), f(inner[j][0]), f(inner[j][1]),
                f(inner[i][0]), f(inner[i][1]))
            facet_shade(svg, d, normals[i])
            if shape.radius > 0:
                a, p, b = cs[i]
                d = "M%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(a[0]), f(a[1]), f(p[0]), f(p[1]), f(b[0]), f(b[1]),
                                                      f(inner[i][0]), f(inner[i][1]))
                facet_shade(svg, d, unit(add(normals[i - 1], normals[i])))
        table_pts = inner
    # facet seams
    if shape.circle:
        seam_from = outer
    else:
        seam_from = [add(add(mul(a, 0.25), mul(p, 0.5)), mul(b, 0.25)) for a, p, b in cs]
    seam = ["M%s,%s L%s,%s" % (f(o[0]), f(o[1]), f(i[0]), f(i[1])) for o, i in zip(seam_from, table_pts)]
    svg.el("path", d=" ".join(seam), fill="none", stroke="#ffffff", stroke_opacity="0.22",
           stroke_width="0.7")
    # table
    tx0 = min(p[0] for p in table_pts)
    ty0 = min(p[1] for p in table_pts)
    tx1 = max(p[0] for p in table_pts)
    ty1 = max(p[1] for p in table_pts)
    if table_light:
        tfill = svg.lin(tx0, ty0, tx0 + (tx1 - tx0) * 0.7, ty1,
                        [(0, mix(pal["light"], "#ffffff", 0.25)), (0.55, mix(pal["base"], pal["light"], 0.35)),
                         (1, pal["base"])])
    else:
        tfill = pal["base"]
    svg.el("polygon", points=pts_str(table_pts), fill=tfill)
    svg.el("polygon", points=pts_str(table_pts), fill="none", stroke="#ffffff", stroke_opacity="0.45",
           stroke_width="0.8", stroke_linejoin="round")
    # rim
    svg.el("path", d=shape.path(), fill="none", stroke=pal["rim"], stroke_width="2.2", stroke_linejoin="round",
           stroke_opacity="0.9")
    if gloss and shape.gloss:
        gx, gy, rx, ry, a = shape.gloss
        g = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.85), (1, "#ffffff", 0.0)], bbox=True)
        svg.el("ellipse", cx=f(gx), cy=f(gy), rx=f(rx), ry=f(ry), fill=g,
               transform="rotate(%s %s %s)" % (f(a), f(gx), f(gy)))
    if gloss and shape.sparkle:
        x, y, s = shape.sparkle
        svg.el("path", d=sparkle_path(x, y, s), fill="#ffffff", fill_opacity="0.95")


def chip_shape(colour):
    if colour == "red":
        return Shape(circle=(32, 31, 27), inset=0.6, facets=10, gloss=(24, 20, 10, 5.5, -35),
                     sparkle=(19, 17, 4.5))
    if colour == "green":
        pts = [(32, 4), (60.5, 54), (3.5, 54)]
        return Shape(pts=pts, radius=7, inset=0.42, center=(32, 38), gloss=(25.5, 33, 7.5, 4, -58),
                     sparkle=(24, 30, 4))
    if colour == "blue":
        pts = [(32, 2.5), (59, 31.5), (32, 60.5), (5, 31.5)]
        return Shape(pts=pts, radius=5, inset=0.45, center=(32, 31.5), gloss=(24, 21, 8, 4, -47),
                     sparkle=(22, 19, 4))
    if colour == "yellow":
        pts = star_points(32, 34, 30.5, 14.5)
        return Shape(pts=pts, radius=3.2, inset=0.3, center=(32, 34), gloss=(25, 26, 6.5, 3.5, -30),
                     sparkle=(23, 24, 4))
    if colour == "purple":
        pts = regular(32, 32, 29.5, 6, 0)
        return Shape(pts=pts, radius=4.5, inset=0.56, center=(32, 32), gloss=(22, 16, 9, 4.5, -30),
                     sparkle=(18, 16, 4.5))
    if colour == "orange":
        pts = [(6, 6), (58, 6), (58, 58), (6, 58)]
        return Shape(pts=pts, radius=12, inset=0.6, center=(32, 32), gloss=(21, 16, 10, 5, -25),
                     sparkle=(16, 15, 4.5))
    raise KeyError(colour)


def make_chip(colour):
    svg = Svg(64, 64)
    draw_gem(svg, chip_shape(colour), PALETTES[colour])
    return svg


def make_tip_swap():
    """The first tip's picture: two gems of the board trading places, arrows between them."""
    svg = Svg(144, 96)
    for x, colour in ((4, "red"), (76, "blue")):
        svg.open(transform="translate(%d 16)" % x)
        draw_gem(svg, chip_shape(colour), PALETTES[colour])
        svg.close()
    ink = "#6b3817"
    for d, head in (("M44,14 Q72,-2 100,14", "M100,14 L88,12 M100,14 L95,3"),
                    ("M100,82 Q72,98 44,82", "M44,82 L56,84 M44,82 L49,93")):
        for w, c, op in (("8", "#ffffff", "0.9"), ("4.5", ink, "1")):
            svg.el("path", d=d + " " + head, fill="none", stroke=c, stroke_width=w,
                   stroke_linecap="round", stroke_linejoin="round", stroke_opacity=op)
    return svg


def make_tip_islands():
    """The islands card's picture: two pieces of board with water between them, an arrow into the
    top of each where its new gems come in."""
    svg = Svg(150, 104)
    svg.el("rect", x="0", y="14", width="150", height="90", rx="18", fill="#4ab0e8")
    for x in (30, 108):
        svg.el("path", d="M%d,30 q8,-5 16,0 q8,5 16,0" % (x - 16 - (10 if x < 75 else -10)), fill="none",
               stroke="#ffffff", stroke_width="2.5", stroke_opacity="0.7", stroke_linecap="round")
    for ox in (10, 86):
        svg.el("rect", x=f(ox - 3), y="33", width="60", height="66", rx="9", fill="#7a3f10", fill_opacity="0.55")
        for cx in range(2):
            for cy in range(2):
                svg.el("rect", x=f(ox + 1 + cx * 28), y=f(37 + cy * 30), width="26", height="28", rx="5",
                       fill="#f8ecd4" if (cx + cy) % 2 == 0 else "#eadcc0")
        gems = ("red", "green", "yellow", "red") if ox < 50 else ("blue", "purple", "blue", "orange")
        for i, colour in enumerate(gems):
            svg.open(transform="translate(%s %s) scale(0.36)" % (f(ox + 2.5 + (i % 2) * 28), f(39 + (i // 2) * 30)))
            draw_gem(svg, chip_shape(colour), PALETTES[colour], shadow=False)
            svg.close()
        ax = ox + 28
        for w, c in (("8", "#ffffff"), ("4.5", "#6b3817")):
            svg.el("path", d="M%s,2 V24 M%s,24 L%s,16 M%s,24 L%s,16" % (f(ax), f(ax), f(ax - 7), f(ax), f(ax + 7)),
                   fill="none", stroke=c, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")
    return svg


def draw_bomb_emblem(svg, cx, cy, r):
    """A round black bomb with a lit fuse, sitting on a pale glow so it reads on every colour."""
    glow = svg.rad(cx, cy, r * 1.6, [(0, "#ffffff", 0.8), (0.62, "#fff6c0", 0.65), (1, "#fff6c0", 0.0)])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r * 1.6), fill=glow)
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r * 1.28), fill="none", stroke="#ffffff", stroke_width="1.4",
           stroke_opacity="0.85")
    svg.el("ellipse", cx=f(cx + 1), cy=f(cy + r * 0.85), rx=f(r * 0.9), ry=f(r * 0.35), fill="#000000",
           fill_opacity="0.25")
    body = svg.rad(cx - r * 0.35, cy - r * 0.4, r * 1.35,
                   [(0, "#7d8096"), (0.45, "#34364a"), (1, "#0d0e18")])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r), fill=body, stroke="#0a0a12", stroke_width="1.2")
    # cap and fuse, up and to the right
    a = math.radians(-45)
    capc = (cx + math.cos(a) * r * 0.92, cy + math.sin(a) * r * 0.92)
    svg.el("rect", x=f(capc[0] - r * 0.32), y=f(capc[1] - r * 0.26), width=f(r * 0.64), height=f(r * 0.52),
           rx=f(r * 0.1), fill="#5b5e74", stroke="#0a0a12", stroke_width="1",
           transform="rotate(45 %s %s)" % (f(capc[0]), f(capc[1])))
    tip = (capc[0] + r * 0.35, capc[1] - r * 0.3)
    end = (tip[0] + r * 0.55, tip[1] - r * 0.55)
    svg.el("path", d="M%s,%s Q%s,%s %s,%s" % (f(tip[0]), f(tip[1]), f(tip[0] + r * 0.55), f(tip[1] + r * 0.05),
                                             f(end[0]), f(end[1])),
           fill="none", stroke="#c9a060", stroke_width=f(max(1.4, r * 0.17)), stroke_linecap="round")
    # spark
    sp = svg.rad(end[0], end[1], r * 0.7, [(0, "#ffffff"), (0.35, "#fff27a", 0.95), (1, "#ff9a1a", 0.0)])
    svg.el("circle", cx=f(end[0]), cy=f(end[1]), r=f(r * 0.7), fill=sp)
    svg.el("path", d=sparkle_path(end[0], end[1], r * 0.62, 0.2), fill="#ffffff")
    # shine on the bomb
    svg.el("ellipse", cx=f(cx - r * 0.38), cy=f(cy - r * 0.42), rx=f(r * 0.34), ry=f(r * 0.2), fill="#ffffff",
           fill_opacity="0.55", transform="rotate(-40 %s %s)" % (f(cx - r * 0.38), f(cy - r * 0.42)))


def make_bomb_area(colour):
    svg = Svg(64, 64)
    shape = chip_shape(colour)
    draw_gem(svg, shape, PALETTES[colour], gloss=False)
    c = shape.center
    r = 11.5 if colour in ("green", "yellow") else 12.5
    draw_bomb_emblem(svg, c[0] - 1, c[1] + (0 if colour == "green" else 1), r)
    return svg


def make_bomb_colour():
    """The colour bomb: a dark glossy ball studded with a ring of the six chip colours."""
    svg = Svg(64, 64)
    cx, cy, r = 32.0, 32.0, 27.0
    svg.el("ellipse", cx=f(cx + 1), cy=f(cy + 27), rx="22", ry="5", fill="#000000", fill_opacity="0.22")
    halo = svg.rad(cx, cy, r + 4, [(0, "#ffffff", 0.0), (0.82, "#ffffff", 0.0), (0.9, "#fff6c0", 0.7),
                                   (1, "#fff6c0", 0.0)])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r + 4), fill=halo)
    body = svg.rad(cx - 9, cy - 10, r * 1.4, [(0, "#6a5d8c"), (0.45, "#2b2145"), (1, "#0c0818")])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r), fill=body, stroke="#07040f", stroke_width="1.5")
    # the six colours as wedges of an inner wheel
    inner = r * 0.72
    for i, colour in enumerate(COLOURS):
        a0 = math.radians(-90 + i * 60 + 3)
        a1 = math.radians(-90 + (i + 1) * 60 - 3)
        p0 = (cx + math.cos(a0) * inner, cy + math.sin(a0) * inner)
        p1 = (cx + math.cos(a1) * inner, cy + math.sin(a1) * inner)
        q0 = (cx + math.cos(a0) * inner * 0.42, cy + math.sin(a0) * inner * 0.42)
        q1 = (cx + math.cos(a1) * inner * 0.42, cy + math.sin(a1) * inner * 0.42)
        pal = PALETTES[colour]
        fill = svg.rad(cx, cy, inner, [(0, pal["light"]), (0.6, pal["base"]), (1, pal["dark"])])
        d = "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s A%s,%s 0 0 0 %s,%s Z" % (
            f(q0[0]), f(q0[1]), f(p0[0]), f(p0[1]), f(inner), f(inner), f(p1[0]), f(p1[1]),
            f(q1[0]), f(q1[1]), f(inner * 0.42), f(inner * 0.42), f(q0[0]), f(q0[1]))
        svg.el("path", d=d, fill=fill, stroke=pal["rim"], stroke_width="0.8")
    # a white spark in the middle
    core = svg.rad(cx, cy, inner * 0.5, [(0, "#ffffff"), (0.5, "#fff8d8", 0.9), (1, "#fff8d8", 0.0)])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(inner * 0.5), fill=core)
    svg.el("path", d=sparkle_path(cx, cy, inner * 0.38, 0.22), fill="#ffffff")
    # gloss
    svg.el("ellipse", cx=f(cx - 10), cy=f(cy - 14), rx="9", ry="4.5", fill="#ffffff", fill_opacity="0.45",
           transform="rotate(-35 %s %s)" % (f(cx - 10), f(cy - 14)))
    svg.el("path", d=sparkle_path(46, 15, 4), fill="#ffffff")
    return svg


def plus_arrows_path(cx, cy, arm, half_w, head_w, head_l):
    """A plus whose four arms end in arrow heads."""
    pts = []
    for k in range(4):
        ang = math.radians(90 * k)
        ux, uy = math.cos(ang), math.sin(ang)  # arm direction
        vx, vy = -uy, ux  # side direction

        def P(a, s):
            return (cx + ux * a + vx * s, cy + uy * a + vy * s)

        pts += [P(half_w, -half_w), P(arm - head_l, -half_w), P(arm - head_l, -head_w), P(arm, 0),
                P(arm - head_l, head_w), P(arm - head_l, half_w)]
    # the corner points between arms are shared; keep the outline order clockwise
    out = []
    for k in range(4):
        out += pts[k * 6 + 1: k * 6 + 6]
        nxt = pts[((k + 1) % 4) * 6]
        out.append(nxt)
    return out


def make_bomb_line(colour):
    svg = Svg(64, 64)
    shape = chip_shape(colour)
    pal = PALETTES[colour]
    draw_gem(svg, shape, pal, gloss=False)
    c = shape.center
    arm = 19 if colour in ("green", "yellow") else 21
    glow = svg.rad(c[0], c[1], arm + 4, [(0, "#ffffff", 0.6), (0.55, "#ffffff", 0.25), (1, "#ffffff", 0.0)])
    svg.el("circle", cx=f(c[0]), cy=f(c[1]), r=f(arm + 4), fill=glow)
    outline = plus_arrows_path(c[0], c[1] + 0.5, arm, 3.6, 8, 7.5)
    svg.el("polygon", points=pts_str([(x, y + 1.8) for x, y in outline]), fill="#000000", fill_opacity="0.3")
    fill = svg.lin(0, c[1] - arm, 0, c[1] + arm, [(0, "#ffffff"), (0.6, "#fffbe8"), (1, mix(pal["light"], "#ffffff", 0.3))])
    svg.el("polygon", points=pts_str(outline), fill=fill, stroke=pal["rim"], stroke_width="1.8",
           stroke_linejoin="round")
    svg.el("circle", cx=f(c[0]), cy=f(c[1] + 0.5), r="3.2", fill=pal["base"], stroke=pal["rim"], stroke_width="1")
    return svg


def make_bomb_line_arm(colour):
    pal = PALETTES[colour]
    svg = Svg(30, 20)
    body = [(1.5, 6.5), (18, 5), (18, 1.5), (29, 10), (18, 18.5), (18, 15), (1.5, 13.5)]
    svg.el("polygon", points=pts_str([(x, y + 1.2) for x, y in body]), fill="#000000", fill_opacity="0.25")
    fill = svg.lin(0, 1.5, 0, 18.5, [(0, pal["light"]), (0.45, pal["base"]), (1, pal["dark"])])
    svg.el("path", d=rounded_path(body, 1.2), fill=fill, stroke=pal["rim"], stroke_width="1.3",
           stroke_linejoin="round")
    svg.el("path", d="M3,10 L25,10", stroke="#ffffff", stroke_width="2.6", stroke_linecap="round",
           stroke_opacity="0.85")
    svg.el("path", d="M4,7.6 L17,6.6", stroke="#ffffff", stroke_width="1.1", stroke_linecap="round",
           stroke_opacity="0.55")
    return svg


def make_sugar():
    svg = Svg(64, 64)
    d = ("M32,4 C37,14 53,27 53,41 C53,53 43.5,60 32,60 C20.5,60 11,53 11,41 C11,27 27,14 32,4 Z")
    svg.el("path", d=d, fill="#000000", fill_opacity="0.22", transform="translate(0,3)")
    body = svg.rad(27, 32, 34, [(0, "#ffffff"), (0.45, "#ffe3f1"), (0.8, "#ffadd4"), (1, "#f27bb6")])
    svg.el("path", d=d, fill=body)
    # swirl of candy stripe
    svg.el("path", d="M17,43 C22,52 40,53 47,44", fill="none", stroke="#ff7fbf", stroke_width="4",
           stroke_linecap="round", stroke_opacity="0.55")
    svg.el("path", d="M21,33 C27,38 38,38 43,31", fill="none", stroke="#ff7fbf", stroke_width="3",
           stroke_linecap="round", stroke_opacity="0.45")
    svg.el("path", d=d, fill="none", stroke="#c2447f", stroke_width="2", stroke_linejoin="round")
    # sugar grains
    rnd = random.Random(7)
    for _ in range(9):
        x = rnd.uniform(19, 45)
        y = rnd.uniform(26, 54)
        s = rnd.uniform(1.1, 1.9)
        svg.el("rect", x=f(x - s), y=f(y - s), width=f(2 * s), height=f(2 * s), fill="#ffffff", fill_opacity="0.9",
               transform="rotate(%d %s %s)" % (rnd.randint(0, 89), f(x), f(y)))
    g = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.95), (1, "#ffffff", 0.0)], bbox=True)
    svg.el("ellipse", cx="22.5", cy="30", rx="5", ry="9", fill=g, transform="rotate(25 22.5 30)")
    svg.el("path", d=sparkle_path(41, 22, 4.5), fill="#ffffff")
    return svg


def make_stone():
    svg = Svg(64, 64)
    pts = [(14, 16), (30, 6), (48, 10), (59, 27), (56, 47), (41, 58), (20, 57), (6, 42), (7, 25)]
    shape = Shape(pts=pts, radius=5, inset=0.55, center=(32, 32), gloss=(21, 17, 7, 3.5, -30), sparkle=None)
    pal = dict(light="#e6e9ef", base="#9aa1ad", dark="#5d6470", rim="#33383f")
    draw_gem(svg, shape, pal, table_light=True)
    # cracks and speckles
    svg.el("path", d="M32,22 L36,30 L33,36 L39,45", fill="none", stroke="#3f444d", stroke_width="1.4",
           stroke_linecap="round", stroke_linejoin="round", stroke_opacity="0.8")
    svg.el("path", d="M36,30 L43,31", fill="none", stroke="#3f444d", stroke_width="1.1", stroke_linecap="round",
           stroke_opacity="0.7")
    for x, y, r in [(22, 40, 1.6), (26, 46, 1.1), (44, 22, 1.3), (47, 40, 1.5), (17, 30, 1)]:
        svg.el("circle", cx=f(x), cy=f(y), r=f(r), fill="#5d6470", fill_opacity="0.6")
    return svg


# ---------------------------------------------------------------------------------------
# Board pieces
# ---------------------------------------------------------------------------------------

WOOD_LIGHT = dict(light="#f6dfb0", base="#e0b676", dark="#b88548", rim="#7a5226")
WOOD = dict(light="#e8b474", base="#c8843f", dark="#94561f", rim="#5a300c")


def crate(svg, wood, frame_w, plank_gap, brace):
    x0, y0, x1, y1 = 3.0, 3.0, 67.0, 67.0
    svg.el("rect", x=f(x0), y=f(y0 + 3), width=f(x1 - x0), height=f(y1 - y0), rx="7", fill="#000000",
           fill_opacity="0.28")
    back = svg.lin(0, y0, 0, y1, [(0, wood["base"]), (1, wood["dark"])])
    svg.el("rect", x=f(x0), y=f(y0), width=f(x1 - x0), height=f(y1 - y0), rx="7", fill=back)
    # planks across the inside
    ix0, iy0, ix1, iy1 = x0 + frame_w, y0 + frame_w, x1 - frame_w, y1 - frame_w
    n = 3
    ph = (iy1 - iy0) / n
    for i in range(n):
        y = iy0 + i * ph
        pf = svg.lin(0, y, 0, y + ph, [(0, wood["light"]), (1, wood["base"])])
        svg.el("rect", x=f(ix0), y=f(y + plank_gap / 2), width=f(ix1 - ix0), height=f(ph - plank_gap), fill=pf)
        svg.el("path", d="M%s,%s L%s,%s" % (f(ix0 + 6), f(y + ph * 0.55), f(ix0 + 20), f(y + ph * 0.5)),
               stroke=wood["dark"], stroke_width="0.9", stroke_opacity="0.6", fill="none")
        svg.el("path", d="M%s,%s L%s,%s" % (f(ix1 - 22), f(y + ph * 0.4), f(ix1 - 8), f(y + ph * 0.45)),
               stroke=wood["dark"], stroke_width="0.9", stroke_opacity="0.6", fill="none")
    if brace:
        bw = 7.0
        ang = math.degrees(math.atan2(iy1 - iy0, ix1 - ix0))
        L = math.hypot(ix1 - ix0, iy1 - iy0)
        cx, cy = (ix0 + ix1) / 2, (iy0 + iy1) / 2
        bf = svg.lin(0, -bw / 2, 0, bw / 2, [(0, wood["light"]), (1, wood["base"])])
        svg.open(transform="translate(%s %s) rotate(%s)" % (f(cx), f(cy), f(ang)))
        svg.el("rect", x=f(-L / 2), y=f(-bw / 2 + 1.5), width=f(L), height=f(bw), fill="#000000", fill_opacity="0.25")
        svg.el("rect", x=f(-L / 2), y=f(-bw / 2), width=f(L), height=f(bw), fill=bf, stroke=wood["rim"],
               stroke_width="0.8")
        svg.close()
    # frame
    fw = frame_w
    ff = svg.lin(0, 0, 0, 1, [(0, wood["light"]), (1, wood["base"])], bbox=True)
    frame = ("M%s,%s h%s a7,7 0 0 1 7,7 v%s a7,7 0 0 1 -7,7 h%s a7,7 0 0 1 -7,-7 v%s a7,7 0 0 1 7,-7 Z "
             "M%s,%s v%s h%s v%s Z" % (
                 f(x0 + 7), f(y0), f(x1 - x0 - 14), f(y1 - y0 - 14), f(-(x1 - x0 - 14)), f(-(y1 - y0 - 14)),
                 f(ix0), f(iy0), f(iy1 - iy0), f(ix1 - ix0), f(-(iy1 - iy0))))
    svg.el("path", d=frame, fill=ff, fill_rule="evenodd")
    svg.el("rect", x=f(ix0), y=f(iy0), width=f(ix1 - ix0), height=f(iy1 - iy0), fill="none", stroke=wood["rim"],
           stroke_width="1.2", stroke_opacity="0.8")
    svg.el("rect", x=f(x0 + 1.5), y=f(y0 + 1.5), width=f(x1 - x0 - 3), height=f(y1 - y0 - 3), rx="6", fill="none",
           stroke="#ffffff", stroke_width="1.2", stroke_opacity="0.35")
    svg.el("rect", x=f(x0), y=f(y0), width=f(x1 - x0), height=f(y1 - y0), rx="7", fill="none", stroke=wood["rim"],
           stroke_width="2")
    return (ix0, iy0, ix1, iy1)


def nail(svg, x, y, r=1.9):
    svg.el("circle", cx=f(x), cy=f(y + 0.6), r=f(r), fill="#000000", fill_opacity="0.3")
    g = svg.rad(x - r * 0.3, y - r * 0.3, r * 1.3, [(0, "#ffffff"), (0.4, "#c7ccd6"), (1, "#5e6470")])
    svg.el("circle", cx=f(x), cy=f(y), r=f(r), fill=g)


def make_block_0():
    """Weakest: a thin, pale, cracked crate."""
    svg = Svg(70, 70)
    crate(svg, WOOD_LIGHT, 6.5, 3.0, brace=False)
    crack = "#6b4420"
    svg.el("path", d="M20,10 L27,24 L22,33 L31,44 L27,60", fill="none", stroke=crack, stroke_width="1.8",
           stroke_linejoin="round", stroke_linecap="round")
    svg.el("path", d="M27,24 L36,27", fill="none", stroke=crack, stroke_width="1.3", stroke_linecap="round")
    svg.el("path", d="M31,44 L40,41 L46,47", fill="none", stroke=crack, stroke_width="1.3",
           stroke_linejoin="round", stroke_linecap="round")
    svg.el("path", d="M56,14 L49,25 L53,31", fill="none", stroke=crack, stroke_width="1.5",
           stroke_linejoin="round", stroke_linecap="round")
    # a chipped-out splinter
    svg.el("polygon", points="44,52 52,50 57,58 47,60", fill="#8a5a2a", fill_opacity="0.85")
    svg.el("polygon", points="44,52 52,50 50,54", fill="#ffffff", fill_opacity="0.3")
    for x, y in [(7, 7), (63, 7), (7, 63), (63, 63)]:
        nail(svg, x + (2 if x < 35 else -2), y + (2 if y < 35 else -2), 1.5)
    return svg


def make_block_1():
    """Middle: a solid crate with a brace."""
    svg = Svg(70, 70)
    crate(svg, WOOD, 9.0, 2.0, brace=True)
    for x, y in [(8, 8), (62, 8), (8, 62), (62, 62), (35, 8), (35, 62), (8, 35), (62, 35)]:
        nail(svg, x, y)
    return svg


def chain_link(svg, x, y, ang, w, h, dark=False):
    g = svg.lin(0, 0, 0, 1, [(0, "#f4f6fa"), (0.5, "#a7aebb"), (1, "#5b616d")], bbox=True)
    svg.el("rect", x=f(x - w / 2), y=f(y - h / 2 + 1.2), width=f(w), height=f(h), rx=f(h / 2), fill="none",
           stroke="#000000", stroke_opacity="0.35", stroke_width="3.4",
           transform="rotate(%s %s %s)" % (f(ang), f(x), f(y)))
    svg.el("rect", x=f(x - w / 2), y=f(y - h / 2), width=f(w), height=f(h), rx=f(h / 2), fill="none",
           stroke="#3a3f48", stroke_width="4.2", transform="rotate(%s %s %s)" % (f(ang), f(x), f(y)))
    svg.el("rect", x=f(x - w / 2), y=f(y - h / 2), width=f(w), height=f(h), rx=f(h / 2), fill="none",
           stroke=g if not dark else "#8d95a3", stroke_width="2.6",
           transform="rotate(%s %s %s)" % (f(ang), f(x), f(y)))


def chain(svg, p0, p1, links):
    ang = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
    for i in range(links):
        t = (i + 0.5) / links
        x, y = lerp(p0, p1, t)
        if i % 2 == 0:
            chain_link(svg, x, y, ang, 12.5, 7.5)
        else:
            chain_link(svg, x, y, ang, 12.5, 3.2, dark=True)


def make_block_2():
    """Strongest: the solid crate with iron corners, chained and padlocked."""
    svg = Svg(70, 70)
    crate(svg, WOOD, 9.0, 2.0, brace=True)
    iron = svg.lin(0, 0, 1, 1, [(0, "#e8ebf0"), (0.5, "#9aa2ae"), (1, "#555b66")], bbox=True)
    for sx, sy in [(0, 0), (1, 0), (0, 1), (1, 1)]:
        x = 3 if sx == 0 else 67
        y = 3 if sy == 0 else 67
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        pts = [(x + dx * 0, y + dy * 7), (x + dx * 7, y), (x + dx * 17, y), (x + dx * 17, y + dy * 6),
               (x + dx * 6, y + dy * 6), (x + dx * 6, y + dy * 17), (x, y + dy * 17)]
        svg.el("path", d=rounded_path(pts, 1.5), fill=iron, stroke="#2f333a", stroke_width="1")
        nail(svg, x + dx * 3.6, y + dy * 3.6, 1.5)
    chain(svg, (5, 5), (65, 65), 7)
    chain(svg, (65, 5), (5, 65), 7)
    # padlock
    cx, cy = 35, 38
    svg.el("path", d="M28.5,34 V28.5 A6.5,6.5 0 0 1 41.5,28.5 V34", fill="none", stroke="#3a3f48",
           stroke_width="5.2")
    svg.el("path", d="M28.5,34 V28.5 A6.5,6.5 0 0 1 41.5,28.5 V34", fill="none", stroke="#c9ced8",
           stroke_width="2.8")
    svg.el("rect", x=f(cx - 11), y=f(cy - 5 + 1.6), width="22", height="18", rx="4", fill="#000000",
           fill_opacity="0.3")
    body = svg.lin(0, cy - 5, 0, cy + 13, [(0, "#ffe27a"), (0.5, "#f2b21c"), (1, "#b8740a")])
    svg.el("rect", x=f(cx - 11), y=f(cy - 5), width="22", height="18", rx="4", fill=body, stroke="#6e4300",
           stroke_width="1.4")
    svg.el("rect", x=f(cx - 9), y=f(cy - 3.5), width="18", height="4", rx="2", fill="#ffffff", fill_opacity="0.45")
    svg.el("circle", cx=f(cx), cy=f(cy + 3.5), r="2.4", fill="#5a3800")
    svg.el("rect", x=f(cx - 1), y=f(cy + 4), width="2", height="5", rx="1", fill="#5a3800")
    return svg


def make_cell(alt):
    svg = Svg(70, 70)
    top, bot = (0.30, 0.20) if not alt else (0.16, 0.10)
    g = svg.lin(0, 2, 0, 68, [(0, "#ffffff", top), (1, "#ffffff", bot)])
    svg.el("rect", x="2", y="2", width="66", height="66", rx="10", fill=g)
    svg.el("rect", x="2.75", y="2.75", width="64.5", height="64.5", rx="9.5", fill="none", stroke="#ffffff",
           stroke_opacity=f(0.32 if not alt else 0.2), stroke_width="1.5")
    svg.el("path", d="M10,66.5 H60", stroke="#10204a", stroke_opacity="0.18", stroke_width="1.5",
           stroke_linecap="round")
    return svg


def make_jelly(coats):
    """Jelly on a cell, under the gem: a translucent pink pad, the second coat thicker and darker."""
    svg = Svg(70, 70)
    draw_jelly(svg, coats)
    return svg


def draw_jelly(svg, coats):
    top, bot = ("#ffb3e0", "#ff6fbf") if coats == 1 else ("#ff7fcf", "#d6338f")
    g = svg.lin(0, 3, 0, 67, [(0, top, 0.62 if coats == 1 else 0.8), (1, bot, 0.7 if coats == 1 else 0.9)])
    svg.el("rect", x="3", y="3", width="64", height="64", rx="13", fill=g)
    svg.el("rect", x="4", y="4", width="62", height="62", rx="12", fill="none", stroke="#ffffff",
           stroke_opacity="0.55", stroke_width="2")
    if coats == 2:
        svg.el("rect", x="9", y="9", width="52", height="52", rx="9", fill="none", stroke="#ffffff",
               stroke_opacity="0.45", stroke_width="1.6")
    svg.el("path", d="M12,14 Q20,8 30,10", fill="none", stroke="#ffffff", stroke_opacity="0.8",
           stroke_width="3", stroke_linecap="round")
    svg.el("circle", cx="56", cy="55", r="3", fill="#ffffff", fill_opacity="0.5")


def make_tip_crate_jelly():
    """The card of jelly under a crate: the crate tipped off its cell shows the jelly it sat on."""
    svg = Svg(150, 96)
    svg.open(transform="translate(16 16)")
    svg.el("rect", x="0", y="0", width="70", height="70", rx="10", fill="#f8ecd4")
    draw_jelly(svg, 1)
    svg.close()
    svg.open(transform="translate(98 4) rotate(22) scale(0.7)")
    crate(svg, WOOD_LIGHT, 6.5, 3.0, brace=False)
    svg.close()
    ink = "#6b3817"
    for w, c in (("8", "#ffffff"), ("4.5", ink)):
        svg.el("path", d="M78,30 Q90,18 100,30 M100,30 L90,29 M100,30 L98,20", fill="none", stroke=c,
               stroke_width=w, stroke_linecap="round", stroke_linejoin="round")
    return svg


def make_moss():
    """Moss over a whole cell: a soft, lumpy cushion of small tufts, darker in the hollows between
    them, with a few pale sprigs on top so it reads as something alive that will creep on."""
    svg = Svg(70, 70)
    rng = random.Random(7)
    base = svg.rad(35, 30, 44, [(0, "#6fb83c"), (0.7, "#4a8f29"), (1, "#2c5c18")])
    svg.el("rect", x="3", y="3", width="64", height="64", rx="18", fill=base)
    tuft = svg.rad(0.38, 0.32, 0.75, [(0, "#c4ef86"), (0.5, "#7cc443"), (1, "#3b7a20")], bbox=True)
    # Rows of tufts, each row a little offset, smaller near the edge.
    for row, y in enumerate(range(11, 64, 9)):
        for x in range(8 + (row % 2) * 5, 66, 10):
            dx, dy = rng.uniform(-2, 2), rng.uniform(-2, 2)
            r = 6.2 - 1.4 * max(abs(x - 35), abs(y - 35)) / 35 + rng.uniform(-0.6, 0.6)
            svg.el("circle", cx=f(x + dx), cy=f(y + dy), r=f(r), fill=tuft)
    for _ in range(14):
        x, y = rng.uniform(12, 58), rng.uniform(12, 58)
        svg.el("circle", cx=f(x), cy=f(y), r=f(rng.uniform(0.9, 1.5)), fill="#f0ffd0", fill_opacity="0.8")
    for x, y, d in [(20, 20, 1), (46, 16, -1), (50, 44, 1), (24, 50, -1)]:
        svg.el("path", d=f"M{x},{y + 4} q{1.5 * d},-4 {4 * d},-6", fill="none", stroke="#e4fbb4",
               stroke_width="1.5", stroke_linecap="round")
        svg.el("circle", cx=f(x + 4 * d), cy=f(y - 2), r="1.7", fill="#fbffe8")
    svg.el("rect", x="3.8", y="3.8", width="62.4", height="62.4", rx="17", fill="none", stroke="#21440f",
           stroke_width="1.6", stroke_opacity="0.55")
    return svg


def make_particle_leaf():
    svg = Svg(32, 32)
    svg.el("path", d="M5,27 C4,14 13,5 28,4 C27,18 19,27 5,27 Z", fill="#ffffff")
    svg.el("path", d="M6,26 C12,19 18,13 25,7", fill="none", stroke="#dfe4ec", stroke_width="1.6",
           stroke_linecap="round")
    return svg


def make_outline():
    svg = Svg(8, 78)
    svg.el("rect", x="0", y="0", width="8", height="78", rx="4", fill="#7a3f10", fill_opacity="0.55")
    g = svg.lin(0.5, 0, 7.5, 0, [(0, "#e7982a"), (0.35, "#fff6cc"), (0.6, "#ffd766"), (1, "#c9741a")])
    svg.el("rect", x="0.75", y="0.75", width="6.5", height="76.5", rx="3.25", fill=g)
    svg.el("path", d="M3.2,5 V73", stroke="#ffffff", stroke_width="1", stroke_opacity="0.7",
           stroke_linecap="round")
    return svg


def make_selection():
    """The ring round a chip chosen with a tap: gold, glowing out into the cell."""
    svg = Svg(78, 78)
    glow = svg.rad(39, 39, 39, [(0, "#fff3b0", 0.0), (0.7, "#fff3b0", 0.35), (1, "#ffd25a", 0.0)])
    svg.el("rect", x="0", y="0", width="78", height="78", rx="16", fill=glow)
    svg.el("rect", x="5", y="5", width="68", height="68", rx="12", fill="none", stroke="#ffe27a",
           stroke_width="4")
    svg.el("rect", x="8", y="8", width="62", height="62", rx="10", fill="none", stroke="#ffffff",
           stroke_opacity="0.8", stroke_width="1.5")
    return svg


def make_exit_arrow():
    """Under a cell where drops leave the board: a soft glow and a downward chevron."""
    svg = Svg(70, 70)
    glow = svg.lin(0, 0, 0, 70, [(0, "#7ff0ff", 0.0), (1, "#7ff0ff", 0.55)])
    svg.el("rect", x="4", y="8", width="62", height="58", rx="10", fill=glow)
    for y, op in ((20, "0.55"), (36, "0.95")):
        d = "M20,%d L35,%d L50,%d" % (y, y + 13, y)
        svg.el("path", d=d, fill="none", stroke="#0d4a66", stroke_opacity="0.5", stroke_width="9",
               stroke_linecap="round", stroke_linejoin="round")
        svg.el("path", d=d, fill="none", stroke="#ffffff", stroke_opacity=op, stroke_width="5.5",
               stroke_linecap="round", stroke_linejoin="round")
    return svg


def make_tick():
    """A goal met: a green disc with a white tick."""
    svg = Svg(64, 64)
    disc = svg.lin(0, 2, 0, 62, [(0, "#7ee05a"), (1, "#2f9a2a")])
    svg.el("circle", cx="32", cy="32", r="29", fill=disc, stroke="#1d5e1a", stroke_width="3")
    svg.el("path", d="M18,33 L28,43 L46,22", fill="none", stroke="#ffffff", stroke_width="7",
           stroke_linecap="round", stroke_linejoin="round")
    return svg


def make_dim():
    """A plain square the game tints dark to dim one cell; squares meet without a seam."""
    svg = Svg(70, 70)
    svg.el("rect", x="0", y="0", width="70", height="70", fill="#ffffff")
    return svg


def make_hand():
    """A pointing hand, fingertip at the top centre, for the first move on the board."""
    svg = Svg(64, 84)
    ink = "#5a2f12"
    svg.el("ellipse", cx="34", cy="80", rx="18", ry="4", fill="#000000", fill_opacity="0.2")
    skin = svg.lin(0, 0, 64, 0, [(0, "#fff1df"), (1, "#f2c9a0")])
    # The pointing finger, then the fist below it.
    svg.el("rect", x="24", y="2", width="16", height="46", rx="8", fill=skin, stroke=ink, stroke_width="2.5")
    svg.el("path", d=rounded_path([(12, 36), (52, 36), (56, 58), (48, 78), (18, 78), (8, 58)], 8),
           fill=skin, stroke=ink, stroke_width="2.5")
    for x in (38, 46):
        svg.el("path", d="M%d,38 V50" % x, stroke=ink, stroke_width="2", stroke_linecap="round",
               stroke_opacity="0.7")
    svg.el("path", d="M12,46 Q20,52 24,46", fill="none", stroke=ink, stroke_width="2", stroke_linecap="round",
           stroke_opacity="0.7")
    svg.el("path", d="M28,10 Q32,6 36,10", fill="none", stroke="#ffffff", stroke_width="2", stroke_opacity="0.8",
           stroke_linecap="round")
    return svg


def make_field_background():
    svg = Svg(512, 512)
    g = svg.rad(256, 220, 380, [(0, "#3d4fa0", 0.78), (1, "#1c2458", 0.82)])
    svg.el("rect", x="4", y="4", width="504", height="504", rx="40", fill=g)
    # faint lattice of diamonds
    for i in range(-8, 9):
        x = 256 + i * 64
        svg.el("path", d="M%d,16 L%d,496" % (x - 240, x + 240), stroke="#ffffff", stroke_opacity="0.035",
               stroke_width="18")
    rays = svg.rad(256, 60, 300, [(0, "#ffffff", 0.12), (1, "#ffffff", 0.0)])
    svg.el("ellipse", cx="256", cy="80", rx="300", ry="180", fill=rays)
    svg.el("rect", x="4", y="4", width="504", height="504", rx="40", fill="none", stroke="#ffffff",
           stroke_opacity="0.18", stroke_width="4")
    svg.el("rect", x="10", y="10", width="492", height="492", rx="34", fill="none", stroke="#0b1030",
           stroke_opacity="0.3", stroke_width="3")
    return svg


# ---------------------------------------------------------------------------------------
# Effects (white or light so the game can tint them)
# ---------------------------------------------------------------------------------------


def make_particle_spark():
    svg = Svg(32, 32)
    g = svg.rad(16, 16, 16, [(0, "#ffffff", 0.9), (0.3, "#ffffff", 0.35), (1, "#ffffff", 0.0)])
    svg.el("circle", cx="16", cy="16", r="16", fill=g)
    svg.el("path", d=sparkle_path(16, 16, 15.5, 0.12), fill="#ffffff")
    svg.el("path", d=sparkle_path(16, 16, 8, 0.14), fill="#ffffff", fill_opacity="0.8",
           transform="rotate(45 16 16)")
    return svg


def make_particle_star():
    svg = Svg(32, 32)
    g = svg.rad(16, 16.5, 16, [(0, "#ffffff", 0.55), (0.55, "#ffffff", 0.18), (1, "#ffffff", 0.0)])
    svg.el("circle", cx="16", cy="16.5", r="16", fill=g)
    pts = star_points(16, 17, 13.5, 6.2)
    svg.el("path", d=rounded_path(pts, 1.6), fill="#ffffff")
    return svg


def make_particle_dot():
    svg = Svg(32, 32)
    g = svg.rad(16, 16, 15.5, [(0, "#ffffff"), (0.35, "#ffffff", 0.9), (0.7, "#ffffff", 0.35),
                               (1, "#ffffff", 0.0)])
    svg.el("circle", cx="16", cy="16", r="15.5", fill=g)
    return svg


def make_particle_shard():
    svg = Svg(32, 32)
    svg.el("polygon", points="6,20 14,4 27,9 24,25 11,29", fill="#ffffff", fill_opacity="0.95")
    svg.el("polygon", points="14,4 27,9 17,15", fill="#ffffff")
    svg.el("polygon", points="17,15 24,25 11,29 6,20", fill="#dfe4ec")
    return svg


def make_mix_ring():
    svg = Svg(128, 128)
    g = svg.rad(64, 64, 63, [(0, "#ffffff", 0.0), (0.55, "#ffffff", 0.0), (0.76, "#ffffff", 0.55),
                             (0.86, "#ffffff", 1.0), (0.92, "#ffffff", 0.75), (1, "#ffffff", 0.0)])
    svg.el("circle", cx="64", cy="64", r="63", fill=g)
    svg.el("circle", cx="64", cy="64", r="53.5", fill="none", stroke="#ffffff", stroke_width="2.5",
           stroke_opacity="0.9")
    return svg


def make_wave_beam():
    svg = Svg(70, 24)
    g = svg.lin(0, 0, 0, 24, [(0, "#ffffff", 0.0), (0.22, "#fff8e0", 0.35), (0.4, "#ffffff", 0.85),
                              (0.5, "#ffffff", 1.0), (0.6, "#ffffff", 0.85), (0.78, "#fff8e0", 0.35),
                              (1, "#ffffff", 0.0)])
    svg.el("rect", x="0", y="0", width="70", height="24", fill=g)
    svg.el("rect", x="0", y="10.5", width="70", height="3", fill="#ffffff")
    for x in (9, 32, 55):
        svg.el("path", d=sparkle_path(x, 12, 5, 0.18), fill="#ffffff", fill_opacity="0.9")
    return svg


def make_bubble_back():
    svg = Svg(48, 32)
    g = svg.rad(24, 16, 24, [(0, "#ffffff", 0.95), (0.45, "#fffbe6", 0.7), (0.75, "#ffffff", 0.25),
                             (1, "#ffffff", 0.0)], transform="matrix(1 0 0 0.667 0 5.33)")
    svg.el("ellipse", cx="24", cy="16", rx="24", ry="16", fill=g)
    return svg


def make_star_glow():
    # warm rays round a soft centre, fading out before the edge; drawn behind a
    # won star (and the current level's button), turning slowly
    svg = Svg(128, 128)
    rays = svg.rad(64, 64, 64, [(0, "#fff6c0", 0.9), (0.45, "#ffd84a", 0.45), (1, "#ffb000", 0.0)])
    draw_rays(svg, 64, 64, 64, 64, 12, 30, 0, 7, rays)
    core = svg.rad(64, 64, 34, [(0, "#ffffff", 0.85), (0.5, "#fff3a0", 0.4), (1, "#fff3a0", 0.0)])
    svg.el("circle", cx="64", cy="64", r="34", fill=core)
    return svg


# ---------------------------------------------------------------------------------------
# Stars, level buttons
# ---------------------------------------------------------------------------------------


def star_shape():
    pts = star_points(32, 34, 30, 14.5)
    return Shape(pts=pts, radius=3.2, inset=0.3, center=(32, 34), gloss=(25, 26, 6.5, 3.5, -30),
                 sparkle=(23, 24, 4))


def make_star_full():
    svg = Svg(64, 64)
    draw_gem(svg, star_shape(), GOLD)
    return svg


def make_star_empty():
    svg = Svg(64, 64)
    s = star_shape()
    svg.el("path", d=s.path(0, 1.5), fill="#ffffff", fill_opacity="0.25")
    svg.el("path", d=s.path(), fill="#1e1b3a", fill_opacity="0.45")
    inner = s.scaled(0.62)
    svg.el("path", d=inner.path(), fill="#000000", fill_opacity="0.18")
    svg.el("path", d=s.path(), fill="none", stroke="#ffffff", stroke_opacity="0.55", stroke_width="2",
           stroke_linejoin="round")
    return svg


def disc_button(svg, cx, cy, r, top, mid, bottom, rim, ring_light, ring_dark):
    svg.el("ellipse", cx=f(cx), cy=f(cy + r * 0.12 + 3), rx=f(r * 1.0), ry=f(r * 0.98), fill="#000000",
           fill_opacity="0.28")
    ring = svg.lin(0, cy - r, 0, cy + r, [(0, ring_light), (1, ring_dark)])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(r), fill=ring, stroke=rim, stroke_width="2")
    ri = r * 0.8
    inner = svg.lin(0, cy - ri, 0, cy + ri, [(0, top), (0.55, mid), (1, bottom)])
    svg.el("circle", cx=f(cx), cy=f(cy), r=f(ri), fill=inner, stroke=rim, stroke_width="1.5",
           stroke_opacity="0.6")
    gl = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.7), (1, "#ffffff", 0.05)], bbox=True)
    svg.el("ellipse", cx=f(cx), cy=f(cy - ri * 0.48), rx=f(ri * 0.72), ry=f(ri * 0.42), fill=gl)
    return ri


def make_level_button(locked):
    svg = Svg(90, 90)
    if not locked:
        disc_button(svg, 45, 43, 40, "#ffc25a", "#ff7a2e", "#e8461c", "#8a2a08", "#fff7cf", "#f5b83a")
        for a in range(0, 360, 30):
            x = 45 + 36 * math.cos(math.radians(a))
            y = 43 + 36 * math.sin(math.radians(a))
            svg.el("circle", cx=f(x), cy=f(y), r="1.4", fill="#ffffff", fill_opacity="0.8")
    else:
        disc_button(svg, 45, 43, 40, "#d9dde4", "#a9afba", "#858c98", "#454b55", "#f2f3f6", "#b6bcc6")
        cx, cy = 45, 46
        svg.el("path", d="M35,40 V33 A10,10 0 0 1 55,33 V40", fill="none", stroke="#3d424b", stroke_width="7")
        svg.el("path", d="M35,40 V33 A10,10 0 0 1 55,33 V40", fill="none", stroke="#eef0f4", stroke_width="3.5")
        svg.el("rect", x=f(cx - 15), y=f(cy - 8 + 2), width="30", height="25", rx="5", fill="#000000",
               fill_opacity="0.3")
        body = svg.lin(0, cy - 8, 0, cy + 17, [(0, "#8a909c"), (1, "#4b515c")])
        svg.el("rect", x=f(cx - 15), y=f(cy - 8), width="30", height="25", rx="5", fill=body, stroke="#2f343b",
               stroke_width="1.6")
        svg.el("rect", x=f(cx - 12), y=f(cy - 6), width="24", height="5", rx="2.5", fill="#ffffff",
               fill_opacity="0.3")
        svg.el("circle", cx=f(cx), cy=f(cy + 3), r="3.4", fill="#23262c")
        svg.el("rect", x=f(cx - 1.5), y=f(cy + 4), width="3", height="7", rx="1.5", fill="#23262c")
    return svg


def make_level_marker():
    """The pin over the current level: a gold drop pointing down with a star in it."""
    svg = Svg(64, 80)
    drop = "M32,76 C22,60 6,48 6,30 A26,26 0 0 1 58,30 C58,48 42,60 32,76 Z"
    svg.el("path", d=drop, fill="#000000", fill_opacity="0.25", transform="translate(2,3)")
    body = svg.lin(0, 4, 0, 76, [(0, GOLD["light"]), (0.45, GOLD["base"]), (1, GOLD["dark"])])
    svg.el("path", d=drop, fill=body, stroke=GOLD["rim"], stroke_width="2.5", stroke_linejoin="round")
    svg.el("circle", cx="32", cy="30", r="17", fill="#ffffff")
    svg.el("polygon", points=pts_str(star_points(32, 31, 13, 5.5)), fill="#ff5a3a")
    svg.el("ellipse", cx="22", cy="14", rx="9", ry="4", fill="#ffffff", fill_opacity="0.55")
    return svg


def make_level_button_bg():
    svg = Svg(120, 120)
    for i in range(12):
        a = math.radians(i * 30)
        w = math.radians(7)
        p1 = (60 + 58 * math.cos(a - w), 60 + 58 * math.sin(a - w))
        p2 = (60 + 58 * math.cos(a + w), 60 + 58 * math.sin(a + w))
        svg.el("polygon", points=pts_str([(60, 60), p1, p2]), fill="#fff6b0", fill_opacity="0.35")
    g = svg.rad(60, 60, 58, [(0, "#ffffff", 0.95), (0.42, "#fff3a0", 0.8), (0.7, "#ffd84a", 0.35),
                             (1, "#ffd84a", 0.0)])
    svg.el("circle", cx="60", cy="60", r="58", fill=g)
    return svg


# ---------------------------------------------------------------------------------------
# Interface
# ---------------------------------------------------------------------------------------


def make_panel():
    svg = Svg(400, 300)
    svg.el("rect", x="4", y="10", width="392", height="288", rx="38", fill="#2a1450", fill_opacity="0.3")
    outer = svg.lin(0, 2, 0, 292, [(0, "#ffae5a"), (1, "#e8642a")])
    svg.el("rect", x="2", y="2", width="396", height="290", rx="38", fill=outer, stroke="#8a3410",
           stroke_width="3")
    inner = svg.lin(0, 14, 0, 280, [(0, "#fffdf6"), (0.12, "#fff5e2"), (0.88, "#ffeccc"), (1, "#ffe2b8")])
    svg.el("rect", x="14", y="14", width="372", height="266", rx="28", fill=inner)
    svg.el("rect", x="14", y="14", width="372", height="266", rx="28", fill="none", stroke="#c0561e",
           stroke_width="2", stroke_opacity="0.55")
    svg.el("path", d="M40,7.5 H360", stroke="#ffffff", stroke_opacity="0.55", stroke_width="3",
           stroke_linecap="round")
    return svg


def make_panel_header():
    svg = Svg(400, 90)
    dark = "#a8123e"
    tail = svg.lin(0, 30, 0, 86, [(0, "#e83a62"), (1, "#b81848")])
    # tails behind the band
    svg.el("polygon", points="4,30 70,30 70,84 4,84 22,57", fill=tail, stroke="#6e0824", stroke_width="2",
           stroke_linejoin="round")
    svg.el("polygon", points="396,30 330,30 330,84 396,84 378,57", fill=tail, stroke="#6e0824", stroke_width="2",
           stroke_linejoin="round")
    svg.el("polygon", points="46,70 70,84 70,70", fill="#5e0620")
    svg.el("polygon", points="354,70 330,84 330,70", fill="#5e0620")
    # band, slightly arched
    band = "M46,12 Q200,0 354,12 L354,70 Q200,58 46,70 Z"
    svg.el("path", d=band, fill="#000000", fill_opacity="0.22", transform="translate(0,4)")
    bf = svg.lin(0, 6, 0, 70, [(0, "#ff8aa2"), (0.45, "#ff4d72"), (1, "#d81e4e")])
    svg.el("path", d=band, fill=bf, stroke="#7a0a2a", stroke_width="2.5", stroke_linejoin="round")
    svg.el("path", d="M56,19 Q200,8 344,19", fill="none", stroke="#ffffff", stroke_width="3", stroke_opacity="0.6",
           stroke_linecap="round")
    svg.el("path", d="M56,63 Q200,52 344,63", fill="none", stroke=dark, stroke_width="2", stroke_opacity="0.6",
           stroke_linecap="round")
    for x in (62, 338):
        svg.el("path", d=sparkle_path(x, 40, 6, 0.2), fill="#fff2b0")
    return svg


def glossy_pill(svg, x, y, w, h, r, pal, depth=6):
    svg.el("rect", x=f(x), y=f(y + depth + 2), width=f(w), height=f(h - depth), rx=f(r), fill="#000000",
           fill_opacity="0.25")
    svg.el("rect", x=f(x), y=f(y + depth), width=f(w), height=f(h - depth), rx=f(r), fill=pal["rim"])
    body = svg.lin(0, y, 0, y + h - depth, [(0, pal["light"]), (0.5, pal["base"]), (1, pal["dark"])])
    svg.el("rect", x=f(x), y=f(y), width=f(w), height=f(h - depth), rx=f(r), fill=body, stroke=pal["rim"],
           stroke_width="2")
    gl = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.65), (1, "#ffffff", 0.08)], bbox=True)
    ih = (h - depth) * 0.42
    svg.el("rect", x=f(x + r * 0.45), y=f(y + 4), width=f(w - r * 0.9), height=f(ih), rx=f(min(r * 0.8, ih / 2)),
           fill=gl)


BUTTON_GREEN = dict(light="#b6f56a", base="#52c93a", dark="#2e9a26", rim="#15561a")
BUTTON_BLUE = dict(light="#9fe2ff", base="#3ea4f2", dark="#2466cc", rim="#0e2f78")


def make_button(pal):
    svg = Svg(240, 80)
    glossy_pill(svg, 3, 3, 234, 74, 34, pal)
    return svg


def make_button_round():
    svg = Svg(80, 80)
    svg.el("circle", cx="40", cy="44", r="37", fill="#000000", fill_opacity="0.25")
    svg.el("circle", cx="40", cy="41", r="36", fill=BUTTON_GREEN["rim"])
    body = svg.lin(0, 4, 0, 72, [(0, BUTTON_GREEN["light"]), (0.5, BUTTON_GREEN["base"]),
                                 (1, BUTTON_GREEN["dark"])])
    svg.el("circle", cx="40", cy="37", r="34", fill=body, stroke=BUTTON_GREEN["rim"], stroke_width="2")
    gl = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.7), (1, "#ffffff", 0.05)], bbox=True)
    svg.el("ellipse", cx="40", cy="22", rx="24", ry="14", fill=gl)
    return svg


def make_slider_track():
    svg = Svg(300, 24)
    svg.el("rect", x="0", y="0", width="300", height="24", rx="12", fill="#ffffff", fill_opacity="0.45")
    g = svg.lin(0, 2, 0, 22, [(0, "#1c1640", 0.75), (1, "#3a3070", 0.55)])
    svg.el("rect", x="2", y="2", width="296", height="20", rx="10", fill=g)
    svg.el("path", d="M12,5 H288", stroke="#000000", stroke_opacity="0.25", stroke_width="2", stroke_linecap="round")
    return svg


def make_slider_fill():
    svg = Svg(300, 24)
    g = svg.lin(0, 2, 0, 22, [(0, "#fff0a0"), (0.5, "#ffc22c"), (1, "#f08a10")])
    svg.el("rect", x="2", y="2", width="296", height="20", rx="10", fill=g, stroke="#a85400", stroke_width="1.2")
    svg.el("rect", x="8", y="4.5", width="284", height="6", rx="3", fill="#ffffff", fill_opacity="0.55")
    return svg


def make_slider_knob():
    svg = Svg(40, 40)
    svg.el("circle", cx="20", cy="22", r="17", fill="#000000", fill_opacity="0.3")
    g = svg.lin(0, 3, 0, 37, [(0, "#ffffff"), (0.6, "#eef0f6"), (1, "#b9bfcf")])
    svg.el("circle", cx="20", cy="20", r="17", fill=g, stroke="#5a5f78", stroke_width="2")
    c = svg.lin(0, 12, 0, 28, [(0, "#ffd55a"), (1, "#f08a10")])
    svg.el("circle", cx="20", cy="20", r="8", fill=c, stroke="#a85400", stroke_width="1")
    svg.el("ellipse", cx="17", cy="16", rx="3", ry="2", fill="#ffffff", fill_opacity="0.7")
    return svg


def make_scorebar_track():
    svg = Svg(400, 28)
    svg.el("rect", x="0", y="0", width="400", height="28", rx="14", fill="#ffffff", fill_opacity="0.5")
    g = svg.lin(0, 2, 0, 26, [(0, "#150f38", 0.8), (1, "#35296e", 0.6)])
    svg.el("rect", x="2", y="2", width="396", height="24", rx="12", fill=g)
    svg.el("path", d="M14,5.5 H386", stroke="#000000", stroke_opacity="0.3", stroke_width="2.5",
           stroke_linecap="round")
    return svg


def make_scorebar_fill():
    svg = Svg(400, 28)
    g = svg.lin(0, 2, 0, 26, [(0, "#e0ff8a"), (0.5, "#7ed63a"), (1, "#33a022")])
    svg.el("rect", x="2", y="2", width="396", height="24", rx="12", fill=g, stroke="#1d6a16", stroke_width="1.2")
    svg.el("rect", x="9", y="5", width="382", height="7", rx="3.5", fill="#ffffff", fill_opacity="0.55")
    return svg


def make_scorebar_notch():
    svg = Svg(8, 36)
    svg.el("rect", x="0.5", y="0.5", width="7", height="35", rx="3.5", fill="#4a2a00", fill_opacity="0.6")
    g = svg.lin(1.5, 0, 6.5, 0, [(0, "#ffe27a"), (0.5, "#fffbe6"), (1, "#e8a21c")])
    svg.el("rect", x="1.5", y="1.5", width="5", height="33", rx="2.5", fill=g)
    return svg


def make_moves_badge():
    svg = Svg(120, 120)
    cx, cy = 60, 58
    svg.el("circle", cx=f(cx), cy=f(cy + 4), r="55", fill="#000000", fill_opacity="0.28")
    ring = svg.lin(0, 3, 0, 113, [(0, "#fff3a0"), (0.5, "#ffc21c"), (1, "#d07800")])
    svg.el("circle", cx=f(cx), cy=f(cy), r="55", fill=ring, stroke="#7a4200", stroke_width="2.5")
    for i in range(16):
        a = math.radians(i * 22.5)
        svg.el("circle", cx=f(cx + 48.5 * math.cos(a)), cy=f(cy + 48.5 * math.sin(a)), r="2.2", fill="#fffbe0",
               stroke="#a86000", stroke_width="0.8")
    inner = svg.rad(cx - 8, cy - 14, 52, [(0, "#8a6cff"), (0.55, "#5a3ad8"), (1, "#2c1a8a")])
    svg.el("circle", cx=f(cx), cy=f(cy), r="42", fill=inner, stroke="#7a4200", stroke_width="2")
    svg.el("circle", cx=f(cx), cy=f(cy), r="38.5", fill="none", stroke="#ffffff", stroke_opacity="0.35",
           stroke_width="1.5")
    gl = svg.lin(0, 0, 0, 1, [(0, "#ffffff", 0.5), (1, "#ffffff", 0.0)], bbox=True)
    svg.el("ellipse", cx=f(cx), cy=f(cy - 20), rx="30", ry="17", fill=gl)
    return svg


def bokeh(svg, rnd, w, h, n, rmin, rmax, opmin, opmax, colour="#ffffff"):
    for _ in range(n):
        x = rnd.uniform(0, w)
        y = rnd.uniform(0, h)
        r = rnd.uniform(rmin, rmax)
        op = rnd.uniform(opmin, opmax)
        svg.el("circle", cx=f(x), cy=f(y), r=f(r), fill=colour, fill_opacity=f(op))


def make_background_menu():
    svg = Svg(720, 1280)
    g = svg.lin(0, 0, 0, 1280, [(0, "#6a3cf0"), (0.45, "#c24ad8"), (0.8, "#ff7aa8"), (1, "#ffb070")])
    svg.el("rect", x="0", y="0", width="720", height="1280", fill=g)
    rays = svg.rad(360, 380, 700, [(0, "#ffffff", 0.28), (0.5, "#ffffff", 0.08), (1, "#ffffff", 0.0)])
    draw_rays(svg, 360, 380, 1500, 1500, 16, 22.5, 0, 5.5, rays)
    rnd = random.Random(11)
    bokeh(svg, rnd, 720, 1280, 26, 20, 90, 0.04, 0.12)
    # soft rolling hills at the bottom
    svg.el("path", d="M0,1060 C160,990 300,1040 420,1010 C560,975 640,1000 720,980 V1280 H0 Z", fill="#ffffff",
           fill_opacity="0.12")
    svg.el("path", d="M0,1140 C140,1090 280,1120 400,1100 C540,1078 640,1110 720,1090 V1280 H0 Z",
           fill="#ffffff", fill_opacity="0.14")
    svg.el("path", d="M0,1210 C180,1180 360,1200 520,1185 C620,1176 680,1190 720,1186 V1280 H0 Z",
           fill="#ffffff", fill_opacity="0.16")
    for x, y, s in [(90, 160, 14), (620, 240, 18), (130, 620, 10), (600, 780, 12), (330, 90, 9), (520, 520, 8),
                    (60, 900, 11), (680, 1000, 9)]:
        svg.el("path", d=sparkle_path(x, y, s, 0.16), fill="#ffffff", fill_opacity="0.7")
    return svg


def make_background_game():
    svg = Svg(720, 1280)
    g = svg.lin(0, 0, 0, 1280, [(0, "#2f5fe0"), (0.5, "#2ba3e0"), (0.85, "#48d0c8"), (1, "#7ae3a8")])
    svg.el("rect", x="0", y="0", width="720", height="1280", fill=g)
    beam = svg.lin(0, 0, 1, 0, [(0, "#ffffff", 0.0), (0.5, "#ffffff", 0.12), (1, "#ffffff", 0.0)], bbox=True)
    for x, w in [(60, 120), (260, 70), (430, 150), (640, 90)]:
        svg.el("polygon", points=pts_str([(x, -20), (x + w, -20), (x + w - 260, 1300), (x - 260, 1300)]), fill=beam)
    rnd = random.Random(23)
    bokeh(svg, rnd, 720, 1280, 30, 14, 70, 0.04, 0.1)
    # clouds at the bottom
    for cx, cy, k, op in [(90, 1210, 1.3, 0.22), (360, 1250, 1.6, 0.25), (640, 1200, 1.2, 0.2),
                          (520, 120, 0.8, 0.14), (150, 70, 0.7, 0.12)]:
        for dx, dy, r in [(-60, 10, 46), (-15, -18, 60), (40, 0, 50), (85, 16, 36)]:
            svg.el("circle", cx=f(cx + dx * k), cy=f(cy + dy * k), r=f(r * k), fill="#ffffff", fill_opacity=f(op))
    return svg


def make_logo_badge():
    svg = Svg(400, 200)
    # rays behind, fading out before the picture's edge
    rays = svg.rad(200, 100, 100, [(0, "#fff3a0", 0.7), (0.7, "#fff3a0", 0.35), (1, "#fff3a0", 0.0)],
                   transform="matrix(2 0 0 1 -200 0)")
    draw_rays(svg, 200, 100, 200, 100, 18, 20, 10, 5, rays)
    glow = svg.rad(200, 100, 200, [(0, "#ffffff", 0.6), (0.6, "#ffe08a", 0.25), (1, "#ffe08a", 0.0)],
                   transform="matrix(1 0 0 0.5 0 50)")
    svg.el("ellipse", cx="200", cy="100", rx="200", ry="100", fill=glow)
    plate = "M40,58 Q200,24 360,58 Q382,100 360,142 Q200,176 40,142 Q18,100 40,58 Z"
    svg.el("path", d=plate, fill="#000000", fill_opacity="0.25", transform="translate(0,6)")
    rim = svg.lin(0, 30, 0, 170, [(0, "#fff3a0"), (0.5, "#ffc21c"), (1, "#cf7400")])
    svg.el("path", d=plate, fill=rim, stroke="#7a3e00", stroke_width="3", stroke_linejoin="round")
    inner = "M52,66 Q200,36 348,66 Q366,100 348,134 Q200,164 52,134 Q34,100 52,66 Z"
    fill = svg.lin(0, 40, 0, 160, [(0, "#9a70ff"), (0.5, "#6a3ae0"), (1, "#3a1a9a")])
    svg.el("path", d=inner, fill=fill, stroke="#4a2000", stroke_width="2", stroke_linejoin="round")
    svg.el("path", d="M70,72 Q200,46 330,72", fill="none", stroke="#ffffff", stroke_width="4",
           stroke_opacity="0.45", stroke_linecap="round")
    # gems at both ends and on top
    for colour, cx, cy, k in [("red", 36, 100, 0.62), ("blue", 364, 100, 0.62), ("yellow", 200, 34, 0.7)]:
        s = chip_shape(colour).scaled(k, about=(32, 32))
        svg.open(transform="translate(%s %s)" % (f(cx - 32), f(cy - 32)))
        draw_gem(svg, s, PALETTES[colour])
        svg.close()
    for x, y, s in [(95, 40, 8), (310, 44, 9), (120, 162, 7), (290, 160, 8), (210, 175, 5)]:
        svg.el("path", d=sparkle_path(x, y, s, 0.18), fill="#ffffff")
    return svg


# ---------------------------------------------------------------------------------------
# Icons: white on transparent, 48x48, with a faint drop shadow
# ---------------------------------------------------------------------------------------


def icon(draw):
    svg = Svg(48, 48)
    svg.open(transform="translate(0,2)", opacity="0.25")
    draw(svg, "#000000")
    svg.close()
    draw(svg, "#ffffff")
    return svg


def ic_pause(svg, c):
    svg.el("rect", x="12", y="10", width="9", height="28", rx="3", fill=c)
    svg.el("rect", x="27", y="10", width="9", height="28", rx="3", fill=c)


def ic_play(svg, c):
    svg.el("path", d=rounded_path([(15, 9), (39, 24), (15, 39)], 4), fill=c)


def ic_restart(svg, c):
    cx, cy, r = 24, 25, 12.5
    a0, a1 = math.radians(-70), math.radians(-145)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    svg.el("path", d="M%s,%s A%s,%s 0 1 1 %s,%s" % (f(p0[0]), f(p0[1]), f(r), f(r), f(p1[0]), f(p1[1])),
           fill="none", stroke=c, stroke_width="5.5", stroke_linecap="round")
    # arrow head at the open end, pointing along the turn
    t = unit((-math.sin(a1), math.cos(a1)))
    nrm = (-t[1], t[0])
    tip = add(p1, mul(t, 8))
    b1 = add(p1, mul(nrm, 7))
    b2 = add(p1, mul(nrm, -7))
    svg.el("path", d=rounded_path([tip, b1, b2], 1.5), fill=c)


def ic_home(svg, c):
    svg.el("path", d=rounded_path([(24, 7), (42, 23), (37, 23), (37, 40), (11, 40), (11, 23), (6, 23)], 2.5)
           + " M20,40 V29 H28 V40 Z", fill=c, fill_rule="evenodd")


def ic_next(svg, c):
    svg.el("path", d=rounded_path([(10, 10), (30, 24), (10, 38)], 3.5), fill=c)
    svg.el("rect", x="32", y="10", width="7", height="28", rx="2.5", fill=c)


def speaker(svg, c):
    svg.el("path", d=rounded_path([(6, 18), (14, 18), (25, 9), (25, 39), (14, 30), (6, 30)], 2.5), fill=c)


def ic_sound_on(svg, c):
    speaker(svg, c)
    svg.el("path", d="M30,18 Q34,24 30,30", fill="none", stroke=c, stroke_width="3.5", stroke_linecap="round")
    svg.el("path", d="M35,12 Q43,24 35,36", fill="none", stroke=c, stroke_width="3.5", stroke_linecap="round")


def ic_sound_off(svg, c):
    speaker(svg, c)
    svg.el("path", d="M31,18 L42,30 M42,18 L31,30", fill="none", stroke=c, stroke_width="4",
           stroke_linecap="round")


def note(svg, c):
    svg.el("ellipse", cx="14.5", cy="35", rx="6.5", ry="5", fill=c, transform="rotate(-20 14.5 35)")
    svg.el("ellipse", cx="33.5", cy="31", rx="6.5", ry="5", fill=c, transform="rotate(-20 33.5 31)")
    svg.el("path", d="M19.2,34 V12 L38.2,8 V30", fill="none", stroke=c, stroke_width="3.6", stroke_linejoin="round")
    svg.el("path", d="M19.2,13 L38.2,9 V15 L19.2,19 Z", fill=c)


def ic_music_on(svg, c):
    note(svg, c)


def ic_music_off(svg, c):
    note(svg, c)
    if c == "#ffffff":
        svg.el("path", d="M8,8 L41,41", fill="none", stroke="#000000", stroke_opacity="0.35", stroke_width="8",
               stroke_linecap="round")
    svg.el("path", d="M8,8 L41,41", fill="none", stroke=c, stroke_width="4.5", stroke_linecap="round")


def ic_close(svg, c):
    svg.el("path", d="M13,13 L35,35 M35,13 L13,35", fill="none", stroke=c, stroke_width="7",
           stroke_linecap="round")


def ic_hammer(svg, c):
    # a mallet leaning to the right: the handle first, the head across its top
    svg.open(transform="rotate(40 24 24)")
    svg.el("rect", x="21.5", y="17", width="5", height="26", rx="2.5", fill=c)
    svg.el("rect", x="10", y="6", width="28", height="12", rx="3.5", fill=c)
    svg.el("rect", x="8", y="8", width="4", height="8", rx="1.5", fill=c)
    svg.el("rect", x="36", y="8", width="4", height="8", rx="1.5", fill=c)
    svg.close()


def ic_free_swap(svg, c):
    # two arrows passing each other, as two chips trade places
    svg.el("path", d="M8,17 H32", fill="none", stroke=c, stroke_width="5", stroke_linecap="round")
    svg.el("path", d=rounded_path([(30, 9), (41, 17), (30, 25)], 1.5), fill=c)
    svg.el("path", d="M40,31 H16", fill="none", stroke=c, stroke_width="5", stroke_linecap="round")
    svg.el("path", d=rounded_path([(18, 23), (7, 31), (18, 39)], 1.5), fill=c)


def ic_extra_moves(svg, c):
    # "+5", drawn as strokes so that no font is needed
    svg.el("path", d="M6,24 H20 M13,17 V31", fill="none", stroke=c, stroke_width="5",
           stroke_linecap="round")
    svg.el("path", d="M40,9 H28 L26.5,21.5 Q30,19.5 33.5,20 Q41,21.5 40.5,29.5 Q39.5,38.5 31,38.5 Q26,38.5 24,35",
           fill="none", stroke=c, stroke_width="4.5", stroke_linecap="round", stroke_linejoin="round")


ICONS = {
    "icon_pause": ic_pause, "icon_play": ic_play, "icon_restart": ic_restart, "icon_home": ic_home,
    "icon_next": ic_next, "icon_sound_on": ic_sound_on, "icon_sound_off": ic_sound_off,
    "icon_music_on": ic_music_on, "icon_music_off": ic_music_off, "icon_close": ic_close,
    "icon_hammer": ic_hammer, "icon_free_swap": ic_free_swap, "icon_extra_moves": ic_extra_moves,
}

# ---------------------------------------------------------------------------------------
# The level map
# ---------------------------------------------------------------------------------------

MAP_W = 1024
SECTION_H = 1536  # one episode's picture
EPISODE_LEVELS = 15
EPISODES = 10
MAP_H = SECTION_H * EPISODES
# The map is seen mostly zoomed out, at under one screen pixel per map pixel on a phone: ten
# pictures rasterised at the screen's full density would double the start-up time.
MAP_MAX_SCALE = 1.0

# Each episode's land, bottom to top: its ground (bottom and top colour), lighter patches, a
# landmark, and the props scattered over it (kind, count).
THEMES = [
    dict(name="meadow", ground=("#8fdc5c", "#7cd052"), patch="#b6ee7a", feature="pond",
         props=[("house", 4), ("round", 30), ("bush", 22), ("flowers", 46)]),
    dict(name="forest", ground=("#5cb444", "#3f9a3a"), patch="#7fd254", feature="river",
         props=[("pine", 44), ("round", 12), ("mushroom", 14), ("bush", 10)]),
    dict(name="desert", ground=("#f0d48a", "#e6bf72"), patch="#fff0c4", feature="oasis",
         props=[("cactus", 26), ("desertrock", 16), ("skull", 3)]),
    dict(name="autumn", ground=("#d6bc5c", "#c69a48"), patch="#efd48a", feature="river",
         props=[("autumn", 34), ("pumpkin", 12), ("house", 3), ("leaves", 34)]),
    dict(name="candy", ground=("#ffc4de", "#f6a6cf"), patch="#ffe6f2", feature="pond",
         props=[("lollipop", 24), ("cane", 16), ("sweetbush", 18), ("sprinkles", 44)]),
    dict(name="snow", ground=("#dde9f6", "#f2f7fd"), patch="#c6d8ee", feature="mountains",
         props=[("snowpine", 40), ("snowrock", 14)]),
    dict(name="twilight", ground=("#7a5cc0", "#4c3a8c"), patch="#9a80e0", feature="pond",
         water=("#3a2a6a", "#2a4aa8", "#4a6ad8"), props=[("crystal", 26), ("darkpine", 22), ("glow", 36)]),
    dict(name="lagoon", ground=("#f2dea0", "#e8d08a"), patch="#fff6d0", feature="lagoon",
         props=[("palm", 26), ("shell", 20), ("beachrock", 12), ("starfish", 16)]),
    dict(name="jungle", ground=("#3f9a4e", "#2a7a44"), patch="#6ac060", feature="river",
         props=[("jungletree", 30), ("fern", 30), ("mushroom", 8), ("vine", 20)]),
    dict(name="sky", ground=("#a8d4f8", "#d2e8fc"), patch="#f4faff", feature="castle",
         props=[("cloud", 26), ("rainbow", 4), ("goldstar", 30)]),
]


def map_centerline():
    """Dense samples of the winding road over the whole map, in SVG coordinates (y down),
    bottom end first. It enters from below the bottom edge and ends at the castle gate."""
    pts = []
    # the samples keep the spacing the seven-episode map had, so a new episode leaves the older
    # pictures as they were
    step = (7 * SECTION_H - 110) / (700 * 7 - 1)
    n = int((MAP_H - 110) / step) + 1
    for i in range(n):
        u = -60 + i * step
        y = MAP_H - u
        x = 512 + 300 * math.sin(2 * math.pi * u / 990.0 + 0.25) + 36 * math.sin(2 * math.pi * u / 423.0)
        pts.append((x, y))
    return pts


def cumulative(pts):
    s = [0.0]
    for i in range(1, len(pts)):
        s.append(s[-1] + length(sub(pts[i], pts[i - 1])))
    return s


def point_at(pts, cum, d):
    for i in range(1, len(pts)):
        if cum[i] >= d:
            t = (d - cum[i - 1]) / max(1e-9, cum[i] - cum[i - 1])
            return lerp(pts[i - 1], pts[i], t), i
    return pts[-1], len(pts) - 1


def dist_to(pts, p):
    return min(length(sub(q, p)) for q in pts)


def river_wave(x):
    return 55 * math.sin(x / 160.0) + 25 * math.sin(x / 61.0 + 1)


def river_centerline(through):
    """The river meanders across the map and lies flat where it passes `through`, so that the
    bridge there crosses it squarely."""
    crest = max(range(0, 1000), key=lambda x: river_wave(x))
    shift = crest - through[0]
    base = through[1] - river_wave(crest)
    pts = []
    for i in range(41):
        x = -40 + i * (MAP_W + 80) / 40.0
        pts.append((x, base + river_wave(x + shift)))
    return pts


def arc_at_height(road, cum, u):
    """Distance along the road to where it first reaches height u above the map's bottom."""
    for i, p in enumerate(road):
        if MAP_H - p[1] >= u:
            return cum[i]
    return cum[-1]


def level_spots(road, cum):
    """Fifteen equal steps along the road inside each episode's picture, so that every
    episode's levels stand on its own land."""
    spots = []
    for e in range(EPISODES):
        lo = arc_at_height(road, cum, 100) if e == 0 else arc_at_height(road, cum, e * SECTION_H)
        hi = cum[-1] - 215 if e == EPISODES - 1 else arc_at_height(road, cum, (e + 1) * SECTION_H)
        if e == 0:
            step = (hi - lo) / (EPISODE_LEVELS - 0.5)
            spots += [point_at(road, cum, lo + k * step)[0] for k in range(EPISODE_LEVELS)]
        elif e == EPISODES - 1:
            step = (hi - lo) / (EPISODE_LEVELS - 0.5)
            spots += [point_at(road, cum, lo + (k + 0.5) * step)[0] for k in range(EPISODE_LEVELS)]
        else:
            step = (hi - lo) / EPISODE_LEVELS
            spots += [point_at(road, cum, lo + (k + 0.5) * step)[0] for k in range(EPISODE_LEVELS)]
    return spots


def in_triangle(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])

    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


TREE_GREEN = [("#2f8a2e", "#4cb43c", "#8ee060"), ("#2a7a3a", "#3fa852", "#86d87a"), ("#4a8a1e", "#74b82e", "#b4e05a")]
TREE_JUNGLE = [("#14502a", "#237a3a", "#4aa85a"), ("#1a5a1a", "#2f8a2a", "#6ac04a"), ("#0f4a3a", "#1f7a5a", "#4ab890")]
TREE_AUTUMN = [("#c0401e", "#e8642a", "#ffa060"), ("#c07a10", "#e8a81e", "#ffd460"), ("#9a2a1a", "#c8402a", "#f07a50")]


def draw_round_tree(svg, x, y, k, rnd, palettes=TREE_GREEN, fruit=True):
    svg.el("ellipse", cx=f(x + 6 * k), cy=f(y + 2 * k), rx=f(24 * k), ry=f(8 * k), fill="#1d5a1a",
           fill_opacity="0.3")
    svg.el("rect", x=f(x - 4 * k), y=f(y - 18 * k), width=f(8 * k), height=f(20 * k), rx=f(3 * k), fill="#8a5428")
    dark, mid, light = rnd.choice(palettes)
    svg.el("circle", cx=f(x), cy=f(y - 34 * k), r=f(22 * k), fill=dark)
    svg.el("circle", cx=f(x - 3 * k), cy=f(y - 37 * k), r=f(18 * k), fill=mid)
    svg.el("circle", cx=f(x - 8 * k), cy=f(y - 43 * k), r=f(8 * k), fill=light, fill_opacity="0.8")
    if fruit and rnd.random() < 0.35:
        for dx, dy in [(7, -30), (-6, -26), (10, -42)]:
            svg.el("circle", cx=f(x + dx * k), cy=f(y + dy * k), r=f(2.6 * k), fill="#ff4a4a")


def draw_pine(svg, x, y, k, snowy=False, colours=("#1f6e3a", "#3f9a4a")):
    svg.el("ellipse", cx=f(x + 6 * k), cy=f(y + 2 * k), rx=f(18 * k), ry=f(6 * k), fill="#16401a",
           fill_opacity="0.3")
    svg.el("rect", x=f(x - 3.5 * k), y=f(y - 12 * k), width=f(7 * k), height=f(14 * k), fill="#74421e")
    tiers = [(0, 22, 26), (-16, 18, 24), (-30, 13, 22)]
    for i, (dy, hw, h) in enumerate(tiers):
        base = y - 10 * k + dy * k
        col = colours[0] if not snowy else "#2a6a4e"
        svg.el("polygon", points=pts_str([(x - hw * k, base), (x, base - h * k), (x + hw * k, base)]), fill=col)
        svg.el("polygon", points=pts_str([(x, base - h * k), (x + hw * k, base), (x + hw * 0.2 * k, base)]),
               fill="#000000", fill_opacity="0.15")
        if snowy:
            svg.el("polygon", points=pts_str([(x - hw * 0.45 * k, base - h * 0.55 * k), (x, base - h * k),
                                              (x + hw * 0.45 * k, base - h * 0.55 * k),
                                              (x + hw * 0.15 * k, base - h * 0.45 * k),
                                              (x - hw * 0.2 * k, base - h * 0.5 * k)]), fill="#ffffff")
        else:
            svg.el("polygon", points=pts_str([(x - hw * k, base), (x, base - h * k), (x - hw * 0.2 * k, base)]),
                   fill=colours[1], fill_opacity="0.6")


def draw_flowers(svg, x, y, rnd):
    col = rnd.choice(["#ff5a7a", "#ffd83a", "#ffffff", "#b46cff", "#ff8a2a"])
    for _ in range(4):
        dx, dy = rnd.uniform(-10, 10), rnd.uniform(-6, 6)
        svg.el("circle", cx=f(x + dx), cy=f(y + dy), r="3.2", fill=col)
        svg.el("circle", cx=f(x + dx), cy=f(y + dy), r="1.2", fill="#fff3a0")


def draw_bush(svg, x, y, k, colours=("#3a9a30", "#4cb43c", "#8ee060")):
    svg.el("ellipse", cx=f(x + 3), cy=f(y + 3), rx=f(20 * k), ry=f(7 * k), fill="#1d5a1a", fill_opacity="0.25")
    for dx, dy, r, c in [(-10, -6, 10, colours[0]), (8, -7, 11, colours[0]), (0, -12, 12, colours[1]),
                         (-4, -16, 5, colours[2])]:
        svg.el("circle", cx=f(x + dx * k), cy=f(y + dy * k), r=f(r * k), fill=c)


def draw_rock(svg, x, y, k, snowy=False, colours=("#9aa3b0", "#6e7684")):
    pts = [(x - 16 * k, y), (x - 12 * k, y - 12 * k), (x - 2 * k, y - 18 * k), (x + 12 * k, y - 13 * k),
           (x + 17 * k, y)]
    svg.el("ellipse", cx=f(x + 4), cy=f(y + 1), rx=f(19 * k), ry=f(5 * k), fill="#000000", fill_opacity="0.2")
    svg.el("polygon", points=pts_str(pts), fill=colours[0])
    svg.el("polygon", points=pts_str([(x - 2 * k, y - 18 * k), (x + 12 * k, y - 13 * k), (x + 17 * k, y),
                                      (x + 3 * k, y)]), fill=colours[1])
    if snowy:
        svg.el("polygon", points=pts_str([(x - 12 * k, y - 12 * k), (x - 2 * k, y - 18 * k), (x + 12 * k, y - 13 * k),
                                          (x + 4 * k, y - 10 * k), (x - 5 * k, y - 12 * k)]), fill="#ffffff")


def draw_mountain(svg, x, y, w, h, ground):
    peak = (x, y - h)
    left = (x - w / 2, y)
    right = (x + w / 2, y)
    svg.el("polygon", points=pts_str([left, peak, right]), fill="#8d9ec4")
    svg.el("polygon", points=pts_str([peak, right, (x + w * 0.05, y)]), fill="#6a7aa8")
    cap = [(x - w * 0.18, y - h * 0.64), peak, (x + w * 0.18, y - h * 0.64), (x + w * 0.09, y - h * 0.58),
           (x + w * 0.02, y - h * 0.66), (x - w * 0.07, y - h * 0.57)]
    svg.el("polygon", points=pts_str(cap), fill="#ffffff")
    svg.el("polygon", points=pts_str([peak, (x + w * 0.18, y - h * 0.64), (x + w * 0.09, y - h * 0.58),
                                      (x + w * 0.02, y - h * 0.66)]), fill="#d8e4f6")
    # soft mounds hide the straight foot of the mountain
    for dx, rx, ry in [(-0.3, 0.26, 0.1), (0.05, 0.3, 0.12), (0.36, 0.22, 0.09)]:
        svg.el("ellipse", cx=f(x + w * dx), cy=f(y + h * 0.02), rx=f(w * rx), ry=f(h * ry), fill=ground)


def draw_house(svg, x, y, roof):
    svg.el("ellipse", cx=f(x + 6), cy=f(y + 2), rx="34", ry="8", fill="#000000", fill_opacity="0.2")
    svg.el("rect", x=f(x - 24), y=f(y - 30), width="48", height="30", fill="#fff2d8", stroke="#8a5a2a",
           stroke_width="2")
    svg.el("polygon", points=pts_str([(x - 30, y - 28), (x, y - 54), (x + 30, y - 28)]), fill=roof,
           stroke="#6a1a10", stroke_width="2", stroke_linejoin="round")
    svg.el("rect", x=f(x - 6), y=f(y - 18), width="12", height="18", rx="2", fill="#a0642e")
    svg.el("rect", x=f(x - 19), y=f(y - 24), width="9", height="9", fill="#7ac8ff", stroke="#8a5a2a",
           stroke_width="1.5")
    svg.el("rect", x=f(x + 10), y=f(y - 24), width="9", height="9", fill="#7ac8ff", stroke="#8a5a2a",
           stroke_width="1.5")


def draw_castle(svg, x, y):
    svg.el("ellipse", cx=f(x + 8), cy=f(y + 4), rx="90", ry="14", fill="#2a3a6a", fill_opacity="0.25")
    wall = svg.lin(0, y - 80, 0, y, [(0, "#f4f8ff"), (1, "#b8c8e8")])
    svg.el("rect", x=f(x - 60), y=f(y - 70), width="120", height="70", fill=wall, stroke="#5a6aa0",
           stroke_width="2.5")
    for i in range(6):
        svg.el("rect", x=f(x - 60 + i * 21), y=f(y - 80), width="12", height="12", fill=wall, stroke="#5a6aa0",
               stroke_width="2")
    for tx in (-70, 70):
        svg.el("rect", x=f(x + tx - 18), y=f(y - 110), width="36", height="110", fill=wall, stroke="#5a6aa0",
               stroke_width="2.5")
        svg.el("polygon", points=pts_str([(x + tx - 24, y - 108), (x + tx, y - 160), (x + tx + 24, y - 108)]),
               fill="#ff5a7e", stroke="#8a1a3a", stroke_width="2.5", stroke_linejoin="round")
        svg.el("path", d="M%s,%s V%s" % (f(x + tx), f(y - 160), f(y - 182)), stroke="#5a6aa0", stroke_width="2.5")
        svg.el("polygon", points=pts_str([(x + tx, y - 182), (x + tx + 18, y - 176), (x + tx, y - 170)]),
               fill="#ffd83a")
        svg.el("rect", x=f(x + tx - 6), y=f(y - 86), width="12", height="18", rx="6", fill="#4a5a9a")
    svg.el("rect", x=f(x - 16), y=f(y - 40), width="32", height="40", rx="16", fill="#6a4a2a", stroke="#3a2a1a",
           stroke_width="2")
    svg.el("polygon", points=pts_str([(x - 20, y - 120), (x, y - 150), (x + 20, y - 120)]), fill="#ff5a7e",
           stroke="#8a1a3a", stroke_width="2.5", stroke_linejoin="round")
    svg.el("rect", x=f(x - 16), y=f(y - 121), width="32", height="42", fill=wall, stroke="#5a6aa0",
           stroke_width="2")


def draw_shadow_blob(svg, x, y, rx, ry, opacity=0.22):
    svg.el("ellipse", cx=f(x + 4), cy=f(y + 2), rx=f(rx), ry=f(ry), fill="#000000", fill_opacity=f(opacity))


def draw_mushroom(svg, x, y, k):
    draw_shadow_blob(svg, x, y, 14 * k, 4 * k)
    svg.el("rect", x=f(x - 4 * k), y=f(y - 14 * k), width=f(8 * k), height=f(14 * k), rx=f(3 * k), fill="#fff2dc")
    svg.el("path", d="M%s,%s a%s,%s 0 0 1 %s,0 Z" % (f(x - 14 * k), f(y - 12 * k), f(14 * k), f(12 * k), f(28 * k)),
           fill="#e8302a")
    for dx, dy, r in [(-6, -18, 2.6), (4, -21, 3), (9, -14, 2)]:
        svg.el("circle", cx=f(x + dx * k), cy=f(y + dy * k), r=f(r * k), fill="#ffffff")


def draw_cactus(svg, x, y, k):
    draw_shadow_blob(svg, x, y, 16 * k, 5 * k)
    body, light = "#3a9a4a", "#6cc874"
    svg.el("rect", x=f(x - 7 * k), y=f(y - 52 * k), width=f(14 * k), height=f(52 * k), rx=f(7 * k), fill=body)
    svg.el("rect", x=f(x - 19 * k), y=f(y - 38 * k), width=f(9 * k), height=f(18 * k), rx=f(4.5 * k), fill=body)
    svg.el("rect", x=f(x - 19 * k), y=f(y - 24 * k), width=f(16 * k), height=f(8 * k), rx=f(4 * k), fill=body)
    svg.el("rect", x=f(x + 10 * k), y=f(y - 44 * k), width=f(9 * k), height=f(20 * k), rx=f(4.5 * k), fill=body)
    svg.el("rect", x=f(x + 3 * k), y=f(y - 30 * k), width=f(16 * k), height=f(8 * k), rx=f(4 * k), fill=body)
    svg.el("rect", x=f(x - 3 * k), y=f(y - 48 * k), width=f(3 * k), height=f(44 * k), rx=f(1.5 * k), fill=light,
           fill_opacity="0.7")
    svg.el("circle", cx=f(x), cy=f(y - 53 * k), r=f(3.5 * k), fill="#ff6a9a")


def draw_palm(svg, x, y, k):
    draw_shadow_blob(svg, x, y, 22 * k, 6 * k)
    svg.el("path", d="M%s,%s Q%s,%s %s,%s" % (f(x), f(y), f(x - 4 * k), f(y - 30 * k), f(x + 6 * k), f(y - 60 * k)),
           fill="none", stroke="#9a6a34", stroke_width=f(7 * k), stroke_linecap="round")
    top = (x + 6 * k, y - 60 * k)
    for ang in (-160, -120, -60, -20, 20, 160):
        a = math.radians(ang)
        tip = (top[0] + 34 * k * math.cos(a), top[1] + 34 * k * math.sin(a) + 10 * k)
        mid = (top[0] + 18 * k * math.cos(a), top[1] + 18 * k * math.sin(a) - 8 * k)
        svg.el("path", d="M%s,%s Q%s,%s %s,%s" % (f(top[0]), f(top[1]), f(mid[0]), f(mid[1]), f(tip[0]), f(tip[1])),
               fill="none", stroke="#2f9a3a", stroke_width=f(7 * k), stroke_linecap="round")
    svg.el("circle", cx=f(top[0]), cy=f(top[1] + 3 * k), r=f(4 * k), fill="#7a4a1a")


def draw_skull(svg, x, y, k):
    draw_rock(svg, x, y, k * 0.8, colours=("#d8b074", "#b88a50"))
    svg.el("circle", cx=f(x + 20 * k), cy=f(y - 6 * k), r=f(6 * k), fill="#fff6e6")
    svg.el("rect", x=f(x + 16 * k), y=f(y - 3 * k), width=f(8 * k), height=f(4 * k), fill="#fff6e6")


def draw_pumpkin(svg, x, y, k):
    draw_shadow_blob(svg, x, y, 15 * k, 4 * k)
    for dx, rx, c in [(-7, 8, "#e06a14"), (7, 8, "#e06a14"), (0, 9, "#ff8a24")]:
        svg.el("ellipse", cx=f(x + dx * k), cy=f(y - 9 * k), rx=f(rx * k), ry=f(9 * k), fill=c)
    svg.el("rect", x=f(x - 1.5 * k), y=f(y - 22 * k), width=f(3 * k), height=f(6 * k), fill="#4a7a1a")


def draw_scatter(svg, x, y, rnd, colours, shape):
    col = rnd.choice(colours)
    for _ in range(5):
        dx, dy = rnd.uniform(-12, 12), rnd.uniform(-7, 7)
        if shape == "leaf":
            svg.el("ellipse", cx=f(x + dx), cy=f(y + dy), rx="4", ry="2.2", fill=rnd.choice(colours),
                   transform="rotate(%s %s %s)" % (f(rnd.uniform(0, 180)), f(x + dx), f(y + dy)))
        elif shape == "sprinkle":
            svg.el("rect", x=f(x + dx - 3), y=f(y + dy - 1.2), width="6", height="2.4", rx="1.2",
                   fill=rnd.choice(colours),
                   transform="rotate(%s %s %s)" % (f(rnd.uniform(0, 180)), f(x + dx), f(y + dy)))
        else:
            svg.el("circle", cx=f(x + dx), cy=f(y + dy), r=f(rnd.uniform(1.5, 3.5)), fill=col,
                   fill_opacity=f(rnd.uniform(0.4, 0.9)))


def draw_lollipop(svg, x, y, k, rnd):
    draw_shadow_blob(svg, x, y, 14 * k, 4 * k)
    svg.el("rect", x=f(x - 2.5 * k), y=f(y - 40 * k), width=f(5 * k), height=f(40 * k), rx=f(2 * k), fill="#fff8f0")
    a, b = rnd.choice([("#ff4a8a", "#ffffff"), ("#7a5cff", "#ffe0ff"), ("#2ac8a8", "#fff4a0"), ("#ff8a24", "#fff0c0")])
    cy = y - 52 * k
    for i, r in enumerate([20, 15, 10, 5]):
        svg.el("circle", cx=f(x), cy=f(cy), r=f(r * k), fill=a if i % 2 == 0 else b)
    svg.el("ellipse", cx=f(x - 7 * k), cy=f(cy - 8 * k), rx=f(6 * k), ry=f(3 * k), fill="#ffffff", fill_opacity="0.6")


def draw_cane(svg, x, y, k):
    draw_shadow_blob(svg, x, y, 10 * k, 3 * k)
    d = "M%s,%s V%s A%s,%s 0 0 0 %s,%s V%s" % (f(x), f(y), f(y - 40 * k), f(9 * k), f(9 * k), f(x - 18 * k),
                                              f(y - 40 * k), f(y - 32 * k))
    svg.el("path", d=d, fill="none", stroke="#ffffff", stroke_width=f(8 * k), stroke_linecap="round")
    svg.el("path", d=d, fill="none", stroke="#e8283a", stroke_width=f(8 * k), stroke_dasharray="%s %s" % (
        f(6 * k), f(6 * k)))


def draw_crystal(svg, x, y, k, rnd):
    draw_shadow_blob(svg, x, y, 18 * k, 5 * k, 0.3)
    base, light = rnd.choice([("#8a5cf0", "#d4c0ff"), ("#3ab8e8", "#c0f0ff"), ("#e05cc8", "#ffc8f0")])
    for dx, h, w in [(-9, 30, 8), (8, 24, 7), (0, 44, 10)]:
        tip = (x + dx * k, y - h * k)
        pts = [(x + (dx - w) * k, y - 4 * k), (x + (dx - w) * k, y - (h - 10) * k), tip,
               (x + (dx + w) * k, y - (h - 10) * k), (x + (dx + w) * k, y - 4 * k)]
        svg.el("polygon", points=pts_str(pts), fill=base, stroke="#2a1a5a", stroke_width="1.2")
        svg.el("polygon", points=pts_str([(x + (dx - w) * k, y - (h - 10) * k), tip, (x + dx * k, y - 4 * k),
                                          (x + (dx - w) * k, y - 4 * k)]), fill=light, fill_opacity="0.55")


def draw_glow(svg, x, y, rnd):
    col = rnd.choice(["#fff6a0", "#a0f0ff", "#ffc0f0"])
    svg.el("circle", cx=f(x), cy=f(y), r="9", fill=col, fill_opacity="0.18")
    svg.el("circle", cx=f(x), cy=f(y), r="3", fill=col, fill_opacity="0.9")


def draw_prop(svg, kind, x, y, k, rnd):
    if kind == "round":
        draw_round_tree(svg, x, y, k, rnd)
    elif kind == "autumn":
        draw_round_tree(svg, x, y, k, rnd, TREE_AUTUMN, fruit=False)
    elif kind == "pine":
        draw_pine(svg, x, y, k)
    elif kind == "darkpine":
        draw_pine(svg, x, y, k, colours=("#1e3a5a", "#3a5a8a"))
    elif kind == "snowpine":
        draw_pine(svg, x, y, k, snowy=True)
    elif kind == "bush":
        draw_bush(svg, x, y, k * 0.9)
    elif kind == "sweetbush":
        draw_bush(svg, x, y, k * 0.9, rnd.choice([("#e860a8", "#ff8ac8", "#ffd0ea"), ("#3ac8a0", "#6ae8c0", "#c8fff0")]))
    elif kind == "rock":
        draw_rock(svg, x, y, k)
    elif kind == "desertrock":
        draw_rock(svg, x, y, k * 1.2, colours=("#d89a5c", "#b0703a"))
    elif kind == "snowrock":
        draw_rock(svg, x, y, k, snowy=True)
    elif kind == "flowers":
        draw_flowers(svg, x, y, rnd)
    elif kind == "leaves":
        draw_scatter(svg, x, y, rnd, ["#e8642a", "#ffb020", "#c0401e"], "leaf")
    elif kind == "sprinkles":
        draw_scatter(svg, x, y, rnd, ["#ff4a8a", "#ffd83a", "#3ab8e8", "#7a5cff", "#ffffff"], "sprinkle")
    elif kind == "glow":
        draw_glow(svg, x, y, rnd)
    elif kind == "house":
        draw_house(svg, x, y, rnd.choice(["#ff5a4a", "#4a8ae8", "#ff8a2a"]))
    elif kind == "mushroom":
        draw_mushroom(svg, x, y, k)
    elif kind == "cactus":
        draw_cactus(svg, x, y, k)
    elif kind == "palm":
        draw_palm(svg, x, y, k)
    elif kind == "skull":
        draw_skull(svg, x, y, k)
    elif kind == "pumpkin":
        draw_pumpkin(svg, x, y, k)
    elif kind == "lollipop":
        draw_lollipop(svg, x, y, k, rnd)
    elif kind == "cane":
        draw_cane(svg, x, y, k)
    elif kind == "crystal":
        draw_crystal(svg, x, y, k, rnd)
    elif kind == "castle":
        draw_castle(svg, x, y)
    elif kind == "shell":
        draw_shell(svg, x, y, k, rnd)
    elif kind == "starfish":
        draw_starfish(svg, x, y, k, rnd)
    elif kind == "beachrock":
        draw_rock(svg, x, y, k, colours=("#c8b8a0", "#a08a70"))
    elif kind == "jungletree":
        draw_round_tree(svg, x, y, k * 1.15, rnd, TREE_JUNGLE)
    elif kind == "fern":
        draw_fern(svg, x, y, k, rnd)
    elif kind == "vine":
        draw_vine(svg, x, y, k, rnd)
    elif kind == "cloud":
        draw_cloud(svg, x, y, k)
    elif kind == "rainbow":
        draw_rainbow(svg, x, y, k)
    elif kind == "goldstar":
        draw_goldstar(svg, x, y, k, rnd)


TALL_PROPS = {"round", "autumn", "pine", "darkpine", "snowpine", "house", "cactus", "palm", "lollipop", "cane",
              "crystal", "jungletree"}
# Props whose pictures reach about this high above their foot, in map pixels.
PROP_HEIGHT = 70


def draw_pond(svg, at, water=("#e8d8a0", "#3a8ee0", "#5fb2f2"), lily=True):
    svg.el("ellipse", cx=f(at[0]), cy=f(at[1]), rx="110", ry="58", fill=water[0])
    svg.el("ellipse", cx=f(at[0]), cy=f(at[1]), rx="98", ry="48", fill=water[1])
    svg.el("ellipse", cx=f(at[0] - 6), cy=f(at[1] - 6), rx="80", ry="36", fill=water[2])
    svg.el("ellipse", cx=f(at[0] - 30), cy=f(at[1] - 18), rx="30", ry="8", fill="#ffffff", fill_opacity="0.5")
    if lily:
        for x, y in [(at[0] + 40, at[1] + 10), (at[0] - 40, at[1] + 15)]:
            svg.el("ellipse", cx=f(x), cy=f(y), rx="12", ry="6", fill="#4cb43c")
            svg.el("circle", cx=f(x + 3), cy=f(y - 2), r="2.5", fill="#ff8ac0")


def draw_lagoon(svg, at, rnd):
    svg.el("ellipse", cx=f(at[0]), cy=f(at[1]), rx="118", ry="64", fill="#fff0c0")
    svg.el("ellipse", cx=f(at[0]), cy=f(at[1]), rx="106", ry="54", fill="#2ab8c8")
    svg.el("ellipse", cx=f(at[0] - 6), cy=f(at[1] - 5), rx="88", ry="42", fill="#6ae0e0")
    # the island in its middle, with a palm of its own
    ix, iy = at[0] + rnd.uniform(-20, 20), at[1] + rnd.uniform(-6, 6)
    svg.el("ellipse", cx=f(ix), cy=f(iy + 4), rx="34", ry="14", fill="#e8c878")
    svg.el("ellipse", cx=f(ix - 2), cy=f(iy + 1), rx="28", ry="10", fill="#f8e2a0")
    draw_palm(svg, ix, iy + 4, 0.7)
    for dx in (-70, 55):
        svg.el("path", d="M%s,%s q8,-5 16,0 q8,5 16,0" % (f(at[0] + dx), f(at[1] + 24)), fill="none",
               stroke="#ffffff", stroke_width="3", stroke_opacity="0.7", stroke_linecap="round")


def draw_shell(svg, x, y, k, rnd):
    draw_shadow_blob(svg, x, y, 11 * k, 3 * k)
    col, rib = rnd.choice([("#ffc8b0", "#e0906a"), ("#fff0e0", "#d8b08a"), ("#ffd0e0", "#e08aa8")])
    svg.el("path", d="M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(x - 3 * k), f(y), f(x - 12 * k), f(y - 9 * k),
                                                            f(12 * k), f(11 * k), f(x + 12 * k), f(y - 9 * k)),
           fill=col, stroke=rib, stroke_width="1.2", stroke_linejoin="round")
    for dx in (-6, 0, 6):
        svg.el("path", d="M%s,%s L%s,%s" % (f(x), f(y - 1 * k), f(x + dx * k), f(y - 17 * k)), stroke=rib,
               stroke_width="1.2")


def draw_starfish(svg, x, y, k, rnd):
    col = rnd.choice(["#ff7a4a", "#ffb03a", "#ff5a7a"])
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i + rnd.uniform(-4, 4))
        r = (10 if i % 2 == 0 else 4) * k
        pts.append((x + r * math.cos(a), y - 6 * k + r * math.sin(a) * 0.7))
    svg.el("polygon", points=pts_str(pts), fill=col, stroke="#a0401a", stroke_width="1", stroke_linejoin="round")


def draw_fern(svg, x, y, k, rnd):
    draw_shadow_blob(svg, x, y, 16 * k, 4 * k)
    dark, light = rnd.choice([("#1f6a30", "#4aa048"), ("#2a7a2a", "#6ab83a"), ("#1a5a3a", "#3a9a5a")])
    for ang in (-150, -125, -100, -80, -55, -30):
        a = math.radians(ang)
        tip = (x + 24 * k * math.cos(a), y + 18 * k * math.sin(a))
        mid = (x + 14 * k * math.cos(a), y + 16 * k * math.sin(a) - 6 * k)
        svg.el("path", d="M%s,%s Q%s,%s %s,%s" % (f(x), f(y), f(mid[0]), f(mid[1]), f(tip[0]), f(tip[1])),
               fill="none", stroke=dark if ang in (-150, -30) else light, stroke_width=f(5 * k),
               stroke_linecap="round")


def draw_vine(svg, x, y, k, rnd):
    col = rnd.choice(["#2f8a3a", "#4aa040"])
    svg.el("path", d="M%s,%s q6,-8 12,0 q6,8 12,0" % (f(x - 12 * k), f(y)), fill="none", stroke=col,
           stroke_width=f(2.5 * k), stroke_linecap="round")
    for dx in (-8, 4):
        svg.el("ellipse", cx=f(x + dx * k), cy=f(y - 4 * k), rx=f(4 * k), ry=f(2.2 * k), fill=col)
    if rnd.random() < 0.5:
        svg.el("circle", cx=f(x + 10 * k), cy=f(y - 3 * k), r=f(2.6 * k), fill=rnd.choice(["#ff5a9a", "#ffd83a"]))


def draw_cloud(svg, x, y, k):
    svg.el("ellipse", cx=f(x + 4), cy=f(y + 3), rx=f(30 * k), ry=f(7 * k), fill="#6a8ab8", fill_opacity="0.18")
    for dx, dy, r in [(-16, -8, 11), (14, -8, 12), (0, -15, 15), (-4, -6, 12)]:
        svg.el("circle", cx=f(x + dx * k), cy=f(y + dy * k), r=f(r * k), fill="#ffffff")
    svg.el("ellipse", cx=f(x), cy=f(y - 3 * k), rx=f(28 * k), ry=f(5 * k), fill="#dce8f8")


def draw_rainbow(svg, x, y, k):
    for i, col in enumerate(["#ff5a5a", "#ffa03a", "#ffe03a", "#5ad05a", "#4a9aff", "#9a6aff"]):
        r = (46 - 5 * i) * k
        svg.el("path", d="M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x - r), f(y), f(r), f(r), f(x + r), f(y)), fill="none",
               stroke=col, stroke_width=f(5 * k))
    for dx in (-40, 40):
        draw_cloud(svg, x + dx * k, y + 4, 0.55 * k)


def draw_goldstar(svg, x, y, k, rnd):
    r = rnd.uniform(4, 7) * k
    pts = [(x + (r if i % 2 == 0 else r * 0.42) * math.cos(math.radians(-90 + 36 * i)),
            y + (r if i % 2 == 0 else r * 0.42) * math.sin(math.radians(-90 + 36 * i))) for i in range(10)]
    svg.el("circle", cx=f(x), cy=f(y), r=f(r * 1.8), fill="#fff6a0", fill_opacity="0.3")
    svg.el("polygon", points=pts_str(pts), fill="#ffd83a", stroke="#e0a020", stroke_width="1")


def draw_river(svg, river, cross, cross_dir):
    rpath = smooth_path(river)
    svg.el("path", d=rpath, fill="none", stroke="#e8d8a0", stroke_width="128", stroke_linecap="round")
    svg.el("path", d=rpath, fill="none", stroke="#3a8ee0", stroke_width="100")
    svg.el("path", d=rpath, fill="none", stroke="#5fb2f2", stroke_width="72")
    svg.el("path", d=smooth_path([(x, y - 14) for x, y in river]), fill="none", stroke="#a6dcff",
           stroke_width="14", stroke_opacity="0.6")
    for i in range(2, len(river) - 2, 3):
        x, y = river[i]
        svg.el("path", d="M%s,%s q10,-6 20,0 q10,6 20,0" % (f(x - 20), f(y + 14)), fill="none", stroke="#ffffff",
               stroke_width="3", stroke_opacity="0.7", stroke_linecap="round")


def draw_bridge(svg, cross, ang):
    svg.open(transform="translate(%s %s) rotate(%s)" % (f(cross[0]), f(cross[1]), f(ang)))
    svg.el("rect", x="-68", y="-38", width="136", height="82", rx="8", fill="#000000", fill_opacity="0.2")
    svg.el("rect", x="-66", y="-36", width="132", height="72", rx="6", fill="#8a5428")
    for k in range(-59, 60, 13):
        svg.el("rect", x=f(k - 5.5), y="-34", width="11", height="68", rx="2", fill="#c88a4a", stroke="#6a3a14",
               stroke_width="1")
    for sy in (-38, 30):
        svg.el("rect", x="-70", y=f(sy), width="140", height="8", rx="4", fill="#a0642e", stroke="#5a300c",
               stroke_width="1.5")
        for k in (-64, -21, 21, 64):
            svg.el("rect", x=f(k - 4), y=f(sy - 6), width="8", height="20", rx="3", fill="#7a4418", stroke="#4a2408",
                   stroke_width="1")
    svg.close()


def draw_road(svg, road):
    rp = smooth_path(road)
    svg.el("path", d=rp, fill="none", stroke="#000000", stroke_opacity="0.12", stroke_width="74",
           stroke_linecap="round", stroke_linejoin="round", transform="translate(4,6)")
    svg.el("path", d=rp, fill="none", stroke="#c89a58", stroke_width="70", stroke_linecap="round",
           stroke_linejoin="round")
    svg.el("path", d=rp, fill="none", stroke="#f6e2b2", stroke_width="58", stroke_linecap="round",
           stroke_linejoin="round")
    svg.el("path", d=rp, fill="none", stroke="#fff4d6", stroke_width="22", stroke_linecap="round",
           stroke_linejoin="round", stroke_opacity="0.6")
    svg.el("path", d=rp, fill="none", stroke="#d9b57a", stroke_width="5", stroke_linecap="round",
           stroke_dasharray="14 22", stroke_opacity="0.8")


def make_map_section(e, road, cum, spots):
    """Episode e's picture (0 = the bottom one), drawn in whole-map coordinates and shifted into
    its own frame. Everything that crosses an edge is drawn by both neighbours the same way, so
    the pictures join without a seam."""
    theme = THEMES[e]
    top, bottom = MAP_H - (e + 1) * SECTION_H, MAP_H - e * SECTION_H
    svg = Svg(MAP_W, SECTION_H)
    rnd = random.Random(2024 + 17 * e)
    svg.open(transform="translate(0 %s)" % f(-top))
    near = [p for p in road if top - 260 < p[1] < bottom + 260]
    my_spots = [p for p in spots if top - 80 < p[1] < bottom + 80]

    # ground: the episode's colours, meeting each neighbour's halfway at the shared edge, so
    # that one landscape fades into the next over a good third of a screen on either side
    g0, g1 = theme["ground"]
    below = mix(THEMES[e - 1]["ground"][1], g0, 0.5) if e > 0 else g0
    above = mix(g1, THEMES[e + 1]["ground"][0], 0.5) if e + 1 < EPISODES else g1
    ground = svg.lin(0, bottom, 0, top, [(0, below), (0.22, g0), (0.7, g1), (1, above)])
    svg.el("rect", x="0", y=f(top), width=str(MAP_W), height=str(SECTION_H), fill=ground)
    for _ in range(16):
        x = rnd.uniform(0, MAP_W)
        y = rnd.uniform(top + 0.25 * SECTION_H, bottom)
        svg.el("ellipse", cx=f(x), cy=f(y), rx=f(rnd.uniform(80, 180)), ry=f(rnd.uniform(30, 70)),
               fill=theme["patch"], fill_opacity="0.35")

    # the landmark, kept off the road
    blocked = []  # (x, y, rx, ry): ellipses props keep out of
    river = []
    mountains = []
    feature = theme["feature"]
    lo, hi = top + 260, bottom - 200
    if feature in ("pond", "oasis"):
        water = theme.get("water", ("#e8d8a0", "#3a8ee0", "#5fb2f2") if theme["name"] != "candy" else
                          ("#fff0f6", "#c05ae0", "#e08af0"))
        cands = [(x, y) for y in range(int(lo), int(hi), 60) for x in (190, 840, 200, 830)]
        pond = max(cands, key=lambda p: min(dist_to(near, p), 260) + rnd.random())
        draw_pond(svg, pond, water, lily=feature == "pond" and theme["name"] != "candy")
        blocked.append((pond[0], pond[1], 130, 75))
        if feature == "oasis":
            for dx, dy in [(-105, -20), (100, -30), (-60, 55), (80, 50)]:
                blocked.append((pond[0] + dx, pond[1] + dy, 1, 1))
                draw_palm(svg, pond[0] + dx, pond[1] + dy, 1.0)
    elif feature == "lagoon":
        # a string of small islands in turquoise water on both sides of the road
        for y in range(int(lo), int(hi), 300):
            for x in (150, 874):
                at = (x + rnd.uniform(-30, 30), y + rnd.uniform(-40, 40))
                if dist_to(near, at) > 200 and dist_to(my_spots, at) > 190:
                    draw_lagoon(svg, at, rnd)
                    blocked.append((at[0], at[1], 120, 70))
    elif feature == "river":
        # cross the road where it runs steepest between two level spots, near the middle
        best = None
        for a, b in zip(my_spots, my_spots[1:]):
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            if not (top + 450 < mid[1] < bottom - 450):
                continue
            steep = abs(unit(sub(b, a))[1])
            if best is None or steep > best[0]:
                best = (steep, mid, math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])))
        if best:
            _, cross, ang = best
            river = river_centerline(cross)
            draw_river(svg, river, cross, ang)
    elif feature == "mountains":
        for row in range(4):
            y, w, h = top + 330 + row * 330, 280 - row * 20, 240 - row * 25
            for x in (110, 330, 550, 770, 950):
                xx = x + rnd.uniform(-40, 40) + (60 if row % 2 else 0)
                ok = all(not (y - h - 20 < py < y + 40) or
                         abs(px - xx) >= w / 2 * max(0.0, min(1.0, (py - (y - h)) / h)) + 70 for px, py in near)
                ok = ok and all(length(sub(s, (xx, y - h / 2))) > w / 2 + 60 for s in my_spots)
                if ok:
                    mountains.append((y, xx, w, h))
        for y, x, w, h in sorted(mountains):
            draw_mountain(svg, x, y, w, h, "#e2ecf8")
    triangles = [((x - w / 2, y), (x, y - h), (x + w / 2, y)) for y, x, w, h in mountains]

    # the road and a bridge where it crosses the river
    draw_road(svg, near[::10] + [near[-1]])
    if river:
        draw_bridge(svg, cross, ang + 90 if abs(ang) < 90 else ang - 90)

    props = []
    if feature == "castle":
        castle = (road[-1][0], road[-1][1] + 30)
        props.append((castle[1], "castle", castle[0], 1.0))
        blocked.append((castle[0], castle[1] - 90, 130, 140))
    taken = []

    def free(x, y, r_road, r_other, tall):
        probes = [(x, y), (x, y - tall)] if tall else [(x, y)]
        for p in probes:
            if dist_to(near, p) < r_road or (my_spots and dist_to(my_spots, p) < r_road + 25):
                return False
        if river and dist_to(river, (x, y)) < 95:
            return False
        for bx, by, rx, ry in blocked:
            if (x - bx) ** 2 / (rx + 20.0) ** 2 + (y - by) ** 2 / (ry + 20.0) ** 2 < 1:
                return False
        for a, b, c in triangles:
            if in_triangle((x, y), a, b, c) or in_triangle((x, y + 12), a, b, c):
                return False
        for tx, ty in taken:
            if (tx - x) ** 2 + (ty - y) ** 2 < r_other ** 2:
                return False
        return True

    for kind, count in theme["props"]:
        tall = 40 if kind in TALL_PROPS else 0
        big = kind in ("house",)
        r_road, r_other = (110, 120) if big else (62, 46) if tall else (50, 26)
        placed = tries = 0
        while placed < count and tries < count * 40:
            tries += 1
            x = rnd.uniform(30, MAP_W - 30)
            # whole props only: a tall one keeps clear of the top edge, every one of the bottom edge
            y = rnd.uniform(top + (PROP_HEIGHT if tall else 20), bottom - 12)
            if free(x, y, r_road, r_other, tall):
                taken.append((x, y))
                props.append((y, kind, x, rnd.uniform(0.8, 1.25)))
                placed += 1

    # level spots along the road: a soft ring under each button
    for p in my_spots:
        svg.el("ellipse", cx=f(p[0]), cy=f(p[1] + 8), rx="52", ry="30", fill="#000000", fill_opacity="0.12")
        svg.el("ellipse", cx=f(p[0]), cy=f(p[1] + 4), rx="50", ry="28", fill="#fff8e4", stroke="#d9b57a",
               stroke_width="4")

    for y, kind, x, k in sorted(props):
        draw_prop(svg, kind, x, y, k, random.Random(int(x * 1000 + y)))
    svg.close()
    return svg


def make_map():
    """One picture per episode, bottom first, and the level spots in map pixels from the
    bottom-left corner."""
    road = map_centerline()
    cum = cumulative(road)
    spots = level_spots(road, cum)
    sections = [make_map_section(e, road, cum, spots) for e in range(EPISODES)]
    points = [[round(p[0], 1), round(MAP_H - p[1], 1)] for p in spots]
    return sections, points


# ---------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------

ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line",
                "linearGradient", "radialGradient", "stop"}
FORBIDDEN_ATTRS = {"style", "filter", "mask", "clip-path", "href", "font-family", "font-size", "class"}


def check_svg(name, text):
    """Refuse anything the game's rasteriser cannot draw."""
    root = ET.fromstring(text)
    ids = set()
    refs = set()
    for el in root.iter():
        tag = el.tag.split("}")[-1]
        if tag not in ALLOWED_TAGS:
            raise SystemExit("%s: element <%s> is not drawable" % (name, tag))
        for k, v in el.attrib.items():
            k = k.split("}")[-1]
            if k in FORBIDDEN_ATTRS:
                raise SystemExit("%s: attribute %s is not allowed" % (name, k))
            if k == "id":
                ids.add(v)
            if "url(" in v:
                refs.add(v[v.index("url(#") + 5:v.index(")")])
    missing = refs - ids
    if missing:
        raise SystemExit("%s: undefined gradients %s" % (name, sorted(missing)))
    if "<!--" in text:
        raise SystemExit("%s: comments confuse the rasteriser's parser" % name)


def build():
    sprites = []  # (name, svg, pivot, slice)
    for c in COLOURS:
        sprites.append(("chip_" + c, make_chip(c), None, None))
    for c in COLOURS:
        sprites.append(("bomb_area_" + c, make_bomb_area(c), None, None))
    for c in COLOURS:
        sprites.append(("bomb_line_" + c, make_bomb_line(c), None, None))
    for c in COLOURS:
        sprites.append(("bomb_line_arm_" + c, make_bomb_line_arm(c), [0, 0.5], None))
    sprites.append(("bomb_colour", make_bomb_colour(), None, None))
    sprites.append(("tip_swap", make_tip_swap(), None, None))
    sprites.append(("tip_islands", make_tip_islands(), None, None))
    sprites.append(("tip_crate_jelly", make_tip_crate_jelly(), None, None))
    sprites.append(("sugar", make_sugar(), None, None))
    sprites.append(("stone", make_stone(), None, None))
    sprites.append(("block_0", make_block_0(), None, None))
    sprites.append(("block_1", make_block_1(), None, None))
    sprites.append(("block_2", make_block_2(), None, None))
    sprites.append(("cell", make_cell(False), None, None))
    sprites.append(("cell_alt", make_cell(True), None, None))
    sprites.append(("jelly_1", make_jelly(1), None, None))
    sprites.append(("jelly_2", make_jelly(2), None, None))
    sprites.append(("moss", make_moss(), None, None))
    sprites.append(("outline", make_outline(), None, None))
    sprites.append(("selection", make_selection(), None, None))
    sprites.append(("exit_arrow", make_exit_arrow(), None, None))
    sprites.append(("hand", make_hand(), [0.5, 1], None))
    sprites.append(("dim", make_dim(), None, None))
    sprites.append(("tick", make_tick(), None, None))
    sprites.append(("field_background", make_field_background(), None, [48, 48, 48, 48]))
    sprites.append(("particle_spark", make_particle_spark(), None, None))
    sprites.append(("particle_star", make_particle_star(), None, None))
    sprites.append(("particle_dot", make_particle_dot(), None, None))
    sprites.append(("particle_shard", make_particle_shard(), None, None))
    sprites.append(("particle_leaf", make_particle_leaf(), None, None))
    sprites.append(("mix_ring", make_mix_ring(), None, None))
    sprites.append(("wave_beam", make_wave_beam(), None, None))
    sprites.append(("bubble_back", make_bubble_back(), None, None))
    sprites.append(("star_glow", make_star_glow(), None, None))
    sprites.append(("star_empty", make_star_empty(), None, None))
    sprites.append(("star_full", make_star_full(), None, None))
    sprites.append(("level_button_unlocked", make_level_button(False), None, None))
    sprites.append(("level_button_locked", make_level_button(True), None, None))
    sprites.append(("level_button_bg", make_level_button_bg(), None, None))
    sprites.append(("level_marker", make_level_marker(), [0.5, 0.05], None))
    sprites.append(("panel", make_panel(), None, [48, 48, 48, 48]))
    sprites.append(("panel_header", make_panel_header(), None, [80, 0, 80, 0]))
    sprites.append(("button", make_button(BUTTON_GREEN), None, [40, 36, 40, 40]))
    sprites.append(("button_blue", make_button(BUTTON_BLUE), None, [40, 36, 40, 40]))
    sprites.append(("button_round", make_button_round(), None, None))
    for name, draw in ICONS.items():
        sprites.append((name, icon(draw), None, None))
    sprites.append(("slider_track", make_slider_track(), None, [12, 11, 12, 11]))
    sprites.append(("slider_fill", make_slider_fill(), None, [12, 11, 12, 11]))
    sprites.append(("slider_knob", make_slider_knob(), None, None))
    sprites.append(("scorebar_track", make_scorebar_track(), None, [14, 13, 14, 13]))
    sprites.append(("scorebar_fill", make_scorebar_fill(), None, [14, 13, 14, 13]))
    sprites.append(("scorebar_notch", make_scorebar_notch(), None, None))
    sprites.append(("moves_badge", make_moves_badge(), None, None))
    sprites.append(("background_menu", make_background_menu(), None, None))
    sprites.append(("background_game", make_background_game(), None, None))
    sprites.append(("logo_badge", make_logo_badge(), None, None))
    sections, points = make_map()
    for e, svg in enumerate(sections):
        sprites.append(("map_%d" % (e + 1), svg, None, None))
    return sprites, points


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    os.makedirs(out, exist_ok=True)
    sprites, points = build()
    manifest = {"pixels_per_unit": 100, "sprites": {}}
    written = set()
    for name, svg, pivot, slc in sprites:
        text = svg.text()
        check_svg(name, text)
        fname = name + ".svg"
        with open(os.path.join(out, fname), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
        written.add(fname)
        entry = {"file": fname, "width": svg.w, "height": svg.h, "pivot": pivot or [0.5, 0.5]}
        if slc:
            entry["slice"] = slc
        if name.startswith("map_"):
            entry["max_scale"] = MAP_MAX_SCALE
        manifest["sprites"][name] = entry
    # drop pictures from earlier runs that no longer exist
    for old in sorted(os.listdir(out)):
        if old.endswith(".svg") and old not in written:
            os.remove(os.path.join(out, old))
    with open(os.path.join(out, "art.json"), "w", encoding="utf-8", newline="\n") as fh:
        json.dump(manifest, fh, indent=1)
        fh.write("\n")
    with open(os.path.join(out, "map_path.json"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write('{"width": %d, "height": %d,\n "pictures": [%s],\n "points": [\n' % (
            MAP_W, MAP_H, ", ".join('{"sprite": "map_%d", "height": %d}' % (e + 1, SECTION_H) for e in range(EPISODES))))
        fh.write(",\n".join("  [%s, %s]" % (f(x), f(y)) for x, y in points))
        fh.write("\n]}\n")
    print("wrote %d sprites to %s" % (len(sprites), out))


if __name__ == "__main__":
    main()
