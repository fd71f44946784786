#!/usr/bin/env python3
"""Draws the project's own shape-library artwork: geometric shapes, stars and bursts, badges and
frames, banners, swooshes and waves, flourishes. Each drawing is a function of a few numbers, so a
family (stars of 3 to 12 points) comes from one function. Writes one SVG per drawing into
data/shapes/drawn/ (run from anywhere; the files are committed, the build only reads them).

Every drawing is filled paths on a 100 by 100 view box. Holes run against their outline, because
the shape library fills by the non-zero rule."""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "shapes", "drawn")


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def poly(pts):
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"


def rev(pts):
    return list(reversed(pts))


def circle_pts(cx, cy, r, n=96, a0=0.0):
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + r * math.sin(a0 + 2 * math.pi * i / n)) for i in range(n)]


def circle(cx, cy, r, clockwise=True):
    s = 1 if clockwise else 0
    return "M%s %s A%s %s 0 1 %d %s %s A%s %s 0 1 %d %s %s Z" % (
        f(cx - r), f(cy), f(r), f(r), s, f(cx + r), f(cy), f(r), f(r), s, f(cx - r), f(cy))


def star_pts(n, ro, ri, cx=50, cy=50, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon(n, r, cx=50, cy=50, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)), cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]


def scallop(n, r, bump, cx=50, cy=50):
    """A circle of n rounded bumps (quadratic arcs bulging out by bump)."""
    d = ""
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = 2 * math.pi * (i + 1) / n
        am = (a0 + a1) / 2
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        c = (cx + (r + 2 * bump) * math.cos(am), cy + (r + 2 * bump) * math.sin(am))
        if i == 0:
            d += "M%s %s" % (f(p0[0]), f(p0[1]))
        d += " Q%s %s %s %s" % (f(c[0]), f(c[1]), f(p1[0]), f(p1[1]))
    return d + " Z"


def wavy_circle(n, r, amp, cx=50, cy=50, steps=240):
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rr = r + amp * math.cos(n * a)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts)


def svg(*paths, view="0 0 100 100"):
    # One element: its contours make one shape, so holes cut what they lie in.
    body = '<path d="%s"/>' % " ".join(paths)
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">%s</svg>\n' % (view, body)


DRAWINGS = {}


def drawing(name):
    def put(fn):
        DRAWINGS[name] = fn
        return fn
    return put


def add(name, *paths, view="0 0 100 100"):
    DRAWINGS[name] = lambda: svg(*paths, view=view)


def ring(cx, cy, ro, ri):
    return [circle(cx, cy, ro, True), circle(cx, cy, ri, False)]


# ---- basic -------------------------------------------------------------------------------
add("parallelogram", poly([(25, 20), (100, 20), (75, 80), (0, 80)]))
add("trapezoid", poly([(22, 22), (78, 22), (100, 78), (0, 78)]))
add("half-circle", "M0 75 A50 50 0 0 1 100 75 Z")
add("quarter-circle", "M0 100 L0 0 A100 100 0 0 1 100 100 Z")
add("crescent", "M62 4 A46 46 0 1 0 62 96 A56 56 0 0 1 62 4 Z")
add("plus", poly([(35, 0), (65, 0), (65, 35), (100, 35), (100, 65), (65, 65), (65, 100), (35, 100), (35, 65), (0, 65), (0, 35), (35, 35)]))
add("cross-x", poly([(15, 0), (50, 35), (85, 0), (100, 15), (65, 50), (100, 85), (85, 100), (50, 65), (15, 100), (0, 85), (35, 50), (0, 15)]))
add("capsule", "M25 30 L75 30 A20 20 0 0 1 75 70 L25 70 A20 20 0 0 1 25 30 Z")
add("arch", "M10 100 L10 45 A40 40 0 0 1 90 45 L90 100 Z")
add("teardrop", "M50 0 C50 0 88 42 88 64 A38 38 0 0 1 12 64 C12 42 50 0 50 0 Z")
add("heptagon", poly(ngon(7, 50)))
add("decagon", poly(ngon(10, 50)))
add("kite", poly([(50, 0), (85, 35), (50, 100), (15, 35)]))
add("egg", "M50 0 C78 0 95 40 95 62 C95 86 75 100 50 100 C25 100 5 86 5 62 C5 40 22 0 50 0 Z")
add("vesica", "M50 0 A60 60 0 0 1 50 100 A60 60 0 0 1 50 0 Z")
add("right-triangle", poly([(0, 0), (100, 100), (0, 100)]))
add("rounded-triangle", "M42 8 Q50 -4 58 8 L96 80 Q102 92 88 92 L12 92 Q-2 92 4 80 Z")
add("squircle", "M50 0 C90 0 100 10 100 50 C100 90 90 100 50 100 C10 100 0 90 0 50 C0 10 10 0 50 0 Z")
add("cloud", "M25 80 A20 20 0 0 1 22 40 A24 24 0 0 1 66 30 A20 20 0 0 1 82 80 Z")
add("thick-ring", *ring(50, 50, 50, 30))
add("thin-ring", *ring(50, 50, 50, 47))
add("semi-ring", "M0 70 A50 50 0 0 1 100 70 L76 70 A26 26 0 0 0 24 70 Z")
add("donut-square", poly([(0, 0), (100, 0), (100, 100), (0, 100)]), poly(rev([(22, 22), (78, 22), (78, 78), (22, 78)])))
add("pie-three-quarter", "M50 50 L50 0 A50 50 0 1 1 0 50 Z")
add("blob", "M52 4 C80 2 98 28 94 54 C90 82 66 98 42 94 C16 90 2 68 6 44 C10 20 28 6 52 4 Z")

# ---- stars and bursts --------------------------------------------------------------------
for n, ri in [(3, 20), (4, 20), (7, 22), (10, 26), (12, 30)]:
    add("star-%d" % n, poly(star_pts(n, 50, ri)))
