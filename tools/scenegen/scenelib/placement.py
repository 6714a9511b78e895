"""Checks of where things stand in the written scene: the solids that take up room on a floor
(seen from above), and whether litter lies on the café floor, clear of furniture and within a
broom's reach of somewhere the walking character can get to from the door.

Transforms follow the engine: Euler degrees applied about z, then x, then y; left-handed,
y up (+y turns +z towards +x).
"""
import math

from . import prefabs

WALKER_RADIUS = 0.35   # the walking character's capsule
SWEEP_REACH = 1.0      # a broom held by someone this close (centre to centre) sweeps the piece
GRID = 0.1             # cell size of the walkable-floor map


def _rot(deg):
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return _mul(ry, _mul(rx, rz))


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


class Frame:
    """An object's world frame: x_world = t + m * x_local."""

    def __init__(self, m=None, t=(0, 0, 0)):
        self.m = m or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.t = list(t)

    def child(self, o):
        s = o.get("scale", [1, 1, 1])
        local = _mul(_rot(o.get("rotation", [0, 0, 0])), [[s[0], 0, 0], [0, s[1], 0], [0, 0, s[2]]])
        p = _apply(self.m, o.get("position", [0, 0, 0]))
        return Frame(_mul(self.m, local), [self.t[i] + p[i] for i in range(3)])

    def point(self, v):
        p = _apply(self.m, v)
        return [self.t[i] + p[i] for i in range(3)]


def _expanded(o):
    """A prefab instance as the engine builds it: the prefab's object with the instance's
    name, transform, extra components and children."""
    if "prefab" not in o:
        return o
    key = o["prefab"].split("/")[-1].rsplit(".", 1)[0]
    base = prefabs.ALL[key][0]()
    out = dict(base)
    for k in ("name", "position", "rotation", "scale"):
        if k in o:
            out[k] = o[k]
    out["components"] = base.get("components", []) + o.get("components", [])
    out["children"] = base.get("children", []) + o.get("children", [])
    return out


def _boxes(o, frame, path, out):
    """World-space bounds (min, max corners) of every solid collider, switched on or not."""
    o = _expanded(o)
    f = frame.child(o)
    here = path + "/" + o["name"] if path else o["name"]
    for c in o.get("components", []):
        if c.get("isTrigger"):
            continue
        if c["type"] == "BoxCollider":
            size = c.get("size", [1, 1, 1])
            centre = c.get("center", [0, 0, 0])
        elif c["type"] == "CapsuleCollider":
            r, h = c["radius"], c["height"]
            size = [2 * r, max(h, 2 * r), 2 * r]
            centre = c.get("center", [0, 0, 0])
        else:
            continue
        corners = [f.point([centre[i] + sx * size[i] / 2 for i, sx in enumerate((a, b, d))])
                   for a in (-1, 1) for b in (-1, 1) for d in (-1, 1)]
        lo = [min(p[i] for p in corners) for i in range(3)]
        hi = [max(p[i] for p in corners) for i in range(3)]
        out.append((here, lo, hi))
    for ch in o.get("children", []):
        _boxes(ch, f, here, out)


def solids(objects):
    out = []
    for o in objects:
        _boxes(o, Frame(), "", out)
    return out


def _litter(objects):
    """(path, world position, trigger half extent) of every garbage piece."""
    out = []

    def walk(o, frame, path):
        o = _expanded(o)
        f = frame.child(o)
        here = path + "/" + o["name"] if path else o["name"]
        for c in o.get("components", []):
            if c["type"] == "ClearGarbage":
                out.append((here, f.point([0, 0, 0])))
        for ch in o.get("children", []):
            walk(ch, f, here)
    for o in objects:
        walk(o, Frame(), "")
    return out


def check_litter(objects, room, door, floor_y, half=0.35):
    """Problems with the litter, as texts: `room` is the floor's inside (x0, x1, z0, z1),
    `door` a point inside the doorway the walker comes in by, `floor_y` the floor's top;
    `half` half the side of a piece's volume seen from above."""
    x0, x1, z0, z1 = room
    low = [s for s in solids(objects)
           if s[1][1] < floor_y + 1.0 and s[2][1] > floor_y + 0.01 and
           s[2][0] > x0 and s[1][0] < x1 and s[2][2] > z0 and s[1][2] < z1]
    problems = []
    nx, nz = int((x1 - x0) / GRID), int((z1 - z0) / GRID)

    def free(cx, cz):
        for _, lo, hi in low:
            if (lo[0] - WALKER_RADIUS < cx < hi[0] + WALKER_RADIUS and
                    lo[2] - WALKER_RADIUS < cz < hi[2] + WALKER_RADIUS):
                return False
        return (x0 + WALKER_RADIUS <= cx <= x1 - WALKER_RADIUS and
                z0 + WALKER_RADIUS <= cz <= z1 - WALKER_RADIUS)
    cell = lambda i, j: (x0 + (i + 0.5) * GRID, z0 + (j + 0.5) * GRID)  # noqa: E731
    start = (int((door[0] - x0) / GRID), int((door[1] - z0) / GRID))
    reached = set()
    if free(*cell(*start)):
        todo = [start]
        reached.add(start)
        while todo:
            i, j = todo.pop()
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = (i + di, j + dj)
                if 0 <= n[0] < nx and 0 <= n[1] < nz and n not in reached and free(*cell(*n)):
                    reached.add(n)
                    todo.append(n)
    else:
        problems.append("the doorway at %s is not free to stand in" % (door,))
    for path, p in _litter(objects):
        x, y, z = p
        if abs(y - floor_y) > 0.01 or not (x0 + half <= x <= x1 - half and
                                           z0 + half <= z <= z1 - half):
            problems.append("%s at (%.2f, %.2f, %.2f) is not on the café floor" % (path, x, y, z))
            continue
        for name, lo, hi in low:
            if lo[0] < x + half and hi[0] > x - half and lo[2] < z + half and hi[2] > z - half:
                problems.append("%s at (%.2f, %.2f) lies inside %s" % (path, x, z, name))
        r = int(SWEEP_REACH / GRID) + 1
        ci, cj = int((x - x0) / GRID), int((z - z0) / GRID)
        near = any((i, j) in reached and math.hypot(cell(i, j)[0] - x, cell(i, j)[1] - z) <= SWEEP_REACH
                   for i in range(ci - r, ci + r + 1) for j in range(cj - r, cj + r + 1))
        if not near:
            problems.append("%s at (%.2f, %.2f) cannot be reached from the door" % (path, x, z))
    return problems
