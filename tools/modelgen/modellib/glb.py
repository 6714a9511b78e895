"""Binary glTF 2.0 (.glb) writing, with the turn from the engine's left-handed frame into
glTF's right-handed one: x is mirrored in every position, normal, translation, rotation and
bind matrix, and triangles are wound the other way, so that a loader mirroring x back (as
ours does) gets exactly the authored model.

Bytes depend only on the input: numbers are rounded before they are packed, the JSON keeps
the order it was built in, and nothing carries a date or a path.
"""
import json
import struct

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
_FORMAT = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}
_WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}

GLB_MAGIC, JSON_CHUNK, BIN_CHUNK = 0x46546C67, 0x4E4F534A, 0x004E4942


def f32(x):
    """The value a float32 holds for x (after rounding away last-digit noise)."""
    return struct.unpack("<f", struct.pack("<f", round(x, 6)))[0]


def mirror_point(p):
    return (-p[0], p[1], p[2])


def mirror_quat(q):
    return (q[0], -q[1], -q[2], q[3])


def mirror_matrix(m):
    """S·M·S for S = diag(-1, 1, 1, 1); `m` is column-major (16 numbers)."""
    out = list(m)
    for col in range(4):
        for row in range(4):
            if (row == 0) != (col == 0):
                out[col * 4 + row] = -m[col * 4 + row]
    return out


class Document:
    def __init__(self, generator):
        self.json = {"asset": {"version": "2.0", "generator": generator}}
        self.bin = bytearray()

    def _list(self, key):
        return self.json.setdefault(key, [])

    def _add(self, key, item):
        items = self._list(key)
        items.append(item)
        return len(items) - 1

    def accessor(self, values, component, kind, target=None, bounds=False):
        """Packs `values` (a flat list) into its own buffer view; returns the accessor index."""
        fmt = _FORMAT[component]
        if component == FLOAT:
            values = [f32(v) for v in values]
        while len(self.bin) % 4:
            self.bin.append(0)
        data = struct.pack("<%d%s" % (len(values), fmt), *values)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target is not None:
            view["target"] = target
        self.bin.extend(data)
        width = _WIDTH[kind]
        acc = {"bufferView": self._add("bufferViews", view), "componentType": component,
               "count": len(values) // width, "type": kind}
        if bounds:
            acc["min"] = [min(values[i::width]) for i in range(width)]
            acc["max"] = [max(values[i::width]) for i in range(width)]
        return self._add("accessors", acc)

    def material(self, item):
        return self._add("materials", item)

    def mesh(self, item):
        return self._add("meshes", item)

    def node(self, item):
        return self._add("nodes", item)

    def skin(self, item):
        return self._add("skins", item)

    def animation(self, item):
        return self._add("animations", item)

    def glb(self, roots):
        self.json["scene"] = 0
        self.json["scenes"] = [{"nodes": roots}]
        self.json["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.json, separators=(",", ":")).encode("utf-8")
        text += b" " * (-len(text) % 4)
        data = bytes(self.bin) + b"\0" * (-len(self.bin) % 4)
        total = 12 + 8 + len(text) + 8 + len(data)
        return (struct.pack("<III", GLB_MAGIC, 2, total) +
                struct.pack("<II", len(text), JSON_CHUNK) + text +
                struct.pack("<II", len(data), BIN_CHUNK) + data)


def read(blob):
    """(json, bin) of a .glb; ValueError names what is wrong with a broken file."""
    if len(blob) < 20:
        raise ValueError("shorter than a glb header")
    magic, version, total = struct.unpack_from("<III", blob, 0)
    if magic != GLB_MAGIC or version != 2:
        raise ValueError("not a glTF 2 binary (magic %08x, version %d)" % (magic, version))
    if total != len(blob):
        raise ValueError("header says %d bytes, file has %d" % (total, len(blob)))
    chunks, off = [], 12
    while off < total:
        if off + 8 > total:
            raise ValueError("chunk header past the end")
        size, kind = struct.unpack_from("<II", blob, off)
        if size % 4 or off + 8 + size > total:
            raise ValueError("chunk of %d bytes at %d does not fit" % (size, off))
        chunks.append((kind, blob[off + 8:off + 8 + size]))
        off += 8 + size
    if not chunks or chunks[0][0] != JSON_CHUNK:
        raise ValueError("first chunk is not JSON")
    doc = json.loads(chunks[0][1].decode("utf-8"))
    binary = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == BIN_CHUNK else b""
    return doc, binary


def accessor_values(doc, binary, index):
    """The accessor's values as a flat list, checked against its buffer view."""
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    fmt = _FORMAT[acc["componentType"]]
    n = acc["count"] * _WIDTH[acc["type"]]
    size = struct.calcsize("<%d%s" % (n, fmt))
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    if start % struct.calcsize(fmt):
        raise ValueError("accessor %d is not aligned" % index)
    if acc.get("byteOffset", 0) + size > view["byteLength"] or \
            view.get("byteOffset", 0) + view["byteLength"] > len(binary):
        raise ValueError("accessor %d reads past its buffer view or the buffer" % index)
    return list(struct.unpack_from("<%d%s" % (n, fmt), binary, start))
