"""The committed models (assets/models/*.glb) read as a glTF loader would read them: the
container, every accessor in bounds, indices in range, faces wound the way their normals
look, the triangle budgets, the skins and clips people need and the wheels cars need; and
every model the scenes and prefabs name exists."""
import glob
import math
import os
import re
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools", "modelgen"))

from modellib import glb  # noqa: E402
from modellib.vmath import quat_axis  # noqa: E402

MODELS = os.path.join(ROOT, "assets", "models")
JOINTS = {"hips", "spine", "head", "arm_l", "arm_r", "leg_l", "leg_r", "foot_l", "foot_r"}
CLIPS = {"walk": 1.0, "idle": None, "talk": None}
WHEELS = {"WheelFL": 1, "WheelFR": -1, "WheelRL": 1, "WheelRR": -1}  # sign of glTF x


def budget(name, doc):
    if name.startswith("car_"):
        return 300
    return 400 if doc.get("skins") else 150


def load(path):
    with open(path, "rb") as f:
        return glb.read(f.read())


def rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    c1 = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    c2 = (u[1] * c1[2] - u[2] * c1[1], u[2] * c1[0] - u[0] * c1[2], u[0] * c1[1] - u[1] * c1[0])
    return tuple(v[i] + 2 * (w * c1[i] + c2[i]) for i in range(3))


class Primitive:
    def __init__(self, doc, binary, prim):
        attrs = prim["attributes"]
        self.attrs = {k: glb.accessor_values(doc, binary, a) for k, a in attrs.items()}
        self.counts = {k: doc["accessors"][a]["count"] for k, a in attrs.items()}
        self.pos_acc = doc["accessors"][attrs["POSITION"]]
        self.indices = glb.accessor_values(doc, binary, prim["indices"])

    def vec(self, key, i, width=3):
        return self.attrs[key][i * width:(i + 1) * width]


class ModelFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = sorted(glob.glob(os.path.join(MODELS, "*.glb")))

    def each(self):
        for path in self.files:
            name = os.path.basename(path)[:-4]
            with self.subTest(model=name):
                doc, binary = load(path)
                yield name, doc, binary

    def test_there_are_models(self):
        self.assertGreater(len(self.files), 0, "no .glb files in " + MODELS)

    def test_meshes_read_in_bounds_and_keep_their_budget(self):
        for name, doc, binary in self.each():
            self.assertEqual(doc["asset"]["version"], "2.0")
            self.assertEqual(doc["buffers"][0]["byteLength"] + (-doc["buffers"][0]["byteLength"] % 4),
                             len(binary))
            triangles = 0
            for mesh in doc["meshes"]:
                for prim in mesh["primitives"]:
                    self.assertEqual(prim.get("mode", 4), 4)
                    self.assertIn(prim["material"], range(len(doc["materials"])))
                    p = Primitive(doc, binary, prim)
                    n = p.counts["POSITION"]
                    self.assertEqual(set(p.counts.values()), {n}, "attribute counts differ")
                    self.assertEqual(len(p.indices) % 3, 0)
                    self.assertLess(max(p.indices), n)
                    triangles += len(p.indices) // 3
                    xs = [p.attrs["POSITION"][i::3] for i in range(3)]
                    self.assertEqual(p.pos_acc["min"], [min(c) for c in xs])
                    self.assertEqual(p.pos_acc["max"], [max(c) for c in xs])
                    self.assertTrue(all(0.0 <= c <= 1.0 for c in p.attrs["COLOR_0"]))
                    self.check_winding(p)
            self.assertLessEqual(triangles, budget(name, doc))

    def check_winding(self, p):
        """glTF's front faces wind counter-clockwise; each one must look along its normal."""
        for t in range(0, len(p.indices), 3):
            a, b, c = (p.vec("POSITION", i) for i in p.indices[t:t + 3])
            n = p.vec("NORMAL", p.indices[t])
            self.assertAlmostEqual(math.sqrt(sum(x * x for x in n)), 1.0, places=4)
            e1 = [b[i] - a[i] for i in range(3)]
            e2 = [c[i] - a[i] for i in range(3)]
            cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                  e1[0] * e2[1] - e1[1] * e2[0])
            area = math.sqrt(sum(x * x for x in cr))
            self.assertGreater(area, 1e-9, "a degenerate triangle")
            self.assertGreater(sum(cr[i] * n[i] for i in range(3)) / area, 0.99,
                               "a triangle wound against its normal")

    def test_people_have_the_skeleton_and_clips(self):
        for name, doc, binary in self.each():
            if not doc.get("skins"):
                continue
            skin = doc["skins"][0]
            joints = [doc["nodes"][j]["name"] for j in skin["joints"]]
            self.assertEqual(set(joints), JOINTS)
            ibm = glb.accessor_values(doc, binary, skin["inverseBindMatrices"])
            self.assertEqual(len(ibm), 16 * len(joints))
            self.assertEqual({a["name"] for a in doc["animations"]}, set(CLIPS))
            for mesh in doc["meshes"]:
                for prim in mesh["primitives"]:
                    p = Primitive(doc, binary, prim)
                    self.assertLess(max(p.attrs["JOINTS_0"]), len(joints))
                    for i in range(p.counts["WEIGHTS_0"]):
                        self.assertAlmostEqual(sum(p.vec("WEIGHTS_0", i, 4)), 1.0, places=5)
            for anim in doc["animations"]:
                for ch in anim["channels"]:
                    self.assertIn(ch["target"]["node"], skin["joints"])
                    s = anim["samplers"][ch["sampler"]]
                    times = glb.accessor_values(doc, binary, s["input"])
                    self.assertEqual(times, sorted(times))
                    if CLIPS[anim["name"]]:
                        self.assertAlmostEqual(times[-1], CLIPS[anim["name"]], places=5)
                    out = glb.accessor_values(doc, binary, s["output"])
                    width = len(out) // len(times)
                    self.assertEqual(out[:width], out[-width:], anim["name"] + " does not loop")

    def test_cars_have_their_wheels_where_the_car_has_them(self):
        cars = 0
        for name, doc, _ in self.each():
            if not name.startswith("car_"):
                continue
            cars += 1
            nodes = {n["name"]: n for n in doc["nodes"]}
            for wheel, side in WHEELS.items():
                t = nodes[wheel]["translation"]
                self.assertEqual(math.copysign(1, t[0]), side, wheel + " on the wrong side")
                self.assertIn("mesh", nodes[wheel])
            self.assertGreater(nodes["WheelFL"]["translation"][2], 0, "the front is +z")
        self.assertEqual(cars, 3)

    def test_every_model_the_scenes_name_exists(self):
        named = set()
        for path in glob.glob(os.path.join(ROOT, "assets", "scenes", "*.json")) + \
                glob.glob(os.path.join(ROOT, "assets", "prefabs", "*.json")):
            with open(path, encoding="utf-8") as f:
                named.update(re.findall(r'"model":\s*"([^"]*)"', f.read()))
        for ref in sorted(named):
            self.assertTrue(os.path.isfile(os.path.join(ROOT, "assets", ref)), ref)


class MirrorTest(unittest.TestCase):
    def test_mirrored_rotation_turns_mirrored_points_as_the_original_turns_points(self):
        for deg, axis in ((30, (1, 0, 0)), (75, (0, 1, 0)), (-50, (0.3, 0.5, 0.8))):
            q = quat_axis(deg, axis)
            v = (0.2, -0.7, 0.4)
            turned = rotate(q, v)
            mirrored = rotate(glb.mirror_quat(q), glb.mirror_point(v))
            for a, b in zip(glb.mirror_point(turned), mirrored):
                self.assertAlmostEqual(a, b, places=9)

    def test_broken_files_are_named_as_broken(self):
        good = glb.Document("test").glb([])
        for blob, words in ((b"", "shorter"), (b"x" * 20, "not a glTF"),
                            (good[:-4], "header says"), (good[:12] + good[12:16] + b"XXXX" +
                                                         good[20:], "not JSON")):
            with self.assertRaises(ValueError) as e:
                glb.read(blob)
            self.assertIn(words, str(e.exception))


if __name__ == "__main__":
    unittest.main()
