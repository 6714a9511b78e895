/*
 * Converts engine meshes and models to one vertex format, keeps them in static GL buffers and
 * draws stretches of them instanced. The constructor packs the primitives at all their details
 * into one vertex array, while a model gets its own on first request and is then found again by
 * its address. Both go through the same upload, so one attribute layout serves them all. A frame
 * has to fill the shared instance buffer before drawing, because draw merely points the
 * per-instance attributes at a place in it. A GL context must be current from construction to
 * destruction.
 */
#include "platform/sdl/gpu_geometry.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// One vertex layout for primitives, static models and skinned ones alike.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    uint8_t joints[4];
    uint8_t weights[4];  // 0..255 of the whole
    uint8_t flags[4];    // 255 in the first: unlit
};

// Primitives have no colours or bones, so they get white and their full weight on joint 0, which
// keeps the weights adding up to 255 as in fromModel.
GpuVertex fromMesh(const engine::MeshVertex& v) {
    return {{v.position.x, v.position.y, v.position.z},
            {v.normal.x, v.normal.y, v.normal.z},
            {v.uv.x, v.uv.y},
            {1, 1, 1, 1},
            {0, 0, 0, 0},
            {255, 0, 0, 0},
            {0, 0, 0, 0}};
}

GpuVertex fromModel(const engine::ModelVertex& v) {
    GpuVertex g{{v.position.x, v.position.y, v.position.z},
                {v.normal.x, v.normal.y, v.normal.z},
                {0, 0},
                {v.color.r, v.color.g, v.color.b, v.color.a},
                {v.joints[0], v.joints[1], v.joints[2], v.joints[3]},
                {0, 0, 0, 0},
                {static_cast<uint8_t>(v.unlit ? 255 : 0), 0, 0, 0}};
    // Rounded so the four still add up to the whole.
    int left = 255;
    // Weights 1 to 3 are rounded and weight 0 takes what is left. For 0.5, 0.25, 0.25, 0 the later
    // ones become 64, 64, 0 and the first 127; rounding it too would give 128 and a sum of 256.
    for (int k = 1; k < 4; ++k) {
        g.weights[k] = static_cast<uint8_t>(std::clamp(v.weights[k] * 255.0f + 0.5f, 0.0f, 255.0f));
        left -= g.weights[k];
    }
    // If the other three already pass 255 the rest is negative, and without the clamp the cast
    // would wrap it to a large weight.
    g.weights[0] = static_cast<uint8_t>(std::max(left, 0));
    return g;
}

// Centres on the middle of the bounding box and reaches to the farthest point: simple, though not
// always the smallest sphere. No points give a zero radius at the default centre.
void sphere(const std::vector<engine::Vec3>& points, engine::Vec3& center, float& radius) {
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (engine::Vec3 p : points)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    center = points.empty() ? engine::Vec3{} : (lo + hi) * 0.5f;
    radius = 0;
    for (engine::Vec3 p : points)
        radius = std::max(radius, engine::length(p - center));
}

}  // namespace

GpuGeometry::GpuGeometry() {
    glGenBuffers(1, &instances_);
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    for (int k = 0; k < engine::kPrimitiveMeshCount; ++k)
        for (int d = 0; d < engine::kMeshDetails; ++d) {
            const auto& m = engine::primitiveMesh(static_cast<engine::PrimitiveMesh>(k), d);
            // The slot has to follow the same formula as primitive(), which looks it up by kind
            // and detail.
            GpuRange& r = primitives_[k * engine::kMeshDetails + d];
            // Each mesh numbers its vertices from zero, so its indices move up by what is already
            // packed: after 24 vertices, index 3 becomes 27.
            uint32_t base = static_cast<uint32_t>(vertices.size());
            r.firstIndex = static_cast<uint32_t>(indices.size());
            r.indexCount = static_cast<uint32_t>(m.indices.size());
            std::vector<engine::Vec3> points;
            for (const auto& v : m.vertices) {
                vertices.push_back(fromMesh(v));
                points.push_back(v.position);
            }
            for (uint32_t i : m.indices)
                indices.push_back(base + i);
            // About the origin, as the culling has always measured primitives.
            r.center = {};
            r.radius = std::max(engine::length(m.boundsMin), engine::length(m.boundsMax));
        }
    // The vertex array exists only once everything is packed, so the ranges get its name
    // afterwards.
    Buffers b = upload(vertices.data(), vertices.size() * sizeof(GpuVertex), indices);
    for (GpuRange& r : primitives_)
        r.vao = b.vao;
}

