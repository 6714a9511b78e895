"""Furniture of the café, the home, the office and the shops. Each builder takes the
(width, height, depth) of the block it stands for and builds it standing on y = 0, centred
on x and z, with its front toward -z (see place.py for turning it)."""
from .shapes import GLOW, box, ico, prism, quad, span, transform
from .vmath import rot_x

HIDDEN = {"bottom": None}        # faces on the floor are never seen
AGAINST_WALL = {"bottom": None, "back": None}

METAL_DARK = "#37474f"
METAL = "#90a4ae"
WOOD = "#a1887f"
WOOD_DARK = "#5d4037"


def legs(w, d, h, t, col, inset=0.03):
    """Four square legs under a top of w x d, from the floor to height h."""
    out = []
    for sx in (-1, 1):
        for sz in (-1, 1):
            x = sx * (w / 2 - inset - t / 2)
            z = sz * (d / 2 - inset - t / 2)
            out += box((x, h / 2, z), (t, h, t), col, over={"bottom": None, "top": None})
    return out


def table(size, col=WOOD, leg_col=None):
    w, h, d = size
    top = 0.05
    return (box((0, h - top / 2, 0), (w, top, d), col) +
            legs(w, d, h - top, 0.06, leg_col or col))


def desk(size, col=WOOD_DARK, trim="#3e2723", panel=True):
    """A work desk: the sitter's side is -z; a modesty panel closes the +z side, a drawer
    pedestal stands on the right."""
    w, h, d = size
    top = 0.05
    ph = h - top
    out = box((0, h - top / 2, 0), (w, top, d), col)
    out += box((-w / 2 + 0.04, ph / 2, 0), (0.05, ph, d - 0.06), trim, over=HIDDEN)
    ped_w = min(0.45, w * 0.3)
    px = w / 2 - ped_w / 2 - 0.02
    out += box((px, ph / 2, 0), (ped_w, ph, d - 0.06), trim, over=HIDDEN)
    for i in range(3):
        y = ph * (0.2 + 0.3 * i)
        out += quad((px, y, -d / 2 + 0.028), (ped_w - 0.06, ph * 0.24), col, (0, 0, -1))
        out += quad((px, y + ph * 0.06, -d / 2 + 0.026), (0.1, 0.02), "#d7ccc8", (0, 0, -1))
    if panel:
        out += box((0, ph * 0.55, d / 2 - 0.04), (w - 0.1, ph * 0.7, 0.03), trim, over=HIDDEN)
    return out


def gaming_desk(size):
    """The café's PC desk: a black top with a glowing edge on two slab legs."""
    w, h, d = size
    top = 0.04
    out = box((0, h - top / 2, 0), (w, top, d), "#263238")
    out += quad((0, h - top / 2, -d / 2 - 0.002), (w - 0.02, top * 0.5), "#26c6da", (0, 0, -1),
                mat=GLOW)
    for sx in (-1, 1):
        out += box((sx * (w / 2 - 0.05), (h - top) / 2, 0), (0.05, h - top, d - 0.1), "#37474f",
                   over=HIDDEN)
    out += box((0, h * 0.45, d / 2 - 0.08), (w - 0.12, h * 0.5, 0.02), "#37474f", over=HIDDEN)
    return out


