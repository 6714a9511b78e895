#!/usr/bin/env python3
"""Draws models into a PNG contact sheet, to look at them without the game: each model from
the front and three-quarters right, lit from above, as the engine would show it (x mirrored
back into the engine's frame). People can be posed at a time of a clip.

    tools/modelgen/preview.py OUT.png [NAME ...] [--clip walk --time 0.25] [--size 200]
"""
import argparse
import glob
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modellib import glb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def mat_trs(t, r, s=(1, 1, 1)):
    x, y, z, w = r
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), t[0]],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), t[1]],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), t[2]],
         [0, 0, 0, 1]]
    for i in range(3):
        for j in range(3):
            m[i][j] *= s[j]
    return m


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def apply(m, p, w=1.0):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] * w for i in range(3))


def sample(doc, binary, anim, node, path, t):
    for ch in anim["channels"]:
        if ch["target"]["node"] != node or ch["target"]["path"] != path:
            continue
        s = anim["samplers"][ch["sampler"]]
        times = glb.accessor_values(doc, binary, s["input"])
        out = glb.accessor_values(doc, binary, s["output"])
        width = len(out) // len(times)
        t = t % times[-1] if times[-1] else 0
        i = max(k for k in range(len(times)) if times[k] <= t)
        j = min(i + 1, len(times) - 1)
        f = 0 if j == i else (t - times[i]) / (times[j] - times[i])
        a, b = out[i * width:(i + 1) * width], out[j * width:(j + 1) * width]
        v = [x + (y - x) * f for x, y in zip(a, b)]
        if width == 4:
            n = math.sqrt(sum(c * c for c in v))
            v = [c / n for c in v]
        return v
    return None


def world_matrices(doc, binary, anim, t):
    nodes = doc["nodes"]
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    cache = {}

    def world(i):
        if i in cache:
            return cache[i]
        n = nodes[i]
        tr = n.get("translation", [0, 0, 0])
        rot = n.get("rotation", [0, 0, 0, 1])
        if anim is not None:
            tr = sample(doc, binary, anim, i, "translation", t) or tr
            rot = sample(doc, binary, anim, i, "rotation", t) or rot
        m = mat_trs(tr, rot)
        if i in parent:
            m = mul(world(parent[i]), m)
        cache[i] = m
        return m
    return [world(i) for i in range(len(nodes))]