// The ranges hold plain copies of the vertex array names; buffers_ is the owner, so each is
// deleted once.
GpuGeometry::~GpuGeometry() {
    for (const Buffers& b : buffers_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
}

GpuGeometry::Buffers GpuGeometry::upload(const void* vertices, size_t vertexBytes,
                                         const std::vector<uint32_t>& indices) {
    Buffers b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    // The vertex array remembers this index buffer, so draw needs to bind nothing but the vertex
    // array to find its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    GLsizei stride = sizeof(GpuVertex);
    floatAttribute(0, 3, stride, offsetof(GpuVertex, position));
    floatAttribute(1, 3, stride, offsetof(GpuVertex, normal));
    floatAttribute(2, 2, stride, offsetof(GpuVertex, uv));
    floatAttribute(3, 4, stride, offsetof(GpuVertex, color));
    glEnableVertexAttribArray(4);
    // Not normalised: joint 3 arrives as 3.0. The weights and flags below are normalised, so 255
    // arrives as 1.0.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, joints)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, weights)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, flags)));
    // These four step once per instance. They have no pointer yet: pointInstances must set it
    // before anything is drawn from this vertex array.
    for (GLuint a = 6; a < 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    buffers_.push_back(b);
    return b;
}

// The address is the key and the upload happens once, so a model must stay alive and unchanged
// while it is drawn. The reference stays good as the map grows.
const GpuModel& GpuGeometry::model(const engine::Model& m) {
    auto& slot = models_[&m];
    if (slot) return *slot;
    slot = std::make_unique<GpuModel>();
    std::vector<GpuVertex> vertices;
    vertices.reserve(m.vertices.size());
    for (const auto& v : m.vertices)
        vertices.push_back(fromModel(v));
    Buffers b = upload(vertices.data(), vertices.size() * sizeof(GpuVertex), m.indices);
    std::vector<engine::Vec3> all;
    for (const engine::ModelPart& p : m.parts) {
        GpuRange r;
        r.vao = b.vao;
        r.firstIndex = p.firstIndex;
        r.indexCount = p.indexCount;
        // Vertices shared by triangles are listed repeatedly, which doesn't change the sphere.
        std::vector<engine::Vec3> points;
        for (uint32_t k = 0; k < p.indexCount; ++k)
            points.push_back(m.vertices[m.indices[p.firstIndex + k]].position);
        sphere(points, r.center, r.radius);
        // A bent limb reaches past its bind pose: leave room.
        if (p.skinned) r.radius *= 1.3f;
        slot->parts.push_back(r);
    }
    // From two opposite corners this gives the box's middle and half its diagonal: about 1.73 for
    // a box from -1 to 1.
    sphere({m.boundsMin, m.boundsMax}, slot->center, slot->radius);
    if (m.skinned()) slot->radius *= 1.3f;
    return *slot;
}

void GpuGeometry::pointInstances(GLuint vao, size_t offset) const {
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    GLsizei stride = sizeof(GpuInstance);
    for (GLuint a = 0; a < 3; ++a)
        glVertexAttribPointer(6 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + a * 16));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(GpuInstance, color)));
}

// The first instance is chosen by moving the attribute pointers: at 64 bytes an instance, first 10
// starts at byte 640. The index start is in bytes too, so firstIndex 36 means 144.
void GpuGeometry::draw(const GpuRange& range, size_t first, size_t count) const {
    pointInstances(range.vao, first * sizeof(GpuInstance));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(range.firstIndex * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
}

void GpuGeometry::sendInstances(const std::vector<GpuInstance>& all) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    streamBuffer(GL_ARRAY_BUFFER, all.data(), all.size() * sizeof(GpuInstance), instanceCapacity_,
                 64 * 1024);
}

}  // namespace platform