def counter(size, col, top_col="#eceff1", register=True, showcase=False, snacks=False):
    """A shop counter served over from the +z side; customers see the -z front."""
    w, h, d = size
    top = 0.05
    out = box((0, h - top / 2, -0.02), (w + 0.08, top, d + 0.06), top_col)
    body_h = h - top
    over = dict(HIDDEN)
    if showcase:
        over["front"] = "#b3e5fc"
    out += box((0, body_h / 2 + 0.04, 0), (w, body_h - 0.08, d), col, over=over)
    out += box((0, 0.04, 0.03), (w - 0.06, 0.08, d - 0.06), "#212121", over=HIDDEN)
    # A stripe along the front, the shop's colour a shade lighter.
    out += quad((0, body_h * 0.78, -d / 2 - 0.004), (w, 0.07), "#ffca28", (0, 0, -1))
    if showcase:
        for i, c in enumerate(("#ffd54f", "#90a4ae", "#ef5350", "#8d6e63")):
            x = -w / 2 + (i + 0.7) * w / 4.5
            out += box((x, body_h * 0.55, 0), (0.22, 0.14, 0.2), c, over=HIDDEN)
    if register:
        rx = w / 2 - 0.4
        out += box((rx, h + 0.06, 0.1), (0.38, 0.12, 0.34), "#37474f", over=HIDDEN)
        out += box((rx, h + 0.2, 0.18), (0.3, 0.16, 0.05), "#263238", over=HIDDEN)
        out += quad((rx, h + 0.2, 0.153), (0.26, 0.12), "#69f0ae", (0, 0, -1), mat=GLOW)
    if snacks:
        for i, c in enumerate(("#e53935", "#fbc02d", "#43a047", "#1e88e5", "#fb8c00")):
            x = -w / 2 + 0.35 + i * 0.32
            out += box((x, h + 0.09, 0.05), (0.16, 0.18, 0.12), c, over=HIDDEN)
    return out


def shelf_unit(size, boards, col=METAL, board_col="#cfd8dc"):
    """Open shelving: uprights and boards (at the given heights of their tops), its back to
    a wall."""
    w, h, d = size
    out = []
    bays = max(1, int(round(w / 2.2)))
    for i in range(bays + 1):
        x = -w / 2 + 0.03 + i * (w - 0.06) / bays
        out += box((x, h / 2, 0), (0.06, h, d), col, over=AGAINST_WALL)
    for y in boards:
        out += box((0, y - 0.02, 0), (w - 0.08, 0.04, d - 0.04), board_col, over=AGAINST_WALL)
    return out


def bookshelf(size, col="#6d4c41"):
    w, h, d = size
    out = []
    for sx in (-1, 1):
        out += box((sx * (w / 2 - 0.025), h / 2, 0), (0.05, h, d), col, over=AGAINST_WALL)
    out += box((0, h - 0.025, 0), (w, 0.05, d), col, over={"back": None})
    levels = 4
    books = ("#c62828", "#1565c0", "#2e7d32", "#f9a825", "#6a1b9a", "#ef6c00", "#00838f")
    out += quad((0, h / 2, d / 2 - 0.01), (w - 0.1, h - 0.05), "#4e342e", (0, 0, -1))
    n = 0
    for i in range(levels):
        y = 0.05 + i * (h - 0.1) / levels
        out += box((0, y, 0), (w - 0.1, 0.04, d - 0.02), col, over=AGAINST_WALL)
        # Two runs of books per board, different heights and colours.
        for k, (x0, x1) in enumerate(((-w / 2 + 0.1, -0.15), (0.1, w / 2 - 0.2))):
            bh = (h - 0.1) / levels * (0.6 + 0.12 * ((i + k) % 3))
            out += span((x0, y + 0.02, -d / 2 + 0.08), (x1, y + 0.02 + bh, d / 2 - 0.04),
                        books[n % len(books)], over=AGAINST_WALL)
            n += 1
    return out


def filing_cabinet(size, col=METAL):
    w, h, d = size
    out = box((0, h / 2, 0), (w, h, d), col, over=AGAINST_WALL)
    for i in range(3):
        y = h * (i + 0.5) / 3
        out += quad((0, y, -d / 2 - 0.003), (w - 0.08, h / 3 - 0.06), "#b0bec5", (0, 0, -1))
        out += quad((0, y + h / 12, -d / 2 - 0.006), (0.18, 0.03), "#455a64", (0, 0, -1))
    return out


