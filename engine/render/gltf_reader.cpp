// Reads binary glTF through tinygltf, then checks every accessor against its buffer before
// touching a byte: a model file is outside input, and a bad one must give an error, never
// a read past the end. Files are never opened from here: a .glb carries its own data, and
// an outside buffer or image would be a path the file chose.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/model.h"

namespace engine {

namespace {

// 4,194,304. floats applies it to each accessor's element count, and meshes applies it to the
// model's vertex total. Being below 2^24, it also means every index that fits a vertex array is
// exact as a float, which indices relies on.
constexpr uint64_t kMaxElements = 1u << 22;  // far beyond any prop; keeps memory bounded

// Answers tinygltf's question whether a file exists: none ever does.
bool noFile(const std::string&, void*) {
    return false;
}
std::string samePath(const std::string& p, void*) {
    return p;  // never expanded: the default expands shell words
}
// The text goes into tinygltf's own error string, which readGlb hands to its caller when loading
// fails.
bool noRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to an outside file (" + path + ")";
    return false;
}
bool noWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Images are not used (colours only) and are left undecoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // True counts as a loaded image; false would make tinygltf reject the whole model over a
    // picture that is not needed.
    return true;
}

// Turns accessors into plain arrays. It owns nothing: the model and the error string belong to the
// caller of readGlb and must outlive it. Each reading method returns false once it has set the
// error, and its output may then be half filled.
struct Reader {
    const tinygltf::Model& g;
    std::string& error;

    // Always false, so that a check can report and leave in one statement. The callers stop at the
    // first failure, so the message names the first thing found wrong.
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    // Accessor `index` as floats, `comps` per element (its type must have that many);
    // normalised integers become 0..1, plain integers their value.
    bool floats(int index, int comps, std::vector<float>& out, const char* what) {
        std::string name = what;
        if (index < 0 || index >= static_cast<int>(g.accessors.size()))
            return fail(name + ": no such accessor");
        const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
        // Sparse accessors keep replacement values in separate views, which the loop below would
        // not apply.
        if (a.sparse.isSparse) return fail(name + ": sparse accessors are not supported");
        // tinygltf gives -1 for an unknown type, which matches no requested count and so fails
        // here as well.
        int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (have != comps)
            return fail(name + ": expected " + std::to_string(comps) + " components");
        int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (size <= 0) return fail(name + ": unknown component type");
        // The view and buffer numbers come from the file, so each is checked before it is used as
        // an index.
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
            return fail(name + ": no buffer view");
        const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(g.buffers.size()))
            return fail(name + ": no buffer");
        const std::vector<unsigned char>& data = g.buffers[static_cast<size_t>(v.buffer)].data;
        uint64_t count = a.count;
        // Must come before the size sums and the resize below, which all grow with the count.
        if (count > kMaxElements) return fail(name + ": too many elements");
        uint64_t elem = static_cast<uint64_t>(size) * static_cast<uint64_t>(comps);
        // A stride of 0 means tightly packed. Positions and normals interleaved as floats have
        // elem 12 and stride 24.
        uint64_t stride = v.byteStride ? v.byteStride : elem;
        if (stride < elem) return fail(name + ": stride smaller than an element");
        // Two nested checks: the view must lie inside the buffer's real data, then the accessor
        // inside the view.
        uint64_t viewEnd = static_cast<uint64_t>(v.byteOffset) + v.byteLength;
        if (viewEnd > data.size()) return fail(name + ": buffer view runs past its buffer");
        uint64_t start = static_cast<uint64_t>(v.byteOffset) + a.byteOffset;
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 24 take 24 * 2 + 12 = 60 bytes, not 72. An empty accessor skips the test, since
        // count - 1 would wrap around.
        if (count && start + stride * (count - 1) + elem > viewEnd)
            return fail(name + ": accessor runs past its buffer view");
        out.resize(count * static_cast<uint64_t>(comps));
        for (uint64_t i = 0; i < count; ++i) {
            const unsigned char* p = data.data() + start + stride * i;
            for (int c = 0; c < comps; ++c, p += size) {
                float f = 0;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // Copied rather than cast, because the file's offsets need not be aligned
                        // for a float; the integer cases below do the same.
                        std::memcpy(&f, p, 4);
                        // A NaN compares false with everything, so it would slip through later
                        // range checks such as those on the weights.
                        if (!std::isfinite(f)) return fail(name + ": not a finite number");
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        f = a.normalized ? *p / 255.0f : *p;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t u;
                        std::memcpy(&u, p, 2);
                        f = a.normalized ? u / 65535.0f : u;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        uint32_t u;
                        std::memcpy(&u, p, 4);
                        f = static_cast<float>(u);
                        break;
                    }
                    // Signed integers and doubles have a known size and so get this far, to be
                    // refused here.
                    default:
                        return fail(name + ": unsupported component type");
                }
                out[i * static_cast<uint64_t>(comps) + static_cast<uint64_t>(c)] = f;
            }
        }
        return true;
    }

    // Reads a triangle list's indices through floats, then checks each against vertexCount, so
    // that later code may index the vertices without checking again.
    bool indices(int index, size_t vertexCount, std::vector<uint32_t>& out) {
        std::vector<float> f;
        // Looked up only to see the component type; a bad index leaves it null and is reported by
        // floats.
        const tinygltf::Accessor* a = index >= 0 && index < static_cast<int>(g.accessors.size())
                                          ? &g.accessors[static_cast<size_t>(index)]
                                          : nullptr;
        // floats would accept these, and a fractional or negative index would then reach the cast
        // below.
        if (a && a->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            return fail("indices: must be integers");
        if (!floats(index, 1, f, "indices")) return false;
        if (f.size() % 3) return fail("indices: not whole triangles");
        out.resize(f.size());
        for (size_t i = 0; i < f.size(); ++i) {
            // Exact: uint32 values above 2^24 lose bits as floats, and no vertex array is
            // that long anyway, so they fail the range check below.
            if (f[i] >= static_cast<float>(vertexCount)) return fail("indices: out of range");
            // The value cannot be negative, since floats takes only unsigned integer types, so the
            // upper bound is the only range check needed.
            out[i] = static_cast<uint32_t>(f[i]);
        }
        return true;
    }
};

