"""People: one body plan built to a look (build, skin, hair, clothes, extras), skinned over
nine joints, with three clips.

The origin is between the feet, +y up, the face toward +z. Joints: hips (root), spine and
the legs under it, head and both arms under the spine, a foot under each leg; "_l" is the
person's left (-x). Every vertex follows one joint. Clips (joint rotations, and the hips'
height in "walk"): "walk" (1 s, two steps), "idle" (4 s of breathing and looking about),
"talk" (2 s of gesturing with the right hand and nodding); each ends where it starts.
"""
import math

from .model import Model, Node, Skin
from .shapes import box, face, ico, prism, quad, transform
from .vmath import quat_euler

JOINTS = ("hips", "spine", "head", "arm_l", "arm_r", "leg_l", "leg_r", "foot_l", "foot_r")
PARENT = {"hips": None, "spine": "hips", "head": "spine", "arm_l": "spine", "arm_r": "spine",
          "leg_l": "hips", "leg_r": "hips", "foot_l": "leg_l", "foot_r": "leg_r"}

NO_ENDS = {"top": None, "bottom": None}
HEAD_SCALE = 1.12


class Look:
    """How one person looks. Heights are metres; `breadth` widens shoulders and hips."""

    def __init__(self, shirt, pants="#37474f", skin="#e0ac69", hair="#4e342e", hair_style="short",
                 height=1.75, breadth=1.0, belly=0.0, sleeves="short", legwear="pants",
                 shoes="#3e2723", extras=(), jacket=None, tie=None, hat=None):
        self.shirt, self.pants, self.skin, self.hair = shirt, pants, skin, hair
        self.hair_style, self.height, self.breadth, self.belly = hair_style, height, breadth, belly
        self.sleeves, self.legwear, self.shoes, self.extras = sleeves, legwear, shoes, extras
        self.jacket, self.tie, self.hat = jacket, tie, hat


def skeleton(look):
    k, b = look.height / 1.75, look.breadth
    return {"hips": (0.0, 0.93 * k, 0.0), "spine": (0.0, 1.03 * k, 0.0),
            "head": (0.0, 1.47 * k, 0.0),
            "arm_l": (-(0.2 * b + 0.045), 1.41 * k, 0.0), "arm_r": (0.2 * b + 0.045, 1.41 * k, 0.0),
            "leg_l": (-0.1 * b, 0.9 * k, 0.0), "leg_r": (0.1 * b, 0.9 * k, 0.0),
            "foot_l": (-0.1 * b, 0.09 * k, 0.0), "foot_r": (0.1 * b, 0.09 * k, 0.0)}


def _legs(look, j):
    k, b = look.height / 1.75, look.breadth
    out = []
    lower = look.skin if look.legwear in ("shorts", "skirt") else look.pants
    for side, sx in (("l", -1), ("r", 1)):
        x = sx * 0.1 * b
        out += box((x, 0.045 * k, 0.06), (0.11, 0.09 * k, 0.26), look.shoes, top=(0.9, 0.8),
                   shift=(0, -0.02), over={"bottom": None}, joint=j["foot_" + side])
        out += box((x, 0.31 * k, 0), (0.1, 0.44 * k, 0.11), lower, top=(1.25, 1.2), over=NO_ENDS,
                   joint=j["leg_" + side])
        if look.legwear != "skirt":  # under a skirt the thighs are never seen
            out += box((x, 0.715 * k, 0), (0.125 * b, 0.37 * k, 0.135), look.pants,
                       top=(1.2, 1.15), over=NO_ENDS, joint=j["leg_" + side])
    return out


def _hips(look, j):
    k, b = look.height / 1.75, look.breadth
    if look.legwear == "skirt":
        return prism(8, 0.27 * b, 0.19 * b, 0.5 * k, 1.02 * k, look.pants, caps=(None, None),
                     joint=j["hips"])
    return box((0, 0.93 * k, 0), (0.34 * b, 0.18 * k, 0.2 + look.belly * 0.5), look.pants,
               over={"top": None}, joint=j["hips"])