def gaming_chair(size, seat="#d32f2f", frame="#212121"):
    """A racing-style office chair; its sitter looks toward -z."""
    w, _, d = size
    out = []
    for rot in (0, 1):
        sz = (0.56, 0.03, 0.06) if rot == 0 else (0.06, 0.03, 0.56)
        out += box((0, 0.05, 0), sz, frame, over=HIDDEN)
    out += prism(6, 0.03, 0.03, 0.06, 0.42, "#757575", caps=(None, None))
    out += box((0, 0.46, 0), (w, 0.09, d), seat, top=(0.95, 0.95))
    out += box((0, 0.85, d / 2 - 0.06), (w * 0.88, 0.7, 0.09), frame, top=(0.8, 1.0),
               over={"front": seat})
    out += quad((0, 0.85, d / 2 - 0.106), (0.1, 0.6), "#fafafa", (0, 0, -1))
    out += box((0, 1.27, d / 2 - 0.06), (w * 0.55, 0.13, 0.1), seat)
    for sx in (-1, 1):
        out += box((sx * (w / 2 - 0.03), 0.62, 0), (0.05, 0.04, d * 0.6), frame)
        out += box((sx * (w / 2 - 0.03), 0.55, 0.05), (0.04, 0.12, 0.04), frame,
                   over={"top": None, "bottom": None})
    return out


def chair(size, col="#455a64", seat_col=None):
    """A plain chair; its sitter looks toward -z."""
    w, h, d = size
    out = legs(w, d, h - 0.05, 0.04, METAL_DARK, inset=0.02)
    out += box((0, h - 0.025, 0), (w, 0.05, d), seat_col or col)
    out += box((0, h + 0.28, d / 2 - 0.03), (w, 0.42, 0.04), col)
    return out


def stool(size):
    """A bar stool the height of the primitive it replaces (twice its block's height)."""
    r = size[0] / 2
    h = size[1] * 2
    return (prism(8, r, r * 0.95, h - 0.07, h, "#b71c1c", caps=("#7f0000", "#c62828")) +
            prism(5, 0.025, 0.025, 0.06, h - 0.07, "#b0bec5", caps=(None, None)) +
            prism(8, r * 0.75, r * 0.6, 0.0, 0.04, "#78909c", caps=(None, "#90a4ae")) +
            prism(8, r * 0.6, r * 0.6, h * 0.35, h * 0.37, "#b0bec5", caps=(None, None)))


def bean_bag(size, col):
    w, h, _ = size
    r = w / 2
    return (prism(8, r * 0.85, r, 0.0, h * 0.45, col, caps=(None, col)) +
            prism(8, r, r * 0.55, h * 0.45, h * 0.9, col, caps=(None, col)) +
            prism(8, r * 0.55, 0, h * 0.9, h, col))


def bed(size, frame=WOOD, blanket="#5c6bc0"):
    """The head end is at -z."""
    w, h, d = size
    out = box((0, 0.15, 0), (w, 0.3, d), frame, over=HIDDEN)
    out += box((0, 0.4, 0), (w - 0.1, 0.2, d - 0.1), "#eceff1", over={"bottom": None})
    out += box((0, h - 0.06, 0.25), (w - 0.04, 0.1, d - 0.55), blanket, over=HIDDEN)
    out += box((0, 0.2 + h * 0.4, -d / 2 + 0.04), (w, 0.4 + h * 0.8, 0.08), frame, over=HIDDEN)
    return out


def pillow(size, col="#eceff1"):
    w, h, d = size
    return box((0, h / 2, 0), (w, h, d), col, top=(0.92, 0.7), over=HIDDEN)


def sofa(size, col="#8d6e63", cushion="#a1887f"):
    """Its sitters look toward -z."""
    w, h, d = size
    arm = 0.18
    out = box((0, 0.2, 0), (w, 0.4, d), col, over=HIDDEN)
    inner = w - 2 * arm
    for sx in (-1, 1):
        out += box((sx * inner / 4, 0.47, -0.08), (inner / 2 - 0.02, 0.14, d - 0.25), cushion,
                   over=HIDDEN)
        out += box((sx * (w / 2 - arm / 2), 0.3 + 0.01, 0), (arm, 0.62, d), col, over=HIDDEN)
    out += box((0, (0.4 + h) / 2 + 0.05, d / 2 - 0.12), (inner, h - 0.3, 0.24), col,
               over=HIDDEN, top=(1.0, 0.7))
    return out