add("star-5-fat", poly(star_pts(5, 50, 30)))
add("star-5-thin", poly(star_pts(5, 50, 14)))
add("star-4-thin", poly(star_pts(4, 50, 10)))
add("star-8-thin", poly(star_pts(8, 50, 18)))
for n in (16, 20, 32, 48):
    add("burst-%d" % n, poly(star_pts(n, 50, 50 - 400.0 / n if n < 40 else 44)))
add("seal-16", scallop(16, 45, 2.6))
add("seal-24", scallop(24, 46, 2.0))
add("wavy-burst", wavy_circle(14, 45, 4))


@drawing("sparkle")
def _sparkle():
    d = "M50 0 Q54 46 100 50 Q54 54 50 100 Q46 54 0 50 Q46 46 50 0 Z"
    return svg(d)


@drawing("sparkles")
def _sparkles():
    def sp(cx, cy, r):
        return "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx), f(cy - r), f(cx + r * .1), f(cy - r * .1), f(cx + r), f(cy), f(cx + r * .1), f(cy + r * .1), f(cx), f(cy + r),
            f(cx - r * .1), f(cy + r * .1), f(cx - r), f(cy), f(cx - r * .1), f(cy - r * .1), f(cx), f(cy - r))
    return svg(sp(40, 55, 40), sp(82, 18, 18), sp(84, 82, 12))


@drawing("sunburst")
def _sunburst():
    rays = []
    n = 24
    for i in range(n):
        a0 = 2 * math.pi * (i - 0.22) / n
        a1 = 2 * math.pi * (i + 0.22) / n
        rays.append(poly([(50 + 8 * math.cos(a0), 50 + 8 * math.sin(a0)), (50 + 50 * math.cos(a0), 50 + 50 * math.sin(a0)),
                          (50 + 50 * math.cos(a1), 50 + 50 * math.sin(a1)), (50 + 8 * math.cos(a1), 50 + 8 * math.sin(a1))]))
    return svg(*rays)


@drawing("sun-rays")
def _sunrays():
    parts = [circle(50, 50, 22)]
    for i in range(12):
        a = 2 * math.pi * i / 12
        w = 0.12
        parts.append(poly([(50 + 28 * math.cos(a - w), 50 + 28 * math.sin(a - w)), (50 + 50 * math.cos(a), 50 + 50 * math.sin(a)),
                           (50 + 28 * math.cos(a + w), 50 + 28 * math.sin(a + w))]))
    return svg(*parts)


@drawing("star-in-ring")
def _starring():
    return svg(*ring(50, 50, 50, 42), poly(star_pts(5, 36, 14)))


@drawing("star-in-circle-cut")
def _starcut():
    return svg(circle(50, 50, 50), poly(rev(star_pts(5, 38, 15))))


# ---- badges and frames --------------------------------------------------------------------
add("shield-heater", "M5 5 L95 5 L95 45 C95 75 70 90 50 100 C30 90 5 75 5 45 Z")
add("shield-pointed", "M50 0 L95 12 L95 50 C95 78 72 92 50 100 C28 92 5 78 5 50 L5 12 Z")
add("shield-round", "M8 4 L92 4 L92 56 A42 42 0 0 1 8 56 Z")
add("double-ring", *ring(50, 50, 50, 45), *ring(50, 50, 40, 30))
add("frame-square", poly([(0, 0), (100, 0), (100, 100), (0, 100)]), poly(rev([(10, 10), (90, 10), (90, 90), (10, 90)])))
add("frame-rounded", "M20 0 L80 0 A20 20 0 0 1 100 20 L100 80 A20 20 0 0 1 80 100 L20 100 A20 20 0 0 1 0 80 L0 20 A20 20 0 0 1 20 0 Z",
    "M22 10 A12 12 0 0 0 10 22 L10 78 A12 12 0 0 0 22 90 L78 90 A12 12 0 0 0 90 78 L90 22 A12 12 0 0 0 78 10 Z")
add("frame-hexagon", poly(ngon(6, 50, rot=-90)), poly(rev(ngon(6, 40, rot=-90))))
add("frame-octagon", poly(ngon(8, 50, rot=-67.5)), poly(rev(ngon(8, 41, rot=-67.5))))
add("frame-diamond", poly([(50, 0), (100, 50), (50, 100), (0, 50)]), poly(rev([(50, 13), (87, 50), (50, 87), (13, 50)])))
add("frame-shield", "M5 5 L95 5 L95 45 C95 75 70 90 50 100 C30 90 5 75 5 45 Z",
    "M14 14 L14 45 C14 68 34 81 50 89 C66 81 86 68 86 45 L86 14 Z")
add("frame-seal", scallop(20, 45, 2.4), circle(50, 50, 38, False))


@drawing("rosette")
def _rosette():
    tails = [poly([(30, 60), (44, 68), (34, 100), (26, 90), (16, 94)]), poly([(70, 60), (56, 68), (66, 100), (74, 90), (84, 94)])]
    return svg(*tails, scallop(18, 30, 2.2, 50, 38), circle(50, 38, 24, False), circle(50, 38, 20))


@drawing("award-ribbon")
def _award():
    return svg(poly([(22, 0), (46, 0), (60, 40), (36, 40)]), poly([(78, 0), (54, 0), (40, 40), (64, 40)]), circle(50, 65, 35), circle(50, 65, 27, False), circle(50, 65, 23))


@drawing("stamp")
def _stamp():
    pts = []
    n = 9
    r = 3.2
    d = "M0 0"
    # A postage stamp: a square whose edges are bitten by semicircles.
    edge = []
    for side in range(4):
        for i in range(n):
            t0 = i / n
            t1 = (i + 0.5) / n
            t2 = (i + 1) / n
            edge.append((side, t0, t1, t2))
    def at(side, t):
        return [(t * 100, 0), (100, t * 100), (100 - t * 100, 100), (0, 100 - t * 100)][side]
    d = "M0 0"
    for side, t0, t1, t2 in edge:
        a = at(side, t1 - 0.3 / n)
        b = at(side, t1 + 0.3 / n)
        e = at(side, t2)
        d += " L%s %s A%s %s 0 0 0 %s %s L%s %s" % (f(a[0]), f(a[1]), f(r), f(r), f(b[0]), f(b[1]), f(e[0]), f(e[1]))
    d += " Z"
    return svg(d, poly(rev([(12, 12), (88, 12), (88, 88), (12, 88)])))


