"""A model as the generator builds it, and its turn into a .glb.

A model is a list of nodes, each with optional faces (see shapes.py), a translation and a
rotation in its parent's frame; one of them may carry a skin over a joint hierarchy with
named animation clips. Faces become one mesh per node with one primitive per material:
"paint" (lit, vertex colours) and "glow" (vertex colours drawn unlit, marked with
KHR_materials_unlit). Faces of nodes that share a `mesh_key` share one glTF mesh.
"""
from . import glb
from .shapes import GLOW, PAINT, face_normal
from .vmath import QUAT_IDENTITY

GENERATOR = "cafe modelgen"


def linear(hex_col):
    """An sRGB hex colour as linear floats, as glTF's vertex colours are."""
    out = []
    for i in (1, 3, 5):
        c = int(hex_col[i:i + 2], 16) / 255.0
        out.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return out


class Node:
    def __init__(self, name, faces=None, translation=(0.0, 0.0, 0.0), rotation=QUAT_IDENTITY,
                 parent=None, mesh_key=None):
        self.name = name
        self.faces = faces
        self.translation = translation
        self.rotation = rotation
        self.parent = parent
        self.mesh_key = mesh_key or name


class Skin:
    """Joints as (name, parent name or None, bind position in model space); the bind pose
    has no rotations. `clips` maps a clip name to (times, tracks), tracks mapping a joint
    name to {"rotation": [quaternion per time]} and/or {"translation": [...]}."""

    def __init__(self, joints, clips):
        self.joints = joints
        self.clips = clips

    def local_rest(self, name):
        pos = {n: p for n, _, p in self.joints}
        parent = {n: par for n, par, _ in self.joints}[name]
        p = pos[name]
        if parent is None:
            return p
        q = pos[parent]
        return (p[0] - q[0], p[1] - q[1], p[2] - q[2])


class Model:
    def __init__(self, name, nodes, skin=None, skinned_node=None):
        self.name = name
        self.nodes = nodes
        self.skin = skin
        self.skinned_node = skinned_node  # name of the node whose mesh the skin deforms


def static(name, faces):
    return Model(name, [Node(name, faces)])


def _num(x):
    return glb.f32(x)


def _primitives(doc, faces, materials, joint_index):
    prims = []
    for mat in (PAINT, GLOW):
        group = [f for f in faces if f[3] == mat]
        if not group:
            continue
        keys, verts, indices = {}, [], []
        for pts, col, joint, _ in group:
            n = face_normal(pts)
            ring = []
            for p in pts:
                key = (tuple(round(c, 5) for c in p), tuple(round(c, 5) for c in n), col, joint)
                if key not in keys:
                    keys[key] = len(verts)
                    verts.append(key)
                ring.append(keys[key])
            for i in range(1, len(ring) - 1):
                # The mirror turns the winding over; reversing it keeps faces front-facing.
                indices.extend((ring[0], ring[i + 1], ring[i]))
        pos, nor, colour, joints, weights = [], [], [], [], []
        for p, n, col, joint in verts:
            pos.extend(glb.mirror_point(p))
            nor.extend(glb.mirror_point(n))
            colour.extend(linear(col))
            if joint_index is not None:
                joints.extend((joint_index[joint], 0, 0, 0))
                weights.extend((1.0, 0.0, 0.0, 0.0))
        attrs = {"POSITION": doc.accessor(pos, glb.FLOAT, "VEC3", glb.ARRAY_BUFFER, True),
                 "NORMAL": doc.accessor(nor, glb.FLOAT, "VEC3", glb.ARRAY_BUFFER),
                 "COLOR_0": doc.accessor(colour, glb.FLOAT, "VEC3", glb.ARRAY_BUFFER)}
        if joint_index is not None:
            attrs["JOINTS_0"] = doc.accessor(joints, glb.UBYTE, "VEC4", glb.ARRAY_BUFFER)
            attrs["WEIGHTS_0"] = doc.accessor(weights, glb.FLOAT, "VEC4", glb.ARRAY_BUFFER)
        kind = glb.USHORT if len(verts) < 65536 else glb.UINT
        prims.append({"attributes": attrs,
                      "indices": doc.accessor(indices, kind, "SCALAR", glb.ELEMENT_ARRAY_BUFFER),
                      "material": materials(mat), "mode": 4})
    return prims