def _picture(cx, cy, z, w, h, scene):
    """A screen's picture: bands and shapes given as (x0, y0, x1, y1, colour) fractions."""
    out = []
    for i, (x0, y0, x1, y1, col) in enumerate(scene):
        out += quad((cx + (x0 + x1 - 1) / 2 * w, cy + (y0 + y1 - 1) / 2 * h, z - 0.001 * i),
                    ((x1 - x0) * w, (y1 - y0) * h), col, (0, 0, -1), mat=GLOW)
    return out


GAME_SCREEN = ((0, 0, 1, 1, "#1a237e"), (0, 0, 1, 0.35, "#2e7d32"), (0.1, 0.35, 0.22, 0.6, "#ffb300"),
               (0.65, 0.55, 0.9, 0.62, "#8d6e63"), (0.72, 0.75, 0.82, 0.88, "#fff59d"),
               (0.05, 0.9, 0.35, 0.95, "#ef5350"))
RACE_SCREEN = ((0, 0, 1, 1, "#4fc3f7"), (0, 0, 1, 0.45, "#558b2f"), (0.3, 0, 0.7, 0.45, "#424242"),
               (0.48, 0.05, 0.52, 0.4, "#fafafa"), (0.42, 0.08, 0.58, 0.2, "#e53935"),
               (0.75, 0.7, 0.9, 0.85, "#fff176"))
DESKTOP_SCREEN = ((0, 0, 1, 1, "#0d47a1"), (0, 0, 1, 0.08, "#263238"), (0.05, 0.55, 0.45, 0.9, "#eceff1"),
                  (0.5, 0.25, 0.95, 0.75, "#fafafa"), (0.55, 0.6, 0.9, 0.7, "#1e88e5"),
                  (0.02, 0.01, 0.06, 0.07, "#4caf50"))
NEWS_SCREEN = ((0, 0, 1, 1, "#263238"), (0, 0, 1, 0.2, "#c62828"), (0.1, 0.3, 0.55, 0.85, "#90a4ae"),
               (0.6, 0.6, 0.92, 0.8, "#eceff1"), (0.6, 0.35, 0.85, 0.5, "#b0bec5"))


def screen_panel(w, h, depth, scene, bezel="#212121", back=True):
    """A flat screen centred on the origin, its picture on the -z side."""
    out = box((0, 0, 0), (w, h, depth), bezel, over={"front": bezel})
    out += _picture(0, 0, -depth / 2 - 0.002, w * 0.94, h * 0.9, scene)
    if back:
        out += box((0, 0, depth / 2 + 0.03), (w * 0.6, h * 0.6, 0.06), bezel,
                   over={"front": None})
    return out


def monitor(size, scene=GAME_SCREEN, stand=0.16):
    """A monitor the size of its screen block (centred on it), with a stand reaching `stand`
    below its lower edge (0: no stand)."""
    w, h, d = size
    out = screen_panel(w, h, d, scene)
    if stand:
        out += box((0, -h / 2 - stand / 2 + 0.02, d / 2 + 0.05), (0.06, stand + 0.04, 0.04),
                   "#424242", over={"top": None})
        out += box((0, -h / 2 - stand + 0.01, 0.06), (0.26, 0.02, 0.2), "#424242",
                   over={"bottom": None})
    return out


def monitor_stand(size):
    w, h, d = size
    return (box((0, 0.01, 0), (w * 2, 0.02, d * 1.5), "#424242", over=HIDDEN) +
            box((0, h / 2, 0.02), (0.05, h, 0.04), "#424242", over=HIDDEN))