@drawing("ticket")
def _ticket():
    d = "M0 20 L100 20 L100 40 A10 10 0 0 0 100 60 L100 80 L0 80 L0 60 A10 10 0 0 0 0 40 Z"
    return svg(d)


@drawing("label-notched")
def _labelnotch():
    return svg("M10 20 L90 20 A10 10 0 0 0 100 30 L100 70 A10 10 0 0 0 90 80 L10 80 A10 10 0 0 0 0 70 L0 30 A10 10 0 0 0 10 20 Z")


@drawing("crest")
def _crest():
    wing_l = "M38 40 L38 58 C20 58 8 50 0 20 C6 36 20 30 38 40 Z"
    wing_r = "M62 40 C80 30 94 36 100 20 C92 50 80 58 62 58 Z"
    return svg(wing_l, wing_r, "M34 22 L66 22 L66 56 C66 74 58 84 50 90 C42 84 34 74 34 56 Z")


# ---- banners and ribbons -----------------------------------------------------------------
def strip(x0, x1, y, thick, n=60):
    """A band of even thickness from x0 to x1 whose top edge follows y(t), t from 0 to 1."""
    top = [(x0 + (x1 - x0) * i / n, y(i / n)) for i in range(n + 1)]
    return poly(top + rev([(x, v + thick) for x, v in top]))


# Drawn at the long proportions a name is set on, so that templates need not stretch it.
@drawing("banner-folded")
def _bannerfolded():
    front = poly(clockwise([(12, 38), (88, 38), (88, 56), (12, 56)]))
    left = poly(clockwise([(0, 43), (20, 43), (20, 61), (0, 61), (6, 52)]))
    right = poly(clockwise([(80, 43), (100, 43), (94, 52), (100, 61), (80, 61)]))
    return svg(left, right, front)


@drawing("banner-arched")
def _bannerarched():
    body = strip(10, 90, lambda t: 40 - 16 * math.sin(math.pi * t), 26)
    lt = poly([(0, 46), (14, 42), (14, 68), (0, 72), (7, 58)])
    rt = poly([(100, 46), (86, 42), (86, 68), (100, 72), (93, 58)])
    return svg(lt, rt, body)


add("banner-wave", strip(0, 100, lambda t: 35 + 8 * math.sin(2 * math.pi * t), 30))


@drawing("banner-swallowtail")
def _bannerswallow():
    return svg(poly([(0, 30), (100, 30), (88, 50), (100, 70), (0, 70), (12, 50)]))


@drawing("pennant")
def _pennant():
    return svg(poly([(0, 10), (100, 50), (0, 90)]))


@drawing("pennant-swallowtail")
def _pennant2():
    return svg(poly([(0, 15), (100, 15), (75, 50), (100, 85), (0, 85)]))


add("flag-wavy", poly([(4, 4), (12, 4), (12, 100), (4, 100)]), strip(14, 100, lambda t: 10 + 8 * math.sin(2 * math.pi * t), 46))


@drawing("bookmark-ribbon")
def _bookmark():
    return svg(poly([(20, 0), (80, 0), (80, 100), (50, 75), (20, 100)]))


@drawing("corner-ribbon")
def _corner():
    return svg(poly([(30, 0), (60, 0), (100, 40), (100, 70)]))


@drawing("tag-hole")
def _tag():
    return svg("M30 20 L92 20 A8 8 0 0 1 100 28 L100 72 A8 8 0 0 1 92 80 L30 80 L0 50 Z", circle(28, 50, 7, False))


@drawing("scroll")
def _scroll():
    body = "M14 24 L86 24 L86 76 L14 76 Z"
    lt = "M14 18 A10 10 0 0 0 14 38 L14 18 Z"
    return svg("M10 20 L90 20 A10 10 0 0 1 90 40 L90 80 L10 80 A10 10 0 0 1 10 60 Z",
               circle(90, 30, 10), circle(10, 70, 10))


@drawing("speech-round")
def _speechround():
    return svg("M50 6 C80 6 100 22 100 44 C100 66 80 82 50 82 C44 82 38 81 33 80 L12 96 L18 74 C6 67 0 56 0 44 C0 22 20 6 50 6 Z")


@drawing("speech-thought")
def _thought():
    return svg("M30 70 A18 18 0 0 1 22 36 A22 22 0 0 1 60 20 A20 20 0 0 1 94 40 A18 18 0 0 1 78 72 A24 24 0 0 1 30 70 Z",
               circle(18, 82, 7), circle(6, 95, 4))


@drawing("label-arrow")
def _labelarrow():
    return svg(poly([(0, 30), (80, 30), (100, 50), (80, 70), (0, 70)]))


@drawing("banner-double")
def _bannerdouble():
    return svg(poly([(5, 22), (95, 22), (95, 46), (5, 46)]), poly([(12, 54), (88, 54), (88, 74), (12, 74)]),
               poly([(0, 30), (5, 30), (5, 46), (0, 46), (3, 38)]), poly([(100, 30), (95, 30), (95, 46), (100, 46), (97, 38)]))


# Whole banners whose ends fold behind the band: a narrow gap where band and end meet shows
# the fold in a single colour.
def tails(x_band, x_out, y0, y1, notch):
    """An end of a banner from the band's edge x_band out to x_out, notched by notch."""
    gap = 2 if x_out < x_band else -2
    xi = x_band - gap
    return poly(clockwise([(xi, y0), (x_out, y0), (x_out + notch, (y0 + y1) / 2), (x_out, y1), (xi, y1)]))


@drawing("banner-tails")
def _bannertails():
    front = poly(clockwise([(16, 32), (84, 32), (84, 58), (16, 58)]))
    left = poly(clockwise([(0, 40), (14, 40), (14, 60), (22, 60), (22, 66), (0, 66), (7, 53)]))
    right = poly(clockwise([(100, 40), (86, 40), (86, 60), (78, 60), (78, 66), (100, 66), (93, 53)]))
    return svg(left, right, front)