// glTF is right-handed, the engine left-handed: mirror x.
Vec3 mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}
// Mirroring x keeps turns about x and reverses those about y and z: 90 degrees about y, (0, 0.707,
// 0, 0.707), becomes (0, -0.707, 0, 0.707), which is -90 degrees.
Quat mirror(Quat q) {
    return {q.x, -q.y, -q.z, q.w};
}
// The mirror applied on both sides of the matrix: row 0 and column 0 change sign. Element (0, 0)
// lies in both, is negated twice when i is 0, and so keeps its value.
Mat4 mirror(const Mat4& m) {
    Mat4 r = m;
    for (int i = 0; i < 4; ++i) {
        r.at(0, i) = -r.at(0, i);
        r.at(i, 0) = -r.at(i, 0);
    }
    return r;
}

// The quaternion for a rotation whose matrix columns are x, y and z; they must be unit length and
// at right angles. Each branch divides by four times the component it takes from the diagonal, and
// the choice keeps that divisor away from zero. A half turn about x has trace 1 - 1 - 1 = -1,
// takes the second branch with s = 4 and gives (1, 0, 0, 0).
Quat quatFromBasis(Vec3 x, Vec3 y, Vec3 z) {
    float trace = x.x + y.y + z.z;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
        q = {s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s};
    }
    return q.normalized();
}

// A node's rest pose relative to its parent, already mirrored. It comes either from a 4x4 matrix
// taken apart or from separate translation, rotation and scale; a part the file omits keeps
// NodePose's default.
NodePose nodePose(const tinygltf::Node& n) {
    NodePose p;
    if (n.matrix.size() == 16) {
        float m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        // glTF stores matrices column by column, so the axes start at 0, 4 and 8 and the
        // translation at 12.
        Vec3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
        p.t = {m[12], m[13], m[14]};
        p.s = {length(x), length(y), length(z)};
        // An axis scaled to zero has no direction to divide out, so the rotation then stays at its
        // default.
        if (p.s.x > 0 && p.s.y > 0 && p.s.z > 0)
            p.r = quatFromBasis(x / p.s.x, y / p.s.y, z / p.s.z);
    } else {
        if (n.translation.size() == 3)
            p.t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                   static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4)
            p.r = Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                       static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                      .normalized();
        if (n.scale.size() == 3)
            p.s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                   static_cast<float>(n.scale[2])};
    }
    // Mirrored once for both ways of storing the pose. Scale needs no change, as it has no sign to
    // swap when x is mirrored on both sides.
    p.t = mirror(p.t);
    p.r = mirror(p.r);
    return p;
}