def tv(size, scene=RACE_SCREEN, foot=0.19):
    w, h, d = size
    out = screen_panel(w, h, d, scene)
    if foot:
        out += box((0, -h / 2 - foot / 2, 0.04), (0.08, foot, 0.04), "#212121", over={"top": None})
        out += box((0, -h / 2 - foot + 0.01, 0.02), (0.5, 0.02, 0.25), "#212121",
                   over={"bottom": None})
    return out


def pc_tower(size, body="#263238", light="#e040fb"):
    """A PC case centred on its block; its front (-z) has a light strip and a button, its
    sides a window onto the glowing insides."""
    w, h, d = size
    out = box((0, 0, 0), (w, h, d), body, over={"front": "#37474f"})
    out += quad((0, 0, -d / 2 - 0.002), (0.015, h * 0.8), light, (0, 0, -1), mat=GLOW)
    out += quad((0, h * 0.42, -d / 2 - 0.003), (0.03, 0.03), "#69f0ae", (0, 0, -1), mat=GLOW)
    for sx in (-1, 1):
        out += quad((sx * (w / 2 + 0.002), h * 0.08, 0.02), (d * 0.7, h * 0.6), "#4a148c",
                    (sx, 0, 0), mat=GLOW)
        out += quad((sx * (w / 2 + 0.003), h * 0.1, 0.02), (d * 0.35, h * 0.2), "#80deea",
                    (sx, 0, 0), mat=GLOW)
    return out


def keyboard(size, base="#212121", keys="#eceff1", light="#00e5ff"):
    """A keyboard centred on its block, with a mouse on a pad to its right."""
    w, h, d = size
    out = box((0, 0, 0), (w, h, d), base, top=(1.0, 0.92), over=HIDDEN)
    rows = 4
    for i in range(rows):
        z = -d / 2 + (i + 0.7) * d / (rows + 0.6)
        kw = w * (0.5 if i == 0 else 0.92)
        out += quad((0, h / 2 + 0.002, z), (kw, d / (rows + 1.8)), keys, (0, 1, 0))
    out += quad((0, -h / 2 + 0.004, -d / 2 - 0.002), (w * 0.96, 0.006), light, (0, 0, -1), mat=GLOW)
    mx = w / 2 + 0.14
    out += quad((mx, -h / 2 + 0.002, 0), (0.22, 0.19), "#37474f", (0, 1, 0))
    out += box((mx, -h / 2 + 0.02, 0.0), (0.06, 0.035, 0.1), base, top=(0.7, 0.6), over=HIDDEN)
    return out


def console_box(size, body="#eceff1", accent="#1e88e5"):
    w, h, d = size
    out = box((0, 0, 0), (w, h, d), body, over={"bottom": None, "front": "#cfd8dc"})
    out += quad((0, h / 2 + 0.002, 0.02), (w * 0.8, d * 0.5), "#b0bec5", (0, 1, 0))
    out += quad((0, -h * 0.1, -d / 2 - 0.002), (w * 0.7, 0.01), accent, (0, 0, -1), mat=GLOW)
    out += quad((w * 0.3, h * 0.2, -d / 2 - 0.003), (0.02, 0.02), "#76ff03", (0, 0, -1), mat=GLOW)
    return out


def gamepad(size, body="#212121"):
    w, h, d = size
    out = box((0, 0, 0.01), (w * 0.6, h, d * 0.7), body, top=(0.9, 0.8), over=HIDDEN)
    for sx in (-1, 1):
        out += box((sx * w * 0.32, -h * 0.1, -0.01), (w * 0.3, h * 0.8, d * 0.95), body,
                   top=(0.8, 0.8), over=HIDDEN)
    for i, (x, z, c) in enumerate(((0.35, 0.0, "#ef5350"), (0.25, -0.015, "#66bb6a"),
                                   (-0.3, 0.0, "#9e9e9e"))):
        out += quad((x * w, h / 2 + 0.002, z), (0.018, 0.018), c, (0, 1, 0))
    return out