def triangles(path, clip=None, t=0.0):
    """World-space triangles (a, b, c, colour, unlit) in the engine's frame."""
    with open(path, "rb") as f:
        doc, binary = glb.read(f.read())
    anim = None
    if clip:
        anim = next((a for a in doc.get("animations", []) if a["name"] == clip), None)
    worlds = world_matrices(doc, binary, anim, t)
    out = []
    for ni, node in enumerate(doc["nodes"]):
        if "mesh" not in node:
            continue
        joints = None
        if "skin" in node:
            skin = doc["skins"][node["skin"]]
            ibm = glb.accessor_values(doc, binary, skin["inverseBindMatrices"])
            joints = []
            for k, j in enumerate(skin["joints"]):
                col = ibm[16 * k:16 * k + 16]
                inv = [[col[c * 4 + r] for c in range(4)] for r in range(4)]
                joints.append(mul(worlds[j], inv))
        for prim in doc["meshes"][node["mesh"]]["primitives"]:
            a = prim["attributes"]
            pos = glb.accessor_values(doc, binary, a["POSITION"])
            col = glb.accessor_values(doc, binary, a["COLOR_0"])
            idx = glb.accessor_values(doc, binary, prim["indices"])
            unlit = "extensions" in doc["materials"][prim["material"]]
            jts = glb.accessor_values(doc, binary, a["JOINTS_0"]) if joints else None
            verts = []
            for v in range(len(pos) // 3):
                p = pos[3 * v:3 * v + 3]
                m = joints[jts[4 * v]] if joints else worlds[ni]
                q = apply(m, p)
                verts.append((-q[0], q[1], q[2]))  # back into the engine's frame
            for k in range(0, len(idx), 3):
                i0 = idx[k]
                out.append((verts[idx[k]], verts[idx[k + 1]], verts[idx[k + 2]],
                            col[3 * i0:3 * i0 + 3], unlit))
    return out


def render(tris, size, yaw, pitch=18):
    """A picture of the triangles, framed to fit, seen from `yaw` degrees right of the front."""
    pts = [p for t in tris for p in t[:3]]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    radius = max(0.05, math.sqrt(sum((b - a) ** 2 for a, b in zip(lo, hi))) / 2)
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    # The camera looks back at the model's front (+z) from in front of it.
    f = (-sy * cp, -sp, -cy * cp)
    r = (f[2], 0, -f[0])
    rn = math.sqrt(r[0] ** 2 + r[2] ** 2)
    r = (r[0] / rn, 0, r[2] / rn)
    u = (f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0])
    light = (0.35, 0.85, -0.4)
    ln = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ln for c in light)
    depth = [1e9] * (size * size)
    img = [(0.55, 0.6, 0.65)] * (size * size)
    scale = size / (2.2 * radius)
    for a, b, c, colour, unlit in tris:
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        n = (e1[2] * e2[1] - e1[1] * e2[2], e1[0] * e2[2] - e1[2] * e2[0],
             e1[1] * e2[0] - e1[0] * e2[1])  # left-handed: clockwise from the front
        nl = math.sqrt(sum(x * x for x in n)) or 1
        n = [x / nl for x in n]
        if sum(n[i] * f[i] for i in range(3)) > 0:
            continue  # faces away
        shade = 1.0 if unlit else 0.35 + 0.65 * max(0.0, sum(n[i] * light[i] for i in range(3)))
        rgb = tuple(min(1.0, ch * shade) for ch in colour)
        scr = []
        for p in (a, b, c):
            d = [p[i] - centre[i] for i in range(3)]
            scr.append((size / 2 + sum(d[i] * r[i] for i in range(3)) * scale,
                        size / 2 - sum(d[i] * u[i] for i in range(3)) * scale,
                        sum(d[i] * f[i] for i in range(3))))
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = scr
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-9:
            continue
        for py in range(max(0, int(min(y0, y1, y2))), min(size, int(max(y0, y1, y2)) + 1)):
            for px in range(max(0, int(min(x0, x1, x2))), min(size, int(max(x0, x1, x2)) + 1)):
                sx, sy2 = px + 0.5, py + 0.5
                w0 = ((x1 - sx) * (y2 - sy2) - (x2 - sx) * (y1 - sy2)) / area
                w1 = ((x2 - sx) * (y0 - sy2) - (x0 - sx) * (y2 - sy2)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                k = py * size + px
                if z < depth[k]:
                    depth[k] = z
                    img[k] = rgb
    return img


def srgb(c):
    c = max(0.0, min(1.0, c))
    return int(round(255 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)))


def write_png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width]
                                  for v in (srgb(p[0]), srgb(p[1]), srgb(p[2])))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                                  0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("names", nargs="*", help="model names (default: all)")
    ap.add_argument("--clip")
    ap.add_argument("--time", type=float, default=0.0)
    ap.add_argument("--size", type=int, default=200)
    ap.add_argument("--views", default="0,35", help="yaws to draw each model from")
    args = ap.parse_args()
    folder = os.path.join(ROOT, "assets", "models")
    names = args.names or sorted(os.path.basename(p)[:-4] for p in glob.glob(folder + "/*.glb"))
    views = [float(v) for v in args.views.split(",")]
    tiles = []
    for name in names:
        tris = triangles(os.path.join(folder, name + ".glb"), args.clip, args.time)
        tiles += [render(tris, args.size, yaw) for yaw in views]
    per_row = min(len(tiles), len(views) * max(1, 8 // len(views)))
    rows = (len(tiles) + per_row - 1) // per_row
    w, h = per_row * args.size, rows * args.size
    sheet = [(0.3, 0.3, 0.3)] * (w * h)
    for i, tile in enumerate(tiles):
        ox, oy = (i % per_row) * args.size, (i // per_row) * args.size
        for y in range(args.size):
            sheet[(oy + y) * w + ox:(oy + y) * w + ox + args.size] = \
                tile[y * args.size:(y + 1) * args.size]
    write_png(args.out, w, h, sheet)


if __name__ == "__main__":
    main()