@drawing("banner-curved")
def _bannercurved():
    body = strip(14, 86, lambda t: 30 + 12 * math.sin(math.pi * t), 22)
    return svg(tails(14, 0, 38, 60, 6), tails(86, 100, 38, 60, -6), body)


@drawing("banner-pointed")
def _bannerpointed():
    return svg(poly(clockwise([(0, 50), (12, 32), (88, 32), (100, 50), (88, 68), (12, 68)])))


@drawing("banner-curl")
def _bannercurl():
    # A scroll label: the band rolls up into a curl at each end.
    return svg(poly([(12, 34), (88, 34), (88, 66), (12, 66)]), circle(12, 44, 10), circle(88, 56, 10))


# The arched ribbon: its ends tuck behind it.
@drawing("ribbon-front")
def _ribbonfront():
    return svg(strip(10, 90, lambda t: 40 - 16 * math.sin(math.pi * t), 26))


@drawing("ribbon-arched")
def _ribbonarched():
    body = strip(12, 88, lambda t: 40 - 16 * math.sin(math.pi * t), 26)
    return svg(tails(12, 0, 46, 72, 6), tails(88, 100, 46, 72, -6), body)


# ---- swooshes and waves ------------------------------------------------------------------
def swoosh(a0, a1, ro, ri_scale, tilt, cx=50, cy=50, squash=0.45, n=60):
    """A crescent stroke along an ellipse from angle a0 to a1 whose width grows from nothing at
    both ends to its widest in the middle."""
    outer = []
    inner = []
    ct, st = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    for i in range(n + 1):
        t = i / n
        a = math.radians(a0 + (a1 - a0) * t)
        w = math.sin(math.pi * t) ** 0.9
        for r, lst in ((ro, outer), (ro * (1 - ri_scale * w), inner)):
            x = r * math.cos(a)
            y = r * squash * math.sin(a)
            lst.append((cx + x * ct - y * st, cy + x * st + y * ct))
    return poly(outer + rev(inner[1:-1]))


def band(y0, amp, thick, periods=1.0, phase=0.0, taper=False, n=80):
    top = []
    bot = []
    for i in range(n + 1):
        t = i / n
        x = 100 * t
        y = y0 + amp * math.sin(2 * math.pi * periods * t + phase)
        w = thick * (math.sin(math.pi * t) if taper else 1)
        top.append((x, y - w / 2))
        bot.append((x, y + w / 2))
    if taper:
        return poly(top + rev(bot[1:-1]))
    return poly(top + rev(bot))


add("swoosh", swoosh(160, 380, 50, 0.45, -15, squash=0.55))
add("swoosh-thin", swoosh(170, 370, 50, 0.28, -10, squash=0.5))
add("swoosh-wide", swoosh(150, 390, 50, 0.7, -20, squash=0.6))
add("swoosh-double", swoosh(160, 380, 50, 0.3, -15, squash=0.6), swoosh(180, 360, 34, 0.4, -15, squash=0.6))
add("swoosh-orbit", swoosh(0, 330, 50, 0.3, -25, squash=0.45))
add("swoosh-arc", swoosh(190, 350, 50, 0.45, 0, squash=0.8))
add("swoosh-tick", "M0 55 C20 50 32 62 40 80 C58 40 80 16 100 4 C80 28 60 58 42 96 C30 72 18 60 0 55 Z")
add("swoosh-comet", "M100 10 C70 30 40 60 30 70 A18 18 0 1 1 8 48 C22 40 60 24 100 10 Z")
add("swoosh-leaf", "M0 80 C30 10 80 0 100 6 C80 16 50 40 30 64 C20 74 10 80 0 80 Z")
add("swoosh-twin", swoosh(200, 340, 50, 0.3, 0, cy=40, squash=0.6), swoosh(20, 160, 50, 0.3, 0, cy=60, squash=0.6))
add("swoosh-ring", swoosh(0, 300, 50, 0.32, 0, squash=1.0))
add("swirl", "M50 50 C50 30 80 30 80 50 C80 80 30 85 20 55 C10 20 55 5 80 15 C50 10 20 25 28 55 C36 78 72 72 70 52 C68 40 56 42 50 50 Z")
add("wave", band(50, 14, 16))
add("wave-double", band(38, 10, 10), band(62, 10, 10))
add("wave-triple", band(28, 8, 8), band(50, 8, 8), band(72, 8, 8))
add("wave-tapered", band(50, 16, 22, taper=True))
add("wave-long", band(50, 10, 10, periods=2))
add("wave-sea", "M0 50 C12 30 28 30 36 44 C30 40 22 42 22 52 C40 62 62 40 76 34 C88 28 96 36 100 46 L100 100 L0 100 Z")
add("wave-crest", "M0 100 L0 60 C20 20 60 10 80 30 C90 40 86 58 72 56 C64 55 64 44 72 44 C60 36 40 50 34 100 Z")
add("ribbon-twist", band(50, 22, 14, periods=1.5, taper=True), band(50, -22, 14, periods=1.5, taper=True))
add("splash", wavy_circle(9, 40, 8), circle(88, 14, 6), circle(12, 88, 5))
add("swoosh-rise", swoosh(170, 330, 50, 0.5, -35, squash=0.5))
add("swoosh-underline", swoosh(190, 350, 50, 0.35, 0, squash=0.25))
add("swoosh-triple", swoosh(170, 370, 50, 0.25, -15, squash=0.6), swoosh(180, 360, 38, 0.3, -15, squash=0.6),
    swoosh(190, 350, 26, 0.35, -15, squash=0.6))
add("wave-stack", band(20, 6, 7, periods=2), band(40, 6, 7, periods=2), band(60, 6, 7, periods=2), band(80, 6, 7, periods=2))
add("wave-swell", band(50, 20, 26, periods=0.5, phase=-math.pi / 4, taper=True))
add("brush-stroke", "M4 40 C30 30 70 28 96 34 C100 44 98 56 94 64 C70 70 30 72 6 64 C2 56 0 48 4 40 Z")