def tv_stand(size, col="#37474f"):
    w, h, d = size
    out = box((0, h / 2 + 0.03, 0), (w, h - 0.06, d), col, over=AGAINST_WALL)
    out += box((0, 0.015, 0), (w - 0.1, 0.03, d - 0.1), "#212121", over=AGAINST_WALL)
    for sx in (-1, 1):
        out += quad((sx * w / 4, h * 0.45, -d / 2 - 0.003), (w / 2 - 0.06, h * 0.6), "#455a64",
                    (0, 0, -1))
        out += quad((sx * 0.06, h * 0.55, -d / 2 - 0.006), (0.02, 0.12), "#b0bec5", (0, 0, -1))
    return out


def fridge(size, body="#eceff1"):
    """A drinks fridge with a lit glass door."""
    w, h, d = size
    out = box((0, h / 2, 0), (w, h, d), body, over=AGAINST_WALL)
    out += quad((0, h * 0.46, -d / 2 - 0.003), (w * 0.8, h * 0.78), "#b3e5fc", (0, 0, -1), mat=GLOW)
    drinks = ("#e53935", "#fb8c00", "#43a047", "#1e88e5")
    for row in range(3):
        y = h * (0.16 + row * 0.24)
        for k in range(4):
            x = -w * 0.3 + k * w * 0.2
            out += quad((x, y, -d / 2 - 0.006), (w * 0.12, h * 0.14), drinks[(row + k) % 4],
                        (0, 0, -1), mat=GLOW)
    out += quad((0, h * 0.93, -d / 2 - 0.003), (w * 0.8, h * 0.08), "#e53935", (0, 0, -1),
                mat=GLOW)
    out += box((w * 0.36, h * 0.5, -d / 2 - 0.025), (0.03, h * 0.3, 0.03), "#90a4ae",
               over={"back": None})
    return out


def plant(size, pot="#8d6e63", leaves=("#2e7d32", "#43a047", "#388e3c")):
    w, h, _ = size
    r = w / 2
    out = prism(6, r * 0.6, r * 0.8, 0.0, h * 0.32, pot, caps=(None, "#4e342e"))
    out += ico((0, h * 0.52, 0), r * 1.15, leaves[0], squash=(1.0, 0.8, 1.0), jitter=0.12,
               seed=1)
    out += ico((r * 0.45, h * 0.72, -r * 0.25), r * 0.75, leaves[1], jitter=0.15, seed=2)
    out += ico((-r * 0.4, h * 0.78, r * 0.3), r * 0.7, leaves[2], jitter=0.1, seed=3)
    return out


def pallet(size, col="#a1887f"):
    w, h, d = size
    out = []
    for i in range(3):
        x = -w / 2 + 0.05 + i * (w - 0.1) / 2
        out += box((x, h * 0.35, 0), (0.1, h * 0.7, d), "#8d6e63", over=HIDDEN)
    for i in range(5):
        z = -d / 2 + 0.06 + i * (d - 0.12) / 4
        out += box((0, h * 0.85, z), (w, h * 0.3, 0.12), col, over=HIDDEN)
    return out


def cardboard_box(size, col="#c49a6c"):
    w, h, d = size
    out = box((0, h / 2, 0), (w, h, d), col, over=HIDDEN)
    out += quad((0, h + 0.002, 0), (w * 0.22, d + 0.004), "#d7b98e", (0, 1, 0))
    out += quad((w * 0.15, h * 0.6, -d / 2 - 0.002), (w * 0.35, h * 0.25), "#fafafa", (0, 0, -1))
    out += quad((-w * 0.2, h * 0.35, -d / 2 - 0.002), (w * 0.12, h * 0.12), "#263238", (0, 0, -1))
    return out