// Normals go through the cofactor matrix (the inverse transpose up to a factor), so
// stretched parts keep square corners lit; the sign of the determinant keeps them outward.
struct NormalMatrix {
    // The cofactor matrix's columns.
    Vec3 c0, c1, c2;
    float det = 1;
    explicit NormalMatrix(const Mat4& m) {
        Vec3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
            c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
        // Scaling x by 2 gives the columns (1, 0, 0), (0, 2, 0) and (0, 0, 2): the normal (1, 1,
        // 0) becomes (1, 2, 0) before normalizing and leans away from the stretched axis, as the
        // surface does.
        c0 = cross(b, c);
        c1 = cross(c, a);
        c2 = cross(a, b);
        // The triple product of the columns. It is negative when the matrix mirrors, which append
        // also reads to decide on the winding.
        det = dot(a, c0);
    }
    Vec3 operator()(Vec3 n) const {
        Vec3 r = c0 * n.x + c1 * n.y + c2 * n.z;
        return normalize(det < 0 ? -r : r);
    }
};

// A primitive's vertices and indices, read and mirrored.
struct Piece {
    std::vector<ModelVertex> vertices;
    // Counted from this piece's own first vertex; append and meshes shift them when pieces are
    // joined.
    std::vector<uint32_t> indices;
};

// Fills the model in stages that depend on each other: addNode for every root, then skin, meshes
// and animations, and bounds last. newIndex ties them together by translating the file's node
// numbers into the model's, so nothing after addNode may run before the whole scene has been
// walked.
struct Builder {
    const tinygltf::Model& g;
    Reader read;
    Model& out;
    std::vector<int> newIndex;  // glTF node -> model node, -1 when not in the scene
    std::vector<Mat4> global;   // rest pose, model space, per model node
    // The one skin the model uses, found by skin; -1 while there is none.
    int skinIndex = -1;

    bool fail(const std::string& why) { return read.fail(why); }

    // Adds a node and then its children, depth first, so a parent's index in the model is always
    // lower than its children's.
    bool addNode(int gi, int parent, int depth) {
        if (gi < 0 || gi >= static_cast<int>(g.nodes.size())) return fail("node: no such node");
        // This also stops a cycle, because a node gets its number before its children are visited.
        if (newIndex[static_cast<size_t>(gi)] >= 0)
            return fail("node " + std::to_string(gi) + " appears twice in the scene");
        // Bounds the recursion, which would otherwise go as deep as the file says. Roots are at
        // depth 0.
        if (depth > 64) return fail("node hierarchy too deep");
        const tinygltf::Node& n = g.nodes[static_cast<size_t>(gi)];
        int me = static_cast<int>(out.nodes.size());
        newIndex[static_cast<size_t>(gi)] = me;
        NodePose p = nodePose(n);
        out.nodes.push_back({n.name, parent, p.t, p.r, p.s});
        Mat4 local = Mat4::trs(p.t, p.r, p.s);
        // Pushed in step with out.nodes, so one index serves both. The parent's entry is already
        // there because parents come first.
        global.push_back(parent >= 0 ? global[static_cast<size_t>(parent)] * local : local);
        for (int c : n.children)
            if (!addNode(c, me, depth + 1)) return false;
        return true;
    }