# ---- decorations and flourishes ------------------------------------------------------------
add("divider-diamond", poly([(50, 40), (60, 50), (50, 60), (40, 50)]), poly([(0, 49), (36, 47), (40, 50), (36, 53), (0, 51)]),
    poly([(100, 49), (64, 47), (60, 50), (64, 53), (100, 51)]))
add("divider-dots", *[circle(10 + 20 * i, 50, 5 if i != 2 else 8) for i in range(5)])
add("divider-tapered", "M0 50 C30 46 45 44 50 40 C55 44 70 46 100 50 C70 54 55 56 50 60 C45 56 30 54 0 50 Z")
add("flourish-curl", "M0 60 C20 60 40 40 60 40 C80 40 90 55 80 65 C72 72 62 66 66 58 C68 54 74 54 74 58 C76 50 64 46 60 54 C54 66 70 80 84 72 C98 62 94 34 66 30 C40 28 22 56 0 60 Z")
add("flourish-scroll", "M10 50 C10 30 40 30 40 45 C40 55 28 55 28 47 C28 42 34 42 34 46 C36 38 18 38 20 50 C22 64 50 64 50 50 L50 50 C50 64 78 64 80 50 C82 38 64 38 66 46 C66 42 72 42 72 47 C72 55 60 55 60 45 C60 30 90 30 90 50 C90 70 55 72 50 56 C45 72 10 70 10 50 Z")
add("heart-row", *["M%s 45 C%s 35 %s 35 %s 45 C%s 35 %s 35 %s 45 C%s 55 %s 60 %s 68 C%s 60 %s 55 %s 45 Z" % tuple(
    f(v) for v in (c - 8, c - 8, c - 1, c, c + 1, c + 8, c + 8, c + 8, c + 2, c, c - 2, c - 8, c - 8)) for c in (20, 50, 80)])
add("star-row", *[poly(star_pts(5, 12 if i == 1 else 9, 5 if i == 1 else 3.6, 20 + 30 * i, 50)) for i in range(3)])


def leaf(cx, cy, ang, length, width):
    """A pointed leaf centred on (cx, cy), pointing along the angle (radians)."""
    dx, dy = length * math.cos(ang), length * math.sin(ang)
    nx, ny = -dy * width, dx * width
    return "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx - dx), f(cy - dy), f(cx + nx), f(cy + ny), f(cx + dx), f(cy + dy), f(cx - nx), f(cy - ny), f(cx - dx), f(cy - dy))


@drawing("laurel")
def _laurel():
    leaves = []
    for side in (-1, 1):
        for i in range(7):
            a = math.radians(110 + 22 * i) if side < 0 else math.radians(70 - 22 * i)
            leaves.append(leaf(50 + 40 * math.cos(a), 52 + 40 * math.sin(a), a + side * math.pi / 2.6, 12, 0.42))
    return svg(*leaves)


@drawing("wreath")
def _wreath():
    return svg(*[leaf(50 + 40 * math.cos(2 * math.pi * i / 20), 50 + 40 * math.sin(2 * math.pi * i / 20),
                      2 * math.pi * i / 20 + math.pi / 2.4, 11, 0.45) for i in range(20)])


def branch(stem, leaf_len, leaf_w, spread, skip=1):
    """Leaves in pairs along a stem (a list of points, base first), leaning towards its tip by
    spread radians; the stem runs the leaves' way round, so where they overlap they add up."""
    parts = [poly(rev(clockwise(band_pts(stem, 2.2))))]
    for i in range(skip, len(stem) - 1):
        (x0, y0), (x1, y1) = stem[i - 1], stem[i + 1]
        a = math.atan2(y1 - y0, x1 - x0)
        for side in (-1, 1):
            b = a + side * spread
            x, y = stem[i][0] + leaf_len * math.cos(b), stem[i][1] + leaf_len * math.sin(b)
            parts.append(leaf(x, y, b, leaf_len, leaf_w))
    tip = stem[-1]
    a = math.atan2(tip[1] - stem[-2][1], tip[0] - stem[-2][0])
    parts.append(leaf(tip[0] + leaf_len * math.cos(a), tip[1] + leaf_len * math.sin(a), a, leaf_len, leaf_w))
    return parts


@drawing("laurel-branch")
def _laurelbranch():
    stem = [(50 + 14 * math.sin(math.pi * t), 96 - 80 * t) for t in [i / 7 for i in range(8)]]
    return svg(*branch(stem, 8, 0.42, 0.65))


@drawing("wreath-half")
def _wreathhalf():
    parts = []
    for side in (-1, 1):
        stem = [(50 + side * 44 * math.sin(math.radians(a)), 54 + 40 * math.cos(math.radians(a))) for a in range(8, 120, 14)]
        parts += branch(stem, 7, 0.42, 0.6)
    return svg(*parts)


@drawing("wheat-wreath")
def _wheat():
    parts = []
    for side in (-1, 1):
        stem = [(50 + side * 42 * math.sin(math.radians(a)), 52 + 42 * math.cos(math.radians(a))) for a in range(10, 150, 10)]
        parts.append(poly(rev(clockwise(band_pts(stem, 1.6)))))
        for i in range(4, len(stem) - 1, 1):
            (x0, y0), (x1, y1) = stem[i - 1], stem[i + 1]
            a = math.atan2(y1 - y0, x1 - x0)
            for k in (-1, 1):
                b = a + k * 0.45
                parts.append(leaf(stem[i][0] + 4.5 * math.cos(b), stem[i][1] + 4.5 * math.sin(b), b, 4.5, 0.5))
        tip, prev = stem[-1], stem[-2]
        a = math.atan2(tip[1] - prev[1], tip[0] - prev[0])
        parts.append(leaf(tip[0] + 4.5 * math.cos(a), tip[1] + 4.5 * math.sin(a), a, 4.5, 0.5))
    return svg(*parts)


@drawing("dots-ring")
def _dotsring():
    return svg(*[circle(50 + 44 * math.cos(2 * math.pi * i / 16), 50 + 44 * math.sin(2 * math.pi * i / 16), 5) for i in range(16)])


