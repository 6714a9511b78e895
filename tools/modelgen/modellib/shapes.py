"""Low-poly solids as lists of flat faces, in the engine's frame (x right, y up, z forward).

A face is (points, colour, joint, material): a planar convex loop of points, an sRGB hex
colour, the skin joint that carries it (or None) and "paint" or "glow" (drawn unlit). Every
solid here is convex, so each face is turned to look away from the solid's centre; single
faces say which way they look. Solids compose by concatenating their lists.
"""
import math

from .vmath import add, dot, mat_vec, normalize, sub

PAINT, GLOW = "paint", "glow"


def _newell(points):
    """The loop's normal by Newell's method (length ~ twice its area)."""
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return tuple(n)


def face_normal(points):
    return normalize(_newell(points))


def face(points, col, facing, joint=None, mat=PAINT):
    """One face, wound so that its normal points along `facing`."""
    pts = list(points)
    if dot(_newell(pts), facing) < 0:
        pts.reverse()
    return (tuple(pts), col, joint, mat)


def solid(loops, cols, joint=None, mat=PAINT):
    """A convex solid from its face loops; `cols` is one colour or one per loop."""
    pts = [p for loop in loops for p in loop]
    centre = tuple(sum(p[i] for p in pts) / len(pts) for i in range(3))
    out = []
    for i, loop in enumerate(loops):
        col = cols if isinstance(cols, str) else cols[i]
        if col is None:
            continue  # a face nobody sees (against a wall or inside another part)
        mid = tuple(sum(p[k] for p in loop) / len(loop) for k in range(3))
        out.append(face(loop, col, sub(mid, centre), joint, mat))
    return out


# Face order of hexahedra and boxes: bottom, top, front (-z), back (+z), left (-x), right (+x).
FACES = ("bottom", "top", "front", "back", "left", "right")


def _face_cols(col, over):
    if over is None:
        return [col] * 6
    return [over.get(name, col) for name in FACES]


def hexa(corners, col, over=None, joint=None, mat=PAINT):
    """Eight corners: bottom (-x-z, +x-z, +x+z, -x+z), then the top in the same order.
    `over` maps face names to colours (None leaves the face out)."""
    b0, b1, b2, b3, t0, t1, t2, t3 = corners
    loops = [(b0, b1, b2, b3), (t0, t1, t2, t3), (b0, b1, t1, t0), (b3, b2, t2, t3),
             (b0, b3, t3, t0), (b1, b2, t2, t1)]
    return solid(loops, _face_cols(col, over), joint, mat)


def box(centre, size, col, over=None, joint=None, top=None, shift=(0.0, 0.0), mat=PAINT):
    """An axis-aligned box; `top` scales the top face (x, z) for a tapered block and
    `shift` moves it (x, z), as for a sloped windscreen."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = (hx, hz) if top is None else (hx * top[0], hz * top[1])
    y0, y1 = cy - hy, cy + hy
    sx, sz = cx + shift[0], cz + shift[1]
    corners = [(cx - hx, y0, cz - hz), (cx + hx, y0, cz - hz), (cx + hx, y0, cz + hz),
               (cx - hx, y0, cz + hz), (sx - tx, y1, sz - tz), (sx + tx, y1, sz - tz),
               (sx + tx, y1, sz + tz), (sx - tx, y1, sz + tz)]
    return hexa(corners, col, over, joint, mat)


def span(lo, hi, col, **kw):
    """A box between two corners."""
    centre = tuple((a + b) / 2 for a, b in zip(lo, hi))
    size = tuple(abs(b - a) for a, b in zip(lo, hi))
    return box(centre, size, col, **kw)


def _ring(n, r, y, phase):
    return [(r * math.cos(phase + 2 * math.pi * i / n), y,
             r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]


def prism(n, r0, r1, y0, y1, col, caps=None, joint=None, phase=None, mat=PAINT):
    """A cylinder, cone or frustum about the y axis with `n` sides: radius r0 at y0, r1 at y1.
    `caps` gives (bottom, top) colours (None leaves a cap out); r1 = 0 makes a cone."""
    if phase is None:
        phase = math.pi / n
    bot, top = _ring(n, r0, y0, phase), _ring(n, r1, y1, phase)
    cb, ct = caps if caps is not None else (col, col)
    loops, cols = [], []
    for i in range(n):
        j = (i + 1) % n
        if r1 == 0:
            loops.append((bot[i], bot[j], (0.0, y1, 0.0)))
        else:
            loops.append((bot[i], bot[j], top[j], top[i]))
        cols.append(col)
    loops.append(tuple(bot))
    cols.append(cb)
    if r1 != 0:
        loops.append(tuple(top))
        cols.append(ct)
    return solid(loops, cols, joint, mat)


def extrude_x(profile, x0, x1, col, over=None, joint=None):
    """A convex (z, y) profile swept along x from x0 to x1: the side faces first, then one
    face per profile edge. `over` maps an edge index (or "sides") to a colour."""
    over = over or {}
    left = [(x0, y, z) for z, y in profile]
    right = [(x1, y, z) for z, y in profile]
    loops = [tuple(left), tuple(right)]
    cols = [over.get("sides", col)] * 2
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        loops.append((left[i], left[j], right[j], right[i]))
        cols.append(over.get(i, col))
    return solid(loops, cols, joint)


def ico(centre, radius, col, squash=(1.0, 1.0, 1.0), jitter=0.0, seed=0, joint=None):
    """A 20-sided ball, optionally squashed and roughened (by a fixed pattern, not chance)."""
    t = (1 + math.sqrt(5)) / 2
    raw = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
           (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    tris = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
            (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
            (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    pts = []
    for i, p in enumerate(raw):
        n = normalize(p)
        k = 1.0 + jitter * math.sin(3.7 * i + 1.3 * seed)
        pts.append(tuple(centre[a] + n[a] * radius * squash[a] * k for a in range(3)))
    return solid([tuple(pts[i] for i in tri) for tri in tris], col, joint)


def quad(centre, size, col, facing, joint=None, mat=PAINT):
    """A flat rectangle of `size` (w, h) centred at `centre`, looking along an axis
    (one of ±x, ±y, ±z given as a vector)."""
    cx, cy, cz = centre
    w, h = size[0] / 2, size[1] / 2
    fx, fy, fz = facing
    if abs(fz) > 0.5:
        pts = [(cx - w, cy - h, cz), (cx + w, cy - h, cz), (cx + w, cy + h, cz),
               (cx - w, cy + h, cz)]
    elif abs(fx) > 0.5:
        pts = [(cx, cy - h, cz - w), (cx, cy - h, cz + w), (cx, cy + h, cz + w),
               (cx, cy + h, cz - w)]
    else:
        pts = [(cx - w, cy, cz - h), (cx + w, cy, cz - h), (cx + w, cy, cz + h),
               (cx - w, cy, cz + h)]
    return [face(pts, col, facing, joint, mat)]


# ---- moving parts around ---------------------------------------------------------------

def transform(faces, rot=None, offset=(0.0, 0.0, 0.0)):
    """The faces turned by the 3x3 rotation `rot` (rows) and then moved by `offset`."""
    out = []
    for pts, col, joint, mat in faces:
        moved = tuple(add(mat_vec(rot, p) if rot else p, offset) for p in pts)
        out.append((moved, col, joint, mat))
    return out
