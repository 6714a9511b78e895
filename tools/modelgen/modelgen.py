#!/usr/bin/env python3
"""Writes the game's 3D models (assets/models/*.glb): low-poly, flat-coloured, made here in
code, byte-identical on every run.

    tools/modelgen/modelgen.py              write the files
    tools/modelgen/modelgen.py --out DIR    write them into DIR instead
    tools/modelgen/modelgen.py --check      compare with the files on disk; exit 1 if stale

What a loader finds in the files (glTF 2.0 binary, one buffer, no textures):
- Meshes carry POSITION, NORMAL and COLOR_0 (linear RGB floats, the colour of each face) and
  uint16 indices. Material "paint" is lit; material "glow" (screens, lights) is marked
  KHR_materials_unlit. Both have a white baseColorFactor, metallic 0, roughness 1.
- The frame is glTF's own: right-handed, +y up, metres. Models are authored in the engine's
  left-handed frame and mirrored in x on the way out, so a loader that mirrors x back
  (positions, normals, translations, rotations, bind matrices) and turns the winding over
  gets the model as built.
- People and cars face +z. A prop is centred on the scene block it stands for and faces
  the way that block's object does (see modellib/catalog.py); people, cars, trees, lamps,
  benches and fences stand on the ground at their origin.
- Cars ("car_*"): a "Body" node and four wheel nodes "WheelFL", "WheelFR", "WheelRL",
  "WheelRR" at the wheel centres (axles along x), named like the car's wheel objects.
- People (the other skinned models: "person_*", the dealer, the keepers): one skin over
  the joints hips, spine, head, arm_l, arm_r, leg_l, leg_r, foot_l, foot_r (JOINTS_0,
  WEIGHTS_0, inverse bind matrices; the bind pose has no rotations), and the clips "walk"
  (1 s loop), "idle" (4 s) and "talk" (2 s), linear keys, each ending as it starts.
- Budgets: props at most 150 triangles, cars 300, people 400 (the tests hold them to it).
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modellib.catalog import models  # noqa: E402
from modellib.model import to_glb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")


def outputs():
    return {name + ".glb": to_glb(m) for name, m in models().items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    ap.add_argument("--out", default=OUT, help="folder to write (default assets/models)")
    args = ap.parse_args()
    files = outputs()
    stale = []
    for name, data in files.items():
        path = os.path.join(args.out, name)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        if args.check:
            stale.append(name)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if os.path.isdir(args.out):
        extra = sorted(n for n in os.listdir(args.out) if n.endswith(".glb") and n not in files)
        if extra:
            # A model dropped from the catalog: its file would linger and mislead.
            stale += extra
            if not args.check:
                for n in extra:
                    os.remove(os.path.join(args.out, n))
                stale = [s for s in stale if s not in extra]
    if stale:
        print("modelgen: out of date (run tools/modelgen/modelgen.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    if not args.check:
        print("modelgen: %d models in %s" % (len(files), os.path.relpath(args.out, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