def _torso(look, j):
    k, b = look.height / 1.75, look.breadth
    d = 0.21 + look.belly
    colour = look.jacket or look.shirt
    front = look.shirt if look.jacket else colour
    out = box((0, 1.225 * k, 0.0), (0.33 * b + look.belly, 0.44 * k, d),
              colour, top=((0.43 * b) / (0.33 * b + look.belly), 0.23 / d),
              over={"front": colour, "back": front, "bottom": None}, joint=j["spine"])
    zf = d / 2 + 0.004
    # The front is +z (the "back" face of a box, which faces +z).
    if look.jacket:
        for sx in (-1, 1):
            pts = [(sx * 0.03, 1.02 * k, zf), (sx * 0.17 * b, 1.02 * k, zf + 0.002),
                   (sx * 0.19 * b, 1.44 * k, 0.12), (sx * 0.08, 1.44 * k, 0.12)]
            out.append(face(pts, look.jacket, (0, 0, 1), j["spine"]))
    if look.tie:
        pts = [(0, 1.1 * k, zf + 0.01), (0.03, 1.16 * k, zf + 0.008), (0.02, 1.42 * k, 0.122),
               (-0.02, 1.42 * k, 0.122), (-0.03, 1.16 * k, zf + 0.008)]
        out.append(face(pts, look.tie, (0, 0, 1), j["spine"]))
    if "overalls" in look.extras:
        out += quad((0, 1.14 * k, zf + 0.003), (0.26 * b, 0.2 * k), look.pants, (0, 0, 1),
                    joint=j["spine"])
        for sx in (-1, 1):
            out += quad((sx * 0.09 * b, 1.33 * k, 0.117), (0.04, 0.18 * k), look.pants, (0, 0, 1),
                        joint=j["spine"])
    if "lanyard" in look.extras:
        out += quad((0, 1.2 * k, zf + 0.004), (0.07, 0.09), "#fafafa", (0, 0, 1), joint=j["spine"])
    return out


def _arms(look, j):
    k = look.height / 1.75
    out = []
    upper = look.jacket or look.shirt
    fore = upper if look.sleeves == "long" or look.jacket else look.skin
    for side, sx in (("l", -1), ("r", 1)):
        jt = j["arm_" + side]
        x = skeleton(look)["arm_" + side][0]
        out += box((x, 1.29 * k, 0), (0.1, 0.26 * k, 0.11), upper, top=(1.15, 1.1),
                   over={"bottom": None}, joint=jt)
        out += box((x, 1.0 * k, 0), (0.08, 0.32 * k, 0.09), fore, top=(1.15, 1.1), over=NO_ENDS,
                   joint=jt)
        out += box((x, 0.79 * k, 0.01), (0.075, 0.1 * k, 0.09), look.skin, top=(1.05, 1.0),
                   joint=jt)
    return out


def _head(look, j):
    k = look.height / 1.75
    jt = j["head"]
    y0 = 1.47 * k
    out = box((0, y0 + 0.04, 0), (0.09, 0.08, 0.09), look.skin, over=NO_ENDS, joint=jt)
    r = 0.105
    out += prism(8, r * 0.85, r, y0 + 0.06, y0 + 0.16, look.skin, caps=(look.skin, None), joint=jt)
    out += prism(8, r, r * 0.85, y0 + 0.16, y0 + 0.28, look.skin, caps=(None, look.skin), joint=jt)
    zf = r * math.cos(math.pi / 8) + 0.002
    for sx in (-1, 1):
        out += quad((sx * 0.04, y0 + 0.175, zf), (0.028, 0.022), "#212121", (0, 0, 1), joint=jt)
    out += quad((0, y0 + 0.1, zf * 0.93), (0.05, 0.012), "#8d4a3a", (0, 0, 1), joint=jt)
    out += box((0, y0 + 0.14, zf + 0.01), (0.035, 0.05, 0.03), look.skin, top=(0.6, 0.3),
               over={"back": look.skin, "front": None}, joint=jt)
    if "glasses" in look.extras:
        out += quad((0, y0 + 0.175, zf + 0.004), (0.15, 0.045), "#263238", (0, 0, 1), joint=jt)
        for sx in (-1, 1):
            out += quad((sx * 0.04, y0 + 0.175, zf + 0.006), (0.05, 0.03), "#b3e5fc", (0, 0, 1),
                        joint=jt)
    if "beard" in look.extras:
        out += box((0, y0 + 0.1, zf - 0.03), (0.19, 0.1, 0.07), look.hair, top=(1.0, 1.0),
                   over={"front": None, "top": None}, joint=jt)
    out += _hair(look, jt, y0, r)
    # A head a little larger than life reads better at a distance.
    s = HEAD_SCALE
    return transform(out, ((s, 0, 0), (0, s, 0), (0, 0, s)), (0, y0 * (1 - s), 0))


