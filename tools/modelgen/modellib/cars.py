"""The three cars. Each stands on the ground at its centre, length along +z (the front),
its wheels separate nodes named as the car's wheel objects are (WheelFL, WheelFR, WheelRL,
WheelRR: front/rear, left/right) and placed where they are, so that whatever turns the
wheel objects can turn these."""
import math

from .model import Model, Node
from .shapes import GLOW, box, extrude_x, face, hexa, prism, quad, transform
from .vmath import rot_z

WHEEL_RADIUS, WHEEL_WIDTH = 0.35, 0.24
WHEELS = (("WheelFL", -0.82, 1.35), ("WheelFR", 0.82, 1.35), ("WheelRL", -0.82, -1.3),
          ("WheelRR", 0.82, -1.3))
HALF_W = 0.9
GLASS = "#4a6572"
TYRE = "#212121"


def wheel(hub="#b0bec5"):
    """A wheel centred on its node, its axle along x."""
    r, hw = WHEEL_RADIUS, WHEEL_WIDTH / 2
    out = prism(8, r, r, -hw, hw, TYRE, caps=("#303030", "#303030"))
    out = transform(out, rot_z(90))
    for sx in (-1, 1):
        pts = [(sx * (hw + 0.004), 0.2 * math.sin(a * math.pi / 3), 0.2 * math.cos(a * math.pi / 3))
               for a in range(6)]
        out.append(face(pts, hub, (sx, 0, 0)))
    return out


def _arches(col="#1a1a1a"):
    """Dark wheel wells on the body's sides, behind the tyres."""
    out = []
    for _, x, z in WHEELS:
        sx = 1 if x > 0 else -1
        pts = [(sx * (HALF_W + 0.003), 0.35 + 0.43 * math.sin(a * math.pi / 4),
                z + 0.43 * math.cos(a * math.pi / 4)) for a in range(5)]
        out.append(face(pts, col, (sx, 0, 0)))
    return out


def _cabin(y0, y1, bottom_z, top_z, bottom_w, top_w, pillar_z, paint):
    """The glasshouse: windscreen, rear window and side windows on a tapered block with a
    painted roof, and a painted pillar down the middle of each side."""
    b0, b1 = bottom_z
    t0, t1 = top_z
    bw, tw = bottom_w / 2, top_w / 2
    corners = [(-bw, y0, b0), (bw, y0, b0), (bw, y0, b1), (-bw, y0, b1),
               (-tw, y1, t0), (tw, y1, t0), (tw, y1, t1), (-tw, y1, t1)]
    out = hexa(corners, GLASS, over={"bottom": None, "top": paint})
    if pillar_z is not None:
        for sx in (-1, 1):
            # The side leans in from bottom_w to top_w; the pillar follows it just outside.
            ya, yb = y0 + 0.02, y1 - 0.02
            xa, xb = (sx * (bw + (tw - bw) * (y - y0) / (y1 - y0) + 0.006) for y in (ya, yb))
            pts = [(xa, ya, pillar_z - 0.06), (xa, ya, pillar_z + 0.06),
                   (xb, yb, pillar_z + 0.06), (xb, yb, pillar_z - 0.06)]
            out.append(face(pts, paint, (sx, 0.3, 0)))
    return out


def _lights(front_z, rear_z, y, w=0.3, h=0.1, spread=0.58):
    out = []
    for sx in (-1, 1):
        out += quad((sx * spread, y, front_z + 0.004), (w, h), "#fff9c4", (0, 0, 1), mat=GLOW)
        out += quad((sx * spread, y, rear_z - 0.004), (w, h * 0.9), "#ff1744", (0, 0, -1),
                    mat=GLOW)
    return out


def _ends(front_z, rear_z, bumper="#424242", plate_y=0.45):
    out = []
    for z, f in ((front_z, 1), (rear_z, -1)):
        out += box((0, 0.36, z + f * 0.03), (HALF_W * 2 - 0.04, 0.14, 0.12), bumper,
                   over={"bottom": None, "back" if f > 0 else "front": None})
        out += quad((0, plate_y, z + f * 0.095), (0.42, 0.11), "#fafafa", (0, 0, f))
    return out