def _material_table(doc):
    made = {}

    def get(mat):
        if mat not in made:
            item = {"name": mat, "pbrMetallicRoughness": {
                "baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0, "roughnessFactor": 1}}
            if mat == GLOW:
                item["extensions"] = {"KHR_materials_unlit": {}}
                doc.json["extensionsUsed"] = ["KHR_materials_unlit"]
            made[mat] = doc.material(item)
        return made[mat]
    return get


def _node_json(name, translation, rotation):
    item = {"name": name}
    t = [_num(c) for c in glb.mirror_point(translation)]
    if any(t):
        item["translation"] = t
    r = [_num(c) for c in glb.mirror_quat(rotation)]
    if r != [0.0, 0.0, 0.0, 1.0]:
        item["rotation"] = r
    return item


def _skin(doc, model, node_index):
    skin = model.skin
    names = [n for n, _, _ in skin.joints]
    first = len(doc.json.get("nodes", []))
    index = {n: first + i for i, n in enumerate(names)}
    for name, parent, _ in skin.joints:
        doc.node(_node_json(name, skin.local_rest(name), QUAT_IDENTITY))
    for name, parent, _ in skin.joints:
        if parent is not None:
            doc.json["nodes"][index[parent]].setdefault("children", []).append(index[name])
    ibm = []
    for _, _, p in skin.joints:
        m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0], -p[1], -p[2], 1]
        ibm.extend(glb.mirror_matrix(m))
    doc.skin({"joints": [index[n] for n in names], "skeleton": index[names[0]],
              "inverseBindMatrices": doc.accessor(ibm, glb.FLOAT, "MAT4")})
    for clip, (times, tracks) in skin.clips.items():
        time_acc = doc.accessor(list(times), glb.FLOAT, "SCALAR", bounds=True)
        samplers, channels = [], []
        for joint, paths in tracks.items():
            for path in ("translation", "rotation"):
                if path not in paths:
                    continue
                if path == "rotation":
                    vals = [c for q in paths[path] for c in glb.mirror_quat(q)]
                    out = doc.accessor(vals, glb.FLOAT, "VEC4")
                else:
                    vals = [c for v in paths[path] for c in glb.mirror_point(v)]
                    out = doc.accessor(vals, glb.FLOAT, "VEC3")
                channels.append({"sampler": len(samplers),
                                 "target": {"node": index[joint], "path": path}})
                samplers.append({"input": time_acc, "output": out, "interpolation": "LINEAR"})
        doc.animation({"name": clip, "channels": channels, "samplers": samplers})
    doc.json["nodes"][node_index]["skin"] = 0
    return index[names[0]]


def to_glb(model):
    doc = glb.Document(GENERATOR)
    materials = _material_table(doc)
    joint_index = None
    if model.skin:
        joint_index = {n: i for i, (n, _, _) in enumerate(model.skin.joints)}
    meshes = {}
    roots, index = [], {}
    for node in model.nodes:
        item = _node_json(node.name, node.translation, node.rotation)
        if node.faces:
            if node.mesh_key not in meshes:
                skinned = joint_index if node.name == model.skinned_node else None
                meshes[node.mesh_key] = doc.mesh({"name": node.mesh_key, "primitives": _primitives(
                    doc, node.faces, materials, skinned)})
            item["mesh"] = meshes[node.mesh_key]
        index[node.name] = doc.node(item)
        if node.parent is None:
            roots.append(index[node.name])
        else:
            doc.json["nodes"][index[node.parent]].setdefault("children", []).append(
                index[node.name])
    if model.skin:
        roots.append(_skin(doc, model, index[model.skinned_node]))
    return doc.glb(roots)