def _hair(look, jt, y0, r):
    style, col = look.hair_style, look.hair
    out = []
    if style != "bald":
        out += prism(8, r + 0.012, r * 0.7, y0 + 0.22, y0 + 0.31, col, caps=(None, col), joint=jt)
        back = {"short": 0.14, "bun": 0.12, "ponytail": 0.12, "long": -0.12}[style]
        out += box((0, y0 + (back + 0.24) / 2, -0.045), (2 * r + 0.02, 0.24 - back, 0.13), col,
                   over={"back": None}, joint=jt)
        if style == "bun":
            out += ico((0, y0 + 0.3, -0.08), 0.06, col, jitter=0.05, joint=jt)
        if style == "ponytail":
            out += box((0, y0 + 0.1, -0.13), (0.06, 0.18, 0.05), col, top=(1.3, 1.2), joint=jt)
    if look.hat:
        out += prism(8, r + 0.02, r + 0.01, y0 + 0.25, y0 + 0.33, look.hat, caps=(None, look.hat),
                     joint=jt)
        if "beret" in look.extras:
            out += box((0.02, y0 + 0.34, 0), (0.26, 0.03, 0.25), look.hat, joint=jt)
        else:
            out += box((0, y0 + 0.255, r + 0.05), (0.18, 0.02, 0.12), look.hat, joint=jt)
    return out


# ---- clips ----------------------------------------------------------------------------------

def _keys(duration, count, pose):
    """Samples pose(t) -> {joint: {"rotation": (pitch, yaw, roll)}, ...} over one loop."""
    times = [duration * i / count for i in range(count + 1)]
    tracks = {}
    for i, t in enumerate(times):
        phase = 2 * math.pi * (i % count) / count  # the last key repeats the first exactly
        for joint, paths in pose(phase).items():
            for path, value in paths.items():
                v = quat_euler(*value) if path == "rotation" else value
                tracks.setdefault(joint, {}).setdefault(path, []).append(v)
    return times, tracks


def _walk(rest):
    hips = rest["hips"]

    def pose(p):
        s = math.sin(p)
        return {"hips": {"translation": (hips[0], hips[1] + 0.025 * math.cos(2 * p), hips[2]),
                         "rotation": (0, 5 * s, 0)},
                "spine": {"rotation": (3, -8 * s, 0)},
                "head": {"rotation": (-2, 3 * s, 0)},
                "leg_l": {"rotation": (-28 * s, 0, 0)}, "leg_r": {"rotation": (28 * s, 0, 0)},
                "foot_l": {"rotation": (14 * s - 8 * max(0.0, -s), 0, 0)},
                "foot_r": {"rotation": (-14 * s - 8 * max(0.0, s), 0, 0)},
                "arm_l": {"rotation": (22 * s, 0, -4)}, "arm_r": {"rotation": (-22 * s, 0, 4)}}
    return _keys(1.0, 16, pose)


def _idle(rest):
    def pose(p):
        return {"spine": {"rotation": (1.5 * math.sin(p), 0, 0)},
                "head": {"rotation": (2 * math.sin(2 * p), 8 * math.sin(p), 0)},
                "arm_l": {"rotation": (-1.5 * math.sin(p), 0, -3 - math.sin(p))},
                "arm_r": {"rotation": (-1.5 * math.sin(p), 0, 3 + math.sin(p))}}
    return _keys(4.0, 16, pose)


def _talk(rest):
    def pose(p):
        return {"spine": {"rotation": (2, 4 * math.sin(p), 0)},
                "head": {"rotation": (5 * math.sin(2 * p), 6 * math.sin(p), 0)},
                "arm_r": {"rotation": (-30 - 14 * math.sin(2 * p), -10 * math.sin(p),
                                       18 + 6 * math.sin(p))},
                "arm_l": {"rotation": (-12 - 10 * math.sin(p + 1.5), 0, -8)}}
    return _keys(2.0, 16, pose)


def person(name, look):
    rest = skeleton(look)
    j = {n: n for n in JOINTS}
    faces = (_legs(look, j) + _hips(look, j) + _torso(look, j) + _arms(look, j) + _head(look, j))
    joints = [(n, PARENT[n], rest[n]) for n in JOINTS]
    clips = {"walk": _walk(rest), "idle": _idle(rest), "talk": _talk(rest)}
    return Model(name, [Node("body", faces)], Skin(joints, clips), skinned_node="body")
