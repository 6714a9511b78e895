"""Things fixed to buildings: the café's door, windows, security cameras, a desk lamp."""
from .shapes import GLOW, box, prism, quad, span

GLASS = "#9fd3f2"
FRAME = "#eceff1"


def door(width, height, thick=0.08, wood="#7a4a26"):
    """A door leaf with its hinge edge on x = 0, spanning x 0..width and y 0..height, its
    faces toward ±z; a window in the upper part, a handle on each side near the far edge."""
    out = span((0.0, 0.0, -thick / 2), (width, height, thick / 2), wood)
    gx0, gx1 = width * 0.22, width * 0.78
    gy0, gy1 = height * 0.6, height * 0.86
    for sz in (-1, 1):
        z = sz * (thick / 2 + 0.002)
        f = (0, 0, sz)
        out += quad(((gx0 + gx1) / 2, (gy0 + gy1) / 2, z), (gx1 - gx0 + 0.08, gy1 - gy0 + 0.08),
                    "#5d4037", f)
        out += quad(((gx0 + gx1) / 2, (gy0 + gy1) / 2, z + sz * 0.002), (gx1 - gx0, gy1 - gy0),
                    GLASS, f)
        out += quad((width / 2, height * 0.25, z), (width * 0.6, height * 0.3), "#8d5a33", f)
        out += quad((width / 2, 0.08, z + sz * 0.002), (width - 0.04, 0.1), "#bdbdbd", f)
        hz = sz * (thick / 2 + 0.04)
        out += box((width - 0.18, height * 0.45, hz), (0.16, 0.03, 0.03), "#d4af37")
        out += box((width - 0.1, height * 0.45, sz * (thick / 2 + 0.02)), (0.03, 0.03, 0.04),
                   "#d4af37", over={"front" if sz > 0 else "back": None})
    return out


def window():
    """A window one unit square (its quad is scaled to size), looking toward -z from a wall
    just behind z = 0: frame, cross bars, glass and a sill."""
    out = quad((0, 0, 0.0), (0.96, 0.96), GLASS, (0, 0, -1))
    out += quad((0.18, 0.18, -0.002), (0.18, 0.5), "#cfeaf8", (0, 0, -1))
    t, dz = 0.07, 0.06
    for sy in (-1, 1):
        out += box((0, sy * (0.5 - t / 2), -dz / 2), (1.0, t, dz), FRAME, over={"back": None})
    for sx in (-1, 1):
        out += box((sx * (0.5 - t / 2), 0, -dz / 2), (t, 1.0 - 2 * t, dz), FRAME,
                   over={"back": None, "top": None, "bottom": None})
    out += box((0, 0, -0.02), (1.0 - 2 * t, 0.035, 0.04), FRAME,
               over={"back": None, "left": None, "right": None})
    out += box((0, 0, -0.02), (0.035, 1.0 - 2 * t, 0.04), FRAME,
               over={"back": None, "top": None, "bottom": None})
    out += box((0, -0.5 - 0.03, -0.08), (1.12, 0.06, 0.16), "#b0bec5", over={"back": None})
    return out


def cctv_body(size, col="#eeeeee"):
    """The camera's housing centred on its block, looking toward +z, with a sun hood and a
    red light beside where the lens (a part of its own) sits."""
    w, h, d = size
    out = box((0, 0, 0), (w * 0.8, h * 0.8, d), col, over={"back": "#bdbdbd"})
    out += box((0, h * 0.45, 0.03), (w, 0.02, d + 0.06), "#bdbdbd")
    out += quad((w * 0.28, h * 0.28, d / 2 + 0.002), (0.02, 0.02), "#ff1744", (0, 0, 1), mat=GLOW)
    return out


def cctv_lens(size):
    """The lens barrel centred on its block, its glass toward +y (the lens object is turned
    so that its y looks where the camera does)."""
    w, h, _ = size
    return prism(8, w * 0.42, w * 0.45, -h / 2, h / 2, "#212121", caps=(None, "#0d47a1"))


def cctv_mount(size, col="#9e9e9e"):
    w, h, _ = size
    return (box((0, 0, 0), (w * 0.5, h, w * 0.5), col, over={"bottom": None}) +
            box((0, h / 2 - 0.01, 0), (w * 1.6, 0.02, w * 1.6), col) +
            box((0, -h / 2 + 0.03, 0.05), (w * 0.6, w * 0.6, 0.1), "#757575"))


def desk_lamp(size, col="#212121"):
    """The lamp's base and stem, centred on the stand's block, under its glowing shade
    (a ball of its own)."""
    w, h, _ = size
    return (prism(8, 0.1, 0.09, -h / 2, -h / 2 + 0.03, col, caps=(None, col)) +
            box((0, 0.0, 0), (w * 0.5, h, w * 0.5), "#616161", over={"bottom": None}))