    // Reads one primitive into p. A skinned one must have joints and weights; normals and colours
    // are optional. The arrays are read whole and compared in length first, so the vertex loop can
    // index them all by the same i.
    bool piece(const tinygltf::Primitive& prim, bool skinned, Piece& p) {
        // tinygltf uses -1 for a mode that was not set, and glTF's default is triangles.
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
            return fail("mesh: only triangle lists are supported");
        // Gives -1 for a missing attribute. Passed on to floats, that is an error, so optional
        // attributes are tested first.
        auto attr = [&](const char* k) {
            auto it = prim.attributes.find(k);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::vector<float> pos, nrm, col, joints, weights;
        if (!read.floats(attr("POSITION"), 3, pos, "POSITION")) return false;
        size_t n = pos.size() / 3;
        if (attr("NORMAL") >= 0 && !read.floats(attr("NORMAL"), 3, nrm, "NORMAL")) return false;
        int colour = attr("COLOR_0");
        int colourComps = 0;
        if (colour >= 0) {
            // Vertex colours come with or without alpha. A bad accessor number falls to 4 here and
            // is reported by floats.
            colourComps =
                colour < static_cast<int>(g.accessors.size()) &&
                        g.accessors[static_cast<size_t>(colour)].type == TINYGLTF_TYPE_VEC3
                    ? 3
                    : 4;
            if (!read.floats(colour, colourComps, col, "COLOR_0")) return false;
        }
        if (skinned) {
            if (!read.floats(attr("JOINTS_0"), 4, joints, "JOINTS_0")) return false;
            if (!read.floats(attr("WEIGHTS_0"), 4, weights, "WEIGHTS_0")) return false;
        }
        if ((!nrm.empty() && nrm.size() != pos.size()) ||
            (!col.empty() && col.size() != n * static_cast<size_t>(colourComps)) ||
            joints.size() != weights.size() || (skinned && joints.size() != n * 4))
            return fail("mesh: attributes of different lengths");
        Color base = Color::white();
        bool unlit = false;
        if (prim.material >= 0) {
            if (prim.material >= static_cast<int>(g.materials.size()))
                return fail("mesh: no such material");
            const tinygltf::Material& m = g.materials[static_cast<size_t>(prim.material)];
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                base = {static_cast<float>(f[0]), static_cast<float>(f[1]),
                        static_cast<float>(f[2]), static_cast<float>(f[3])};
            unlit = m.extensions.count("KHR_materials_unlit") > 0;
        }
        // Filled by skin, which is why that has to run before meshes.
        size_t jointCount = out.skin.joints.size();
        p.vertices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            ModelVertex& v = p.vertices[i];
            v.position = mirror(Vec3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
            if (!nrm.empty()) v.normal = mirror(Vec3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
            v.color = base;
            v.unlit = unlit;
            if (!col.empty()) {
                const float* c = &col[i * static_cast<size_t>(colourComps)];
                // The vertex colour multiplies the material's: red 0.5 on a base of 0.8 gives 0.4.
                // A colour without alpha counts as opaque.
                v.color = {c[0] * base.r, c[1] * base.g, c[2] * base.b,
                           (colourComps == 4 ? c[3] : 1.0f) * base.a};
            }
            if (skinned) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    float j = joints[i * 4 + static_cast<size_t>(k)];
                    float w = weights[i * 4 + static_cast<size_t>(k)];
                    if (w < 0) return fail("WEIGHTS_0: negative weight");
                    // Joint numbers are places in the skin's joint list, not nodes. Only slots
                    // with weight are checked; the others are set to 0 below, whatever the file
                    // holds there.
                    if (w > 0 && j >= static_cast<float>(jointCount))
                        return fail("JOINTS_0: joint out of range");
                    // Stored in a byte, so Model::kMaxJoints must not go above 256, or high joint
                    // numbers would wrap.
                    v.joints[k] = w > 0 ? static_cast<uint8_t>(j) : 0;
                    v.weights[k] = w;
                    sum += w;
                }
                // Guards the division that makes the weights add up to 1: 0.5, 0.5, 0.25 and 0 sum
                // to 1.25 and become 0.4, 0.4, 0.2 and 0.
                if (sum <= 0) return fail("WEIGHTS_0: a vertex with no weight");
                for (float& w : v.weights)
                    w /= sum;
            }
        }
        // Without an index list each three vertices in turn form a triangle. Either way the
        // indices must be complete before faceNormals walks them.
        if (prim.indices >= 0) {
            if (!read.indices(prim.indices, n, p.indices)) return false;
        } else {
            if (n % 3) return fail("mesh: not whole triangles");
            p.indices.resize(n);
            for (size_t i = 0; i < n; ++i)
                p.indices[i] = static_cast<uint32_t>(i);
        }
        // No rewinding: glTF's counter-clockwise front faces, mirrored, are already clockwise
        // seen from the front, as the engine's own meshes wind.
        if (nrm.empty()) faceNormals(p);
        return true;
    }

