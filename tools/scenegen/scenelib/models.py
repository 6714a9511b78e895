"""Objects drawn by the generated models (assets/models, made by tools/modelgen) instead of
primitives. A model is built to the size its object's scale gave the primitive, so a
modelled object drops its scale; its box collider keeps the same size, now in numbers."""
from .core import comp, vec

MODELS = "models/"


def model(name, enabled=True):
    """A mesh renderer drawing models/<name>.glb."""
    return comp("MeshRenderer", enabled, model=MODELS + name + ".glb")


def model_override(path, name):
    """A prefab override that draws the object at `path` with another model."""
    return {path: {"components": [{"type": "MeshRenderer", "model": MODELS + name + ".glb"}]}}


def _scaled(v, s):
    return vec(*(a * b for a, b in zip(v, s)))


def modelled(o, name):
    """The object `o` (a block or primitive) drawn by model `name`: the scale goes, a box
    collider keeps its size and centre, the renderer keeps its enabled flag."""
    s = o.pop("scale", [1, 1, 1])
    comps = []
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            c = model(name, c.get("enabled", True))
        elif c["type"] == "BoxCollider":
            c = dict(c)
            c["size"] = _scaled(c.get("size", (1, 1, 1)), s)
            if "center" in c:
                c["center"] = _scaled(c["center"], s)
        elif c["type"].endswith("Collider"):
            raise ValueError("%s: only a box collider keeps its size without the scale"
                             % o["name"])
        comps.append(c)
    o["components"] = comps
    return o


def drawn_by(o, name):
    """The object keeps its scale and is drawn by a model made one unit across (a window)."""
    o["components"] = [model(name, c.get("enabled", True)) if c["type"] == "MeshRenderer" else c
                       for c in o["components"]]
    return o


def unrendered(o):
    """The object without its renderer: what draws it is a model on another object."""
    if "components" in o:
        o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
        if not o["components"]:
            del o["components"]
    return o