@drawing("rays-half")
def _rayshalf():
    parts = []
    for i in range(9):
        a = math.pi + math.pi * (i + 0.5) / 9
        w = 0.07
        parts.append(poly([(50 + 16 * math.cos(a - w), 80 + 16 * math.sin(a - w)), (50 + 60 * math.cos(a - w * 1.6), 80 + 60 * math.sin(a - w * 1.6)),
                           (50 + 60 * math.cos(a + w * 1.6), 80 + 60 * math.sin(a + w * 1.6)), (50 + 16 * math.cos(a + w), 80 + 16 * math.sin(a + w))]))
    return svg(*parts)


@drawing("bracket-pair")
def _brackets():
    l = "M30 0 C14 0 14 10 14 30 C14 42 10 48 0 50 C10 52 14 58 14 70 C14 90 14 100 30 100 L30 92 C22 92 22 86 22 70 C22 56 18 52 12 50 C18 48 22 44 22 30 C22 14 22 8 30 8 Z"
    r = "M70 0 C86 0 86 10 86 30 C86 42 90 48 100 50 C90 52 86 58 86 70 C86 90 86 100 70 100 L70 92 C78 92 78 86 78 70 C78 56 82 52 88 50 C82 48 78 44 78 30 C78 14 78 8 70 8 Z"
    return svg(l, r)


@drawing("knot")
def _knot():
    return svg(*ring(35, 50, 30, 22), *ring(65, 50, 30, 22))


# ---- trades: marks small businesses look for --------------------------------------------
def clockwise(pts):
    """The points in clockwise order on the page (y down), so that overlapping parts add up."""
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))
    return pts if area > 0 else rev(pts)


def rect(x0, y0, x1, y1):
    return clockwise([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def turned(pts, deg, cx, cy):
    a = math.radians(deg)
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in pts]


def band_pts(pts, width):
    """The outline of a band of even width along a polyline."""
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        a, b = pts[max(0, i - 1)], pts[min(len(pts) - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1
        nx, ny = -dy / n * width / 2, dx / n * width / 2
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return left + rev(right)


def tube(pts, width):
    """A band of even width along a polyline."""
    return poly(clockwise(band_pts(pts, width)))


def arc_pts(cx, cy, rx, ry, a0, a1, n=40):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)), cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


@drawing("scales")
def _scales():
    parts = [poly(rect(48, 20, 52, 84)), poly(clockwise([(30, 92), (70, 92), (64, 84), (36, 84)])),
             poly(rect(14, 22, 86, 26)), circle(50, 17, 5)]
    for cx in (22, 78):
        parts.append(tube([(cx, 24), (cx - 12, 60)], 1.6))
        parts.append(tube([(cx, 24), (cx + 12, 60)], 1.6))
        parts.append(poly(clockwise([(cx - 15, 60), (cx + 15, 60)] + arc_pts(cx, 60, 15, 9, 0, 180)[1:-1])))
    return svg(*parts)


@drawing("gavel")
def _gavel():
    head = turned(rect(24, 16, 64, 36), -40, 50, 45)
    bands = [turned(rect(x, 12, x + 6, 40), -40, 50, 45) for x in (24, 58)]
    handle = turned(rect(41, 36, 47, 84), -40, 50, 45)
    return svg(poly(clockwise(head)), *[poly(clockwise(b)) for b in bands], poly(clockwise(handle)),
               poly(rect(54, 84, 96, 92)), poly(rect(60, 77, 90, 84)))


add("tooth", "M50 20 C60 20 65 14 75 14 C90 14 92 34 86 50 C82 60 80 70 78 85 C77 92 68 92 66 85 L60 62 "
    "C58 56 42 56 40 62 L34 85 C32 92 23 92 22 85 C20 70 18 60 14 50 C8 34 10 14 25 14 C35 14 40 20 50 20 Z")


@drawing("stethoscope")
def _stethoscope():
    left = [(28, 10), (28, 34)] + arc_pts(40, 34, 12, 20, 180, 90, 20)[1:]
    right = [(52, 10), (52, 34)] + arc_pts(40, 34, 12, 20, 0, 90, 20)[1:]
    stem = [(40, 54), (40, 70)] + arc_pts(57.5, 70, 17.5, 16, 180, 0, 30)[1:] + [(75, 60)]
    return svg(tube(left, 5), tube(right, 5), tube(stem, 5), circle(28, 9, 4), circle(52, 9, 4),
               circle(75, 52, 12), circle(75, 52, 5, False))


@drawing("comb")
def _comb():
    teeth = [poly(rect(13 + k * 6.2, 38, 16.6 + k * 6.2, 78)) for k in range(12)]
    return svg("M16 24 L84 24 A6 6 0 0 1 90 30 L90 40 L10 40 L10 30 A6 6 0 0 1 16 24 Z", *teeth)


@drawing("razor")
def _razor():
    head = "M22 14 L78 14 A6 6 0 0 1 84 20 L84 30 A6 6 0 0 1 78 36 L22 36 A6 6 0 0 1 16 30 L16 20 A6 6 0 0 1 22 14 Z"
    slot = poly(rev(rect(26, 23, 74, 27)))
    grips = [poly(rect(43, y, 57, y + 3)) for y in (56, 64, 72, 80)]
    return svg(head, slot, poly(rect(46, 36, 54, 92)), *grips)


@drawing("lotus")
def _lotus():
    def petal(ang, length, width, base=(50, 80)):
        a = math.radians(ang - 90)
        tip = (base[0] + length * math.cos(a), base[1] + length * math.sin(a))
        nx, ny = -math.sin(a) * width, math.cos(a) * width
        mid = ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2)
        pts = [base] + [(mid[0] + nx * math.sin(math.pi * t) * 1.2 + (tip[0] - base[0]) * (t - 0.5),
                         mid[1] + ny * math.sin(math.pi * t) * 1.2 + (tip[1] - base[1]) * (t - 0.5)) for t in [i / 24 for i in range(1, 24)]]
        pts += [tip] + [(mid[0] - nx * math.sin(math.pi * t) * 1.2 + (tip[0] - base[0]) * (t - 0.5),
                         mid[1] - ny * math.sin(math.pi * t) * 1.2 + (tip[1] - base[1]) * (t - 0.5)) for t in [i / 24 for i in range(23, 0, -1)]]
        return poly(clockwise(pts))
    base = poly(clockwise([(14, 80), (86, 80)] + arc_pts(50, 80, 36, 8, 0, 180)[1:-1]))
    return svg(petal(0, 66, 15), petal(-36, 56, 13), petal(36, 56, 13), petal(-72, 44, 11), petal(72, 44, 11), base)