    // Files without normals get them from their faces (shared vertices averaged).
    static void faceNormals(Piece& p) {
        for (auto& v : p.vertices)
            v.normal = {};
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            ModelVertex* t[3] = {&p.vertices[p.indices[i]], &p.vertices[p.indices[i + 1]],
                                 &p.vertices[p.indices[i + 2]]};
            // Left unnormalized on purpose of the sum: its length is twice the triangle's area, so
            // large faces weigh more in a shared vertex's normal than slivers do.
            Vec3 fn = cross(t[1]->position - t[0]->position, t[2]->position - t[0]->position);
            for (auto* v : t)
                v->normal += fn;
        }
        for (auto& v : p.vertices)
            v.normal = normalize(v.normal);
    }

    // Joins p to the end of into, moving it by place first; a null place leaves it in its own
    // space. The indices shift by the vertices already there: after 4 vertices, triangle 0, 1, 2
    // becomes 4, 5, 6, or 4, 6, 5 when flipped.
    static void append(Piece& into, Piece&& p, const Mat4* place) {
        // Taken before the insert below, which changes the size.
        uint32_t base = static_cast<uint32_t>(into.vertices.size());
        bool flip = false;
        if (place) {
            NormalMatrix nm(*place);
            flip = nm.det < 0;  // a mirroring scale turns triangles inside out too
            for (auto& v : p.vertices) {
                v.position = place->transformPoint(v.position);
                v.normal = nm(v.normal);
            }
        }
        into.vertices.insert(into.vertices.end(), p.vertices.begin(), p.vertices.end());
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            into.indices.push_back(base + p.indices[i]);
            into.indices.push_back(base + p.indices[i + (flip ? 2 : 1)]);
            into.indices.push_back(base + p.indices[i + (flip ? 1 : 2)]);
        }
    }

    // Finds the skin used by the scene's nodes and stores its joints as model node numbers, with
    // one inverse bind matrix for each. Several nodes may share the skin; a model with none
    // succeeds and leaves the skin empty.
    bool skin() {
        for (size_t gi = 0; gi < g.nodes.size(); ++gi) {
            int s = g.nodes[gi].skin;
            if (s < 0 || newIndex[gi] < 0) continue;
            if (skinIndex >= 0 && s != skinIndex) return fail("skin: only one skin per model");
            skinIndex = s;
        }
        if (skinIndex < 0) return true;
        if (skinIndex >= static_cast<int>(g.skins.size())) return fail("skin: no such skin");
        const tinygltf::Skin& s = g.skins[static_cast<size_t>(skinIndex)];
        if (s.joints.empty() || s.joints.size() > static_cast<size_t>(Model::kMaxJoints))
            return fail("skin: between 1 and " + std::to_string(Model::kMaxJoints) +
                        " joints are supported");
        for (int j : s.joints) {
            // A joint the scene walk did not reach has no model node to follow, so it is an error
            // and not skipped.
            if (j < 0 || j >= static_cast<int>(g.nodes.size()) ||
                newIndex[static_cast<size_t>(j)] < 0)
                return fail("skin: a joint outside the scene");
            out.skin.joints.push_back(newIndex[static_cast<size_t>(j)]);
        }
        if (s.inverseBindMatrices >= 0) {
            std::vector<float> m;
            if (!read.floats(s.inverseBindMatrices, 16, m, "inverseBindMatrices")) return false;
            if (m.size() != s.joints.size() * 16)
                return fail("inverseBindMatrices: one per joint expected");
            for (size_t j = 0; j < s.joints.size(); ++j) {
                Mat4 ib;
                std::copy_n(m.begin() + static_cast<long>(j * 16), 16, ib.m);
                // The vertices are mirrored, so the matrices that take them into joint space must
                // be too.
                out.skin.inverseBind.push_back(mirror(ib));
            }
        } else {
            // glTF lets a skin omit these matrices, and they then count as identity.
            out.skin.inverseBind.assign(s.joints.size(), Mat4::identity());
        }
        return true;
    }

    // Sorts the scene's geometry into one body, one part per wheel node and one skinned part, then
    // lays them end to end in the model's shared vertex and index arrays. A mesh used by several
    // nodes is read again for each, since each places it differently.
    bool meshes() {
        Piece body, skinned;
        std::vector<std::pair<ModelPart, Piece>> apart;
        for (size_t gi = 0; gi < g.nodes.size(); ++gi) {
            const tinygltf::Node& n = g.nodes[gi];
            int me = newIndex[gi];
            if (n.mesh < 0 || me < 0) continue;
            if (n.mesh >= static_cast<int>(g.meshes.size())) return fail("node: no such mesh");
            bool isSkinned = n.skin >= 0;
            // Wheels stay in their own space so the car's wheel objects can turn them.
            bool wheel = !isSkinned && n.name.rfind("Wheel", 0) == 0;
            Piece own;
            for (const auto& prim : g.meshes[static_cast<size_t>(n.mesh)].primitives) {
                Piece p;
                if (!piece(prim, isSkinned, p)) return false;
                // A skinned mesh lives in the skin's bind space; its node does not move it.
                append(isSkinned ? skinned : (wheel ? own : body), std::move(p),
                       isSkinned || wheel ? nullptr : &global[static_cast<size_t>(me)]);
            }
            if (wheel) {
                ModelPart part;
                part.name = n.name;
                // The wheel's vertices are not moved by its node, so the part carries the node's
                // model-space pose for whoever places it.
                part.rest = global[static_cast<size_t>(me)];
                apart.emplace_back(part, std::move(own));
            }
        }
        auto add = [&](ModelPart part, Piece& p) {
            // Keeps empty parts out of the model, for example the body of a file that has only a
            // skinned mesh.
            if (p.indices.empty()) return;
            uint32_t base = static_cast<uint32_t>(out.vertices.size());
            // Read before this part's indices are added, so it marks where they begin.
            part.firstIndex = static_cast<uint32_t>(out.indices.size());
            part.indexCount = static_cast<uint32_t>(p.indices.size());
            out.vertices.insert(out.vertices.end(), p.vertices.begin(), p.vertices.end());
            for (uint32_t i : p.indices)
                out.indices.push_back(base + i);
            out.parts.push_back(std::move(part));
        };
        // The body goes in without a name, and bounds depends on that to tell it from the wheels.
        add(ModelPart{}, body);
        for (auto& [part, p] : apart)
            add(part, p);
        ModelPart sk;
        sk.skinned = true;
        add(sk, skinned);
        if (out.parts.empty()) return fail("the file has no triangles to draw");
        if (out.vertices.size() > kMaxElements) return fail("too many vertices");
        return true;
    }

    // The box around every drawn vertex at rest, in model space. meshes has made sure that there
    // is at least one part with indices, so the huge starting values are always replaced.
    void bounds() {
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const ModelPart& part : out.parts)
            for (uint32_t k = 0; k < part.indexCount; ++k) {
                Vec3 p = out.vertices[out.indices[part.firstIndex + k]].position;
                // Named parts are the wheels, still in their own space; body vertices were already
                // moved by append, and skinned ones are taken as they stand.
                if (!part.skinned && !part.name.empty()) p = part.rest.transformPoint(p);
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], p[a]);
                    hi[a] = std::max(hi[a], p[a]);
                }
            }
        out.boundsMin = lo;
        out.boundsMax = hi;
    }

    // Copies each animation into a clip of channels, one per animated node property, mirrored like
    // the rest pose they replace.
    bool animations() {
        for (const tinygltf::Animation& a : g.animations) {
            ModelClip clip;
            clip.name = a.name;
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size()))
                    return fail("animation '" + a.name + "': no such node");
                int node = newIndex[static_cast<size_t>(ch.target_node)];
                ModelChannel c;
                int comps = 3;
                if (ch.target_path == "translation")
                    c.path = ModelChannel::Path::Translation;
                else if (ch.target_path == "rotation")
                    c.path = ModelChannel::Path::Rotation, comps = 4;
                else if (ch.target_path == "scale")
                    c.path = ModelChannel::Path::Scale;
                else
                    continue;  // morph weights: not used
                // The animation moves a node outside the chosen scene, so the channel is dropped
                // without an error.
                if (node < 0) continue;
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                    return fail("animation '" + a.name + "': no such sampler");
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
                c.node = node;
                if (!read.floats(s.input, 1, c.times, "animation input")) return false;
                std::vector<float> values;
                if (!read.floats(s.output, comps, values, "animation output")) return false;
                size_t keys = c.times.size();
                bool cubic = s.interpolation == "CUBICSPLINE";
                // Five rotation keys need 5 * 4 = 20 values, or 60 when cubic. A channel without
                // keys is refused too, since times.back() below needs one.
                if (keys == 0 ||
                    values.size() != keys * static_cast<size_t>(comps) * (cubic ? 3 : 1))
                    return fail("animation '" + a.name + "': keys and values differ in number");
                // Equal neighbouring times pass; only a step back is refused.
                for (size_t k = 1; k < keys; ++k)
                    if (c.times[k] < c.times[k - 1])
                        return fail("animation '" + a.name + "': times go backwards");
                c.values.resize(keys * static_cast<size_t>(comps));
                // For rotations, cubic key 2 starts at (3 * 2 + 1) * 4 = 28 in the source and is
                // written at 2 * 4 = 8.
                for (size_t k = 0; k < keys; ++k) {
                    // A cubic key is (in-tangent, value, out-tangent): keep the value.
                    const float* v = &values[(cubic ? 3 * k + 1 : k) * static_cast<size_t>(comps)];
                    float* o = &c.values[k * static_cast<size_t>(comps)];
                    std::copy_n(v, comps, o);
                    // The same sign changes as the mirror functions make for vectors and
                    // quaternions; scale stays as it is.
                    if (c.path == ModelChannel::Path::Translation) o[0] = -o[0];
                    if (c.path == ModelChannel::Path::Rotation) o[1] = -o[1], o[2] = -o[2];
                }
                // The times are in order, so the last is the channel's end, and the clip lasts as
                // long as its longest channel.
                clip.duration = std::max(clip.duration, c.times.back());
                clip.channels.push_back(std::move(c));
            }
            out.clips.push_back(std::move(clip));
        }
        return true;
    }
};

}  // namespace