def _mirrors(z, y, col):
    out = []
    for sx in (-1, 1):
        out += box((sx * (HALF_W + 0.06), y, z), (0.12, 0.08, 0.06), col)
    return out


def _body(paint, profile, cabin, light_y, extra=()):
    z_front = max(p[0] for p in profile)
    z_rear = min(p[0] for p in profile)
    out = extrude_x(profile, -HALF_W, HALF_W, paint, over={0: None})
    out += _arches()
    out += _cabin(*cabin, paint=paint)
    out += _lights(z_front, z_rear, light_y)
    out += _ends(z_front, z_rear)
    out += quad((0, light_y, z_front + 0.004), (0.5, 0.12), "#263238", (0, 0, 1))
    out += _mirrors(cabin[2][1] - 0.05, cabin[0] + 0.08, paint)
    for part in extra:
        out += part
    return out


def car(name, body):
    nodes = [Node("Body", body)]
    for wname, x, z in WHEELS:
        nodes.append(Node(wname, wheel(), translation=(x, WHEEL_RADIUS, z), mesh_key="Wheel"))
    return Model(name, nodes)


def hatchback(paint="#e53935"):
    """A tall little hatchback with a near-upright tailgate and roof bars."""
    profile = [(-2.02, 0.3), (2.02, 0.3), (2.08, 0.6), (1.88, 0.86), (-1.96, 0.92), (-2.07, 0.6)]
    cabin = (0.9, 1.55, (-1.95, 0.75), (-1.82, 0.0), 1.72, 1.44)
    bars = []
    for sx in (-1, 1):
        bars += box((sx * 0.6, 1.58, -0.9), (0.05, 0.05, 1.6), "#9e9e9e", over={"bottom": None})
    body = _body(paint, profile, cabin + (-0.5,), 0.68, [bars])
    return car("car_hatchback", body)


def sedan(paint="#1e88e5"):
    """A three-box saloon: long bonnet, cabin in the middle, boot behind."""
    profile = [(-2.08, 0.3), (2.08, 0.3), (2.1, 0.62), (1.95, 0.82), (0.9, 0.9),
               (-1.6, 0.92), (-2.1, 0.84), (-2.12, 0.6)]
    cabin = (0.88, 1.42, (-1.3, 0.85), (-0.95, 0.15), 1.7, 1.36)
    return car("car_sedan", _body(paint, profile, cabin + (-0.4,), 0.66))


def sports(paint="#212121", accent="#e53935"):
    """A low sports coupé with a rear wing and a racing stripe."""
    profile = [(-2.08, 0.28), (2.08, 0.28), (2.12, 0.52), (1.7, 0.72), (-1.8, 0.8),
               (-2.1, 0.72), (-2.12, 0.5)]
    cabin = (0.74, 1.14, (-1.2, 0.7), (-0.75, -0.05), 1.66, 1.3)
    def bonnet(z):  # the height of the bonnet's edge (1.7, 0.72)-(-1.8, 0.8), just above it
        return 0.72 + (1.7 - z) * 0.08 / 3.5 + 0.004
    stripe = [face([(-0.15, bonnet(1.7), 1.7), (0.15, bonnet(1.7), 1.7), (0.15, bonnet(0.7), 0.7),
                    (-0.15, bonnet(0.7), 0.7)], accent, (0, 1, 0))]
    wing = box((0, 1.0, -1.9), (1.7, 0.04, 0.3), paint)
    for sx in (-1, 1):
        wing += box((sx * 0.6, 0.88, -1.88), (0.05, 0.2, 0.1), "#424242",
                    over={"bottom": None, "top": None})
        x = sx * (HALF_W + 0.004)  # between the wheel wells
        stripe.append(face([(x, 0.5, 0.88), (x, 0.5, -0.84), (x, 0.56, -0.84), (x, 0.56, 0.88)],
                           accent, (sx, 0, 0)))
    return car("car_sports", _body(paint, profile, cabin + (-0.35,), 0.58, [stripe, wing]))