@drawing("microphone")
def _microphone():
    head = "M50 6 A13 13 0 0 1 63 19 L63 40 A13 13 0 0 1 37 40 L37 19 A13 13 0 0 1 50 6 Z"
    holder = tube(arc_pts(50, 40, 20, 22, 180, 0, 40)[::-1], 4.5)
    return svg(head, holder, poly(rect(48, 62, 52, 84)), poly(rect(34, 84, 66, 90)))


@drawing("guitar")
def _guitar():
    body = ("M50 38 C60 38 66 42 65 50 C64 55 61 57 63 60 C72 64 75 72 73 80 C70 91 60 96 50 96 "
            "C40 96 30 91 27 80 C25 72 28 64 37 60 C39 57 36 55 35 50 C34 42 40 38 50 38 Z")
    return svg(body, circle(50, 64, 6, False), poly(rect(47.5, 10, 52.5, 44)), poly(rect(44, 2, 56, 14)),
               poly(rect(42, 80, 58, 84)))



@drawing("ripples")
def _ripples():
    # Rings spreading on water, seen at a slant: flattened rings round a drop's splash.
    def ellipse(rx, ry):
        return [(50 + rx * math.cos(2 * math.pi * i / 96), 50 + ry * math.sin(2 * math.pi * i / 96)) for i in range(96)]
    paths = []
    for ro, ri in ((50, 42), (33, 25), (15, 0)):
        paths.append(poly(ellipse(ro, ro * 0.4)))
        if ri:
            paths.append(poly(rev(ellipse(ri, ri * 0.4))))
    return svg(*paths, view="0 30 100 40")


# ---- logo arrows -------------------------------------------------------------------------
add("arrow-swoosh", "M4 84 Q42 82 68 40 L57 33 L96 14 L90 56 L80 48 Q50 94 4 84 Z")


@drawing("arrow-loop")
def _arrow_loop():
    # Three quarters of a ring turning clockwise, ending in a head: renewal, recycling, return.
    def arc(r, a0, a1, n=48):
        return [(50 + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)), 50 + r * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
                for i in range(n + 1)]
    a0, a1, ro, ri = 200, 450, 40, 26
    tip = math.radians(a1 + 40)
    head = [(50 + (ro + 8) * math.cos(math.radians(a1)), 50 + (ro + 8) * math.sin(math.radians(a1))),
            (50 + (ro + ri) / 2 * math.cos(tip), 50 + (ro + ri) / 2 * math.sin(tip)),
            (50 + (ri - 8) * math.cos(math.radians(a1)), 50 + (ri - 8) * math.sin(math.radians(a1)))]
    return svg(poly(arc(ro, a0, a1) + head + rev(arc(ri, a0, a1))))


# ---- trade marks -------------------------------------------------------------------------
def hole(pts):
    """A cut-out: the points counter-clockwise, against the clockwise outline round them."""
    return poly(rev(clockwise(pts)))


def ellipse_pts(cx, cy, rx, ry, n=96):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def capsule_pts(x0, y0, x1, y1, n=24):
    """A horizontal capsule: a bar with round ends."""
    r = (y1 - y0) / 2
    cy = (y0 + y1) / 2
    right = [(x1 - r + r * math.cos(-math.pi / 2 + math.pi * i / n), cy + r * math.sin(-math.pi / 2 + math.pi * i / n)) for i in range(n + 1)]
    left = [(x0 + r + r * math.cos(math.pi / 2 + math.pi * i / n), cy + r * math.sin(math.pi / 2 + math.pi * i / n)) for i in range(n + 1)]
    return clockwise(right + left)


@drawing("vinyl-record")
def _vinyl_record():
    # A record: two grooves and the spindle hole cut from the disc, the label left whole.
    return svg(circle(50, 50, 48), circle(50, 50, 40, False), circle(50, 50, 37.5), circle(50, 50, 30, False),
               circle(50, 50, 27.5), circle(50, 50, 3.5, False))


@drawing("doughnut")
def _doughnut():
    # A ring with sprinkles cut from its icing.
    parts = [circle(50, 50, 47), circle(50, 50, 15, False)]
    for i, (r, a) in enumerate([(31, 10), (34, 75), (28, 140), (35, 200), (30, 262), (33, 318)]):
        x, y = 50 + r * math.cos(math.radians(a)), 50 + r * math.sin(math.radians(a))
        parts.append(hole(turned(capsule_pts(x - 6, y - 2.2, x + 6, y + 2.2), a + 60 * (i % 2), x, y)))
    return svg(*parts)


@drawing("pill")
def _pill():
    # A capsule at a slant, parted in its two halves.
    r, cy = 13, 50
    arc_l = [(8 + r + r * math.cos(math.pi / 2 + math.pi * i / 24), cy + r * math.sin(math.pi / 2 + math.pi * i / 24)) for i in range(25)]
    arc_r = [(92 - r + r * math.cos(-math.pi / 2 + math.pi * i / 24), cy + r * math.sin(-math.pi / 2 + math.pi * i / 24)) for i in range(25)]
    half_a = arc_l + [(48.5, cy - r), (48.5, cy + r)]
    half_b = arc_r + [(51.5, cy + r), (51.5, cy - r)]
    return svg(*(poly(clockwise(turned(h, -40, 50, 50))) for h in (half_a, half_b)))