// Builds a model from the bytes of a .glb. On failure it returns null with the reason in error; on
// success error is left untouched, so the result is what tells them apart.
std::unique_ptr<Model> readGlb(const std::string& bytes, std::string& error) {
    // A binary glTF header is 12 bytes long and begins with these four letters.
    if (bytes.size() < 12 || bytes.compare(0, 4, "glTF") != 0) {
        error = "not a binary glTF file";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({noFile, samePath, noRead, noWrite, nullptr});
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    bool ok = false;
    // An exception while parsing becomes an ordinary error here, so the caller has only one kind
    // of failure to handle.
    try {
        ok = loader.LoadBinaryFromMemory(&g, &err, &warn,
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        error = err.empty() ? "not a glTF 2.0 file" : err;
        // tinygltf ends its messages with line breaks, which would spoil a one-line report.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return nullptr;
    }
    auto model = std::make_unique<Model>();
    // The -1 entries mark every file node as not in the scene until addNode reaches it.
    Builder b{g, Reader{g, error}, *model, std::vector<int>(g.nodes.size(), -1), {}};
    // A file need not name a default scene; tinygltf then reports -1 and the first one is used.
    int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (scene >= static_cast<int>(g.scenes.size())) {
        error = "the file has no scene";
        return nullptr;
    }
    for (int root : g.scenes[static_cast<size_t>(scene)].nodes)
        if (!b.addNode(root, -1, 0)) return nullptr;
    // The order matters: meshes checks joint numbers against the list that skin fills. Each stage
    // has set error by the time it returns false.
    if (!b.skin() || !b.meshes() || !b.animations()) return nullptr;
    b.bounds();
    return model;
}

}  // namespace engine