def paint_bucket(size, col="#1e88e5", paint="#ef6c00"):
    w, h, _ = size
    r = w / 2
    out = prism(8, r * 0.85, r, 0.0, h * 0.85, col, caps=(None, paint))
    out += prism(8, r * 1.02, r * 1.02, h * 0.75, h * 0.85, "#eceff1", caps=(None, None))
    # The handle: three bars over the top.
    out += box((0, h * 1.1, 0), (w * 0.5, 0.02, 0.02), "#9e9e9e")
    for sx in (-1, 1):
        out += box((sx * w * 0.37, h * 0.98, 0), (0.02, h * 0.28, 0.02), "#9e9e9e",
                   over={"top": None, "bottom": None}, top=(1.0, 1.0), shift=(-sx * w * 0.1, 0))
    return out


def ladder(size, col="#8d6e63"):
    w, h, d = size
    out = []
    for sx in (-1, 1):
        out += box((sx * (w / 2 - 0.03), h / 2, 0), (0.06, h, d), col, over=HIDDEN)
    for i in range(7):
        y = 0.3 + i * (h - 0.45) / 6
        out += box((0, y, 0), (w - 0.12, 0.04, d * 0.6), "#a1887f",
                   over={"left": None, "right": None})
    return out


def easel(size, wood="#8d6e63"):
    """A painter's easel; the canvas looks toward -z."""
    w, h, _ = size
    out = []
    for sx in (-1, 1):
        out += box((sx * w * 0.3, h * 0.48, 0), (0.05, h * 0.96, 0.05), wood,
                   top=(1.0, 1.0), shift=(-sx * w * 0.22, 0), over={"bottom": None})
    out += box((0, h * 0.45, 0.3), (0.05, h * 0.9, 0.05), wood, shift=(0, -0.3),
               over={"bottom": None})
    out += box((0, h * 0.38, -0.03), (w * 0.7, 0.04, 0.1), wood)
    cw, ch = w * 0.62, h * 0.4
    out += box((0, h * 0.38 + 0.02 + ch / 2, -0.02), (cw, ch, 0.03), "#fafafa",
               over={"bottom": None})
    cy = h * 0.38 + 0.02 + ch / 2
    for i, (x, y, sw, sh, c) in enumerate(((-0.15, 0.1, 0.5, 0.2, "#42a5f5"),
                                          (0.1, -0.15, 0.6, 0.25, "#66bb6a"),
                                          (-0.2, -0.05, 0.2, 0.3, "#ef5350"),
                                          (0.22, 0.22, 0.18, 0.18, "#ffca28"))):
        out += quad((x * cw, cy + y * ch, -0.037 - 0.001 * i), (sw * cw, sh * ch), c, (0, 0, -1))
    return out


def drawing_desk(size, col="#6a1b9a"):
    """A designer's table with a drawing board and sketches on it."""
    w, h, d = size
    out = legs(w, d, h - 0.05, 0.06, "#4a148c")
    out += box((0, h - 0.025, 0), (w, 0.05, d), col)
    out += box((0, h + 0.015, -0.05), (w * 0.7, 0.03, d * 0.75), "#f5f5f5", over={"bottom": None})
    for i, (x, z, c) in enumerate(((-0.2, -0.05, "#ffca28"), (0.15, 0.1, "#26c6da"),
                                   (0.25, -0.2, "#ef5350"))):
        out += quad((x * w, h + 0.032 + 0.001 * i, z * d), (w * 0.16, d * 0.2), c, (0, 1, 0))
    return out


def wall_clock(size, rim="#ffd54f"):
    """A round clock looking toward -z."""
    w, h, _ = size
    r = h / 2
    disc = prism(8, r, r, -0.025, 0.025, rim, caps=("#fafafa", rim))
    out = transform(disc, rot_x(90))
    out += quad((0, r * 0.25, -0.03), (0.025, r * 0.55), "#212121", (0, 0, -1))
    out += quad((r * 0.18, 0, -0.031), (r * 0.4, 0.025), "#212121", (0, 0, -1))
    for x, y in ((0, 0.8), (0.8, 0), (0, -0.8), (-0.8, 0)):
        out += quad((x * r, y * r, -0.03), (0.03, 0.03), "#455a64", (0, 0, -1))
    return out