@drawing("medical-cross")
def _medical_cross():
    # A round badge with a cross cut from it.
    arm = 13
    cross = [(50 - arm, 22), (50 + arm, 22), (50 + arm, 50 - arm), (78, 50 - arm), (78, 50 + arm), (50 + arm, 50 + arm),
             (50 + arm, 78), (50 - arm, 78), (50 - arm, 50 + arm), (22, 50 + arm), (22, 50 - arm), (50 - arm, 50 - arm)]
    return svg(circle(50, 50, 48), hole(cross))


add("open-book", "M50 24 C38 14 18 13 3 17 L3 80 C18 76 38 77 48 86 L48 24 Z",
    "M52 24 C62 14 82 13 97 17 L97 80 C82 76 62 77 52 86 Z")


@drawing("pencil")
def _pencil():
    # A pencil at a slant: its point, its body and its eraser, each a part.
    tip = [(2, 50), (20, 40), (20, 60)]
    body = [(23, 40), (80, 40), (80, 60), (23, 60)]
    cap = [(83, 40), (96, 40), (98, 44), (98, 56), (96, 60), (83, 60)]
    return svg(*(poly(clockwise(turned(p, -45, 50, 50))) for p in (tip, body, cap)))


@drawing("coffee-bean")
def _coffee_bean():
    # A bean at a slant with its curved crease cut through.
    bean = turned(ellipse_pts(50, 50, 30, 44), 30, 50, 50)
    crease = [(50 + 4 * math.sin(math.pi * t * 2) - 2.5, 12 + 76 * t) for t in [i / 40 for i in range(41)]]
    crease += [(x + 5, y) for x, y in reversed(crease)]
    return svg(poly(clockwise(bean)), hole(turned(crease, 30, 50, 50)))


@drawing("plug")
def _plug():
    # A mains plug: two prongs, the body and its cord.
    return svg(poly(rect(33, 4, 41, 28)), poly(rect(59, 4, 67, 28)),
               "M22 28 L78 28 L78 50 C78 64 66 72 56 72 L56 96 L44 96 L44 72 C34 72 22 64 22 50 Z")


# ---- mascots: bold heads built from a few figures, features cut out ----------------------
def mirrored(pts):
    return [(100 - x, y) for x, y in pts]


@drawing("bear-head")
def _bear_head():
    return svg(circle(50, 56, 36), circle(22, 26, 14), circle(78, 26, 14), circle(38, 50, 4.5, False),
               circle(62, 50, 4.5, False), hole(ellipse_pts(50, 70, 15, 11)), poly(clockwise(ellipse_pts(50, 65, 6.5, 4.5))))


@drawing("fox-head")
def _fox_head():
    head = [(50, 94), (10, 50), (4, 6), (34, 28), (66, 28), (96, 6), (90, 50)]
    cheek = [(22, 56), (40, 63), (44, 78)]
    ear = [(14, 20), (26, 30), (18, 36)]
    eye = [(32, 50), (38, 46), (44, 52), (38, 55)]
    return svg(poly(clockwise(head)), hole(cheek), hole(mirrored(cheek)), hole(ear), hole(mirrored(ear)),
               hole(eye), hole(mirrored(eye)))


@drawing("lion-head")
def _lion_head():
    return svg(scallop(14, 38, 6), circle(50, 51, 24, False), circle(50, 51, 21), circle(42, 47, 3.5, False),
               circle(58, 47, 3.5, False), hole([(44, 56), (56, 56), (50, 63)]))


@drawing("bull-head")
def _bull_head():
    head = [(30, 28), (70, 28), (68, 66), (60, 92), (40, 92), (32, 66)]
    horn = [(32, 33), (10, 33), (0, 6), (18, 19), (38, 19)]
    ear = [(31, 38), (12, 44), (31, 52)]
    return svg(poly(clockwise(head)), poly(clockwise(horn)), poly(clockwise(mirrored(horn))), poly(clockwise(ear)),
               poly(clockwise(mirrored(ear))), circle(41, 50, 3.5, False), circle(59, 50, 3.5, False),
               hole(ellipse_pts(44, 80, 2.5, 3.5)), hole(ellipse_pts(56, 80, 2.5, 3.5)))


# ---- vintage frames and ornaments --------------------------------------------------------
def notched_rect_pts(x0, y0, x1, y1, r, n=12):
    """A rectangle whose corners are bitten by quarter circles, as on an old label."""
    pts = []
    corners = [(x1, y0, 180, 90), (x1, y1, 270, 180), (x0, y1, 360, 270), (x0, y0, 90, 0)]
    for cx, cy, a0, a1 in corners:
        # The bite runs round the corner point, against the outline's turn.
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return clockwise(pts)


@drawing("frame-label")
def _frame_label():
    # A vintage label frame: a notched band with a thin line inside it.
    return svg(poly(notched_rect_pts(0, 0, 100, 64, 12)), hole(notched_rect_pts(6, 6, 94, 58, 9)),
               poly(notched_rect_pts(9.5, 9.5, 90.5, 54.5, 7)), hole(notched_rect_pts(11.5, 11.5, 88.5, 52.5, 6)),
               view="0 0 100 64")


@drawing("corner-ornament")
def _corner_ornament():
    # A corner flourish: two arms from the corner, each ending in a curl, a dot at the crook.
    def curl(x, y, horizontal):
        pts = []
        for i in range(40):
            t = i / 39
            a = math.pi * 1.6 * t
            r = 12 * (1 - 0.55 * t)
            px, py = r * math.sin(a), -r * (1 - math.cos(a))
            pts.append((x + px, y + py) if horizontal else (x - py, y - px))
        return pts
    arm_h = [(10 + 70 * i / 20, 10) for i in range(21)] + curl(80, 10, True)[1:]
    arm_v = [(10, 10 + 70 * i / 20) for i in range(21)] + curl(10, 80, False)[1:]
    return svg(poly(clockwise(band_pts(arm_h, 7))), poly(clockwise(band_pts(arm_v, 7))), circle(27, 27, 7))

def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in DRAWINGS.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as out:
            out.write(fn())
    print("%d drawings in %s" % (len(DRAWINGS), os.path.relpath(OUT)), file=sys.stderr)


if __name__ == "__main__":
    main()
