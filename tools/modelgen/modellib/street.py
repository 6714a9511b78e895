"""The street furniture: lamps, trees, benches, kerbs and fences. Origins are on the ground."""
from .shapes import box, extrude_x, ico, prism, span

POST = "#37474f"


def street_lamp(height=4.0):
    """A lamp post; its light (a glowing ball of its own) sits on top, at height + 0.1."""
    out = prism(8, 0.16, 0.11, 0.0, 0.45, POST, caps=(None, POST))
    out += prism(6, 0.07, 0.055, 0.45, height - 0.05, POST, caps=(None, None))
    out += prism(8, 0.1, 0.08, height - 0.1, height - 0.02, "#263238", caps=("#263238", None))
    out += prism(6, 0.3, 0.06, height + 0.24, height + 0.42, "#263238", caps=("#212121", None))
    out += prism(4, 0.015, 0.015, height - 0.05, height + 0.26, "#263238", caps=(None, None))
    return out


def tree_round(s=1.0, trunk="#6d4c41", greens=("#4caf50", "#388e3c", "#66bb6a")):
    """A broad-leaved tree: the crown of three rough balls over a tapering trunk."""
    out = prism(6, 0.2 * s, 0.12 * s, 0.0, 2.4 * s, trunk, caps=(None, None))
    out += ico((0, 3.2 * s, 0), 1.35 * s, greens[0], squash=(1.05, 0.85, 1.05), jitter=0.1, seed=4)
    out += ico((0.7 * s, 3.75 * s, 0.35 * s), 0.85 * s, greens[1], jitter=0.12, seed=7)
    out += ico((-0.75 * s, 2.85 * s, -0.4 * s), 0.8 * s, greens[2], jitter=0.12, seed=9)
    out += ico((-0.2 * s, 3.9 * s, -0.6 * s), 0.7 * s, greens[1], jitter=0.12, seed=2)
    return out


def tree_pine(s=1.0, trunk="#5d4037", greens=("#2e7d32", "#388e3c", "#43a047")):
    """A conifer: three stacked cones over a trunk; the lowest boughs start above a walker's
    head, so someone beside the trunk is not inside the tree."""
    out = prism(6, 0.18 * s, 0.12 * s, 0.0, 2.2 * s, trunk, caps=(None, None))
    for i, (y, r, hgt) in enumerate(((1.85, 1.35, 1.6), (2.75, 1.05, 1.5), (3.6, 0.72, 1.4))):
        out += prism(8, r * s, 0, y * s, (y + hgt) * s, greens[i], caps=(greens[i], None),
                     phase=0.3 * i)
    return out


def bench(length=1.8, wood="#a1887f", iron="#37474f"):
    """A park bench: slatted seat at 0.45, the back toward +z (its sitters look to -z)."""
    out = []
    for i in range(3):
        z = -0.17 + i * 0.17
        out += box((0, 0.45, z), (length, 0.05, 0.14), wood)
    for i in range(2):
        y = 0.66 + i * 0.2
        out += box((0, y, 0.23 + i * 0.02), (length, 0.12, 0.04), wood)
    for sx in (-1, 1):
        x = sx * (length / 2 - 0.15)
        out += box((x, 0.21, -0.17), (0.05, 0.42, 0.05), iron, over={"bottom": None})
        out += box((x, 0.45, 0.22), (0.05, 0.9, 0.05), iron, over={"bottom": None})
        out += box((x, 0.4, 0.02), (0.04, 0.04, 0.44), iron)
        out += box((x, 0.64, -0.02), (0.05, 0.04, 0.42), iron)
    return out


def kerb(length=1.0, height=0.15, depth=0.3, col="#b0bec5"):
    """A kerb stone along x, chamfered on its street side (-z); scaled along x it stays true."""
    profile = [(-depth / 2, 0.0), (depth / 2, 0.0), (depth / 2, height),
               (-depth / 2 + 0.05, height), (-depth / 2, height - 0.05)]
    return extrude_x(profile, -length / 2, length / 2, col, over={0: None})


def fence(length=2.0, height=1.0, col="#eceff1", post="#cfd8dc"):
    """A picket fence panel along x between two posts, centred on x = 0."""
    out = []
    for sx in (-1, 1):
        out += box((sx * length / 2, (height + 0.1) / 2, 0), (0.09, height + 0.1, 0.09), post,
                   over={"bottom": None}, top=(0.6, 0.6))
    for y in (height * 0.3, height * 0.75):
        out += box((0, y, 0.04), (length, 0.07, 0.03), post,
                   over={"left": None, "right": None})
    n = int(round(length / 0.2))
    for i in range(n - 1):
        x = -length / 2 + (i + 1) * length / n
        out += box((x, height * 0.45, -0.0), (0.08, height * 0.9, 0.02), col,
                   over={"bottom": None}, top=(0.4, 1.0))
    return out


def wall_segment(length=2.0, height=1.0, col="#bcaaa4", cap="#d7ccc8"):
    """A low garden wall along x with a capping stone."""
    return (span((-length / 2, 0, -0.12), (length / 2, height, 0.12), col,
                 over={"bottom": None}) +
            span((-length / 2 - 0.02, height, -0.16), (length / 2 + 0.02, height + 0.06, 0.16),
                 cap))
