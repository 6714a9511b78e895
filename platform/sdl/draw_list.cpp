/*
 * Turns the scene's mesh renderers into sorted, instanced draw batches for one camera. collect
 * empties the lists, sends each renderer that is not fully see-through to addModel or
 * addPrimitive, and sorts the batches at the end. Both paths cull by bounding sphere and by size
 * on screen, then feed addInstance, which finds or opens a batch through batchFor; skinned parts
 * bypass the batches and get their joints from poseJoints. pack must follow collect, because
 * sorting reorders the instances whose positions in the shared array it records.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace platform {

namespace {

// The view's six planes, from the combined matrix, for culling bounding spheres.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const engine::Mat4& vp) {
        // A point is in view when -w <= x, y, z <= w in clip space. Each plane is therefore the
        // matrix's w row plus (sign 0) or minus (sign 1) the x, y or z row, positive on the inner
        // side.
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                for (int c = 0; c < 4; ++c)
                    p[c] = vp.at(3, c) + (sign ? -1.0f : 1.0f) * vp.at(i, c);
                // Dividing by the normal's length makes the plane equation give a distance in
                // world units, which outside compares with a radius. A zero normal is divided by 1
                // instead, so no NaN arises.
                float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                for (int c = 0; c < 4; ++c)
                    p[c] /= n > 0 ? n : 1;
            }
    }
    // True only when the sphere lies wholly behind one plane. A sphere near a corner of the view
    // can be outside without being behind any single plane; it is kept, which costs a draw but
    // never loses a visible object.
    bool outside(engine::Vec3 c, float radius) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return true;
        return false;
    }
};

// The largest axis keeps the scaled bounding sphere around the whole mesh under uneven scaling;
// the absolute value covers mirrored (negative) scales.
float maxScale(engine::Vec3 s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// The animator that poses a renderer: on its object or the nearest one above.
engine::Animator* animatorOf(engine::GameObject& o) {
    for (engine::GameObject* g = &o; g; g = g->parent())
        if (auto* a = g->getComponent<engine::Animator>(); a && a->enabled()) return a;
    return nullptr;
}

// Looks at direct children only; the first of several with the same name wins.
engine::GameObject* childNamed(engine::GameObject& o, const std::string& name) {
    for (size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i)->name() == name) return o.child(i);
    return nullptr;
}

engine::Mat4 placement(const engine::Transform& t) {
    return engine::Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

}  // namespace

// Three rows are enough: the fourth row of a placement matrix is always 0, 0, 0, 1.
GpuInstance makeInstance(const engine::Mat4& m, const float color[4]) {
    GpuInstance g;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.rows[r][c] = m.at(r, c);
    std::copy_n(color, 4, g.color);
    return g;
}

// keys_[i] describes batches[i], so both grow together here. The returned reference lasts only
// until the next new batch, which may move the vector's storage.
Batch& DrawList::batchFor(const Key& k) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == k) return batches[i];
    keys_.push_back(k);
    Batch& b = batches.emplace_back();
    b.range = k.range;
    b.texture = k.texture;
    b.tiling = k.tiling;
    b.unlit = k.unlit;
    b.transparent = k.transparent;
    return b;
}

// The camera's view as the gathering needs it: what is inside, and how big things look.
struct DrawList::View {
    Frustum frustum;
    engine::Vec3 camPos;
    float pixelsPerUnit;  // at one metre away (perspective) or anywhere (orthographic)
    bool orthographic;
    float minPixels;
    View(const engine::Camera& cam, int height, float smallest)
        : frustum(cam.projectionMatrix() * cam.viewMatrix()),
          camPos(cam.transform().position()),
          pixelsPerUnit(static_cast<float>(height) /
                        (cam.orthographic ? std::max(cam.orthographicSize, 1e-3f)
                                          : std::tan(cam.fieldOfView * engine::kDegToRad * 0.5f))),
          orthographic(cam.orthographic),
          minPixels(smallest) {}
    // The sphere's diameter in pixels, although it takes the radius: the view is 2 * distance *
    // tan(half angle) tall, and the twos cancel. With 720 pixels and a 60 degree field of view,
    // pixelsPerUnit is about 1247, so a radius of 0.5 at 20 m gives about 31 pixels. The lower
    // limit on distance avoids dividing by zero at the camera itself.
    float pixelsAcross(float radius, float distance) const {
        return radius * pixelsPerUnit / (orthographic ? 1.0f : std::max(distance, 1e-3f));
    }
};

void DrawList::collect(engine::RenderSystem& rs, const engine::Camera& cam, GpuGeometry& geometry,
                       int height, float minPixels) {
    batches.clear();
    casterBatches.clear();
    skinned.clear();
    blobs.clear();
    keys_.clear();
    objects = 0;
    View view(cam, height, minPixels);
    for (engine::MeshRenderer* r : rs.meshRenderers()) {
        // An invisible tint drops the object entirely, its shadow and blob included.
        if (r->material().color.a <= 0.001f) continue;
        if (const engine::Model* model = r->loadedModel())
            addModel(*r, *model, view, geometry);
        else
            addPrimitive(*r, view, geometry);
    }
    sortForDrawing();
}

void DrawList::addInstance(const GpuRange* range, const engine::Material& m,
                           const engine::Mat4& world, const float color[4], float distance,
                           float radius, bool caster) {
    // The tint's alpha is part of the key only as opaque or not, so differently tinted objects can
    // share a batch.
    Batch& b = batchFor(Key{range, m.texture(), m.tiling, m.unlit, color[3] < 1});
    b.instances.push_back(makeInstance(world, color));
    b.distances.push_back(distance);
    b.nearest = std::min(b.nearest, distance - radius);
    if (!caster) return;
    // The shadow pass needs only the mesh: one caster batch per range.
    auto it = std::find_if(casterBatches.begin(), casterBatches.end(),
                           [&](const Batch& c) { return c.range == range; });
    if (it == casterBatches.end()) {
        it = casterBatches.insert(casterBatches.end(), Batch{});
        it->range = range;
        it->casters = true;
    }
    // b is still valid here, since the insertion above grew casterBatches and not batches.
    it->instances.push_back(b.instances.back());
}

namespace {
// Alpha is a blending weight, not a colour, so it is not squared.
void linearTint(const engine::Material& m, float out[4]) {
    out[0] = toLinear(m.color.r);
    out[1] = toLinear(m.color.g);
    out[2] = toLinear(m.color.b);
    out[3] = m.color.a;
}
}  // namespace

void DrawList::addPrimitive(engine::MeshRenderer& r, const View& view, GpuGeometry& geometry) {
    // Across, on the screen: below these, the coarse and the coarsest mesh.
    constexpr float kCoarseBelowPixels = 40, kCoarsestBelowPixels = 14;
    const engine::Transform& t = r.transform();
    engine::Vec3 pos = t.position();
    // Culling uses the radius of the finest mesh, because the detail level is chosen only once the
    // size on screen is known.
    float radius = geometry.primitive(r.mesh, 0).radius * maxScale(t.lossyScale());
    if (view.frustum.outside(pos, radius)) return;
    float distance = engine::length(pos - view.camPos);
    float px = view.pixelsAcross(radius, distance);
    if (px < view.minPixels) return;
    // For example, 31 pixels across picks mesh 1, 12 picks mesh 2, and 40 or more keeps the
    // finest, 0.
    int detail = px < kCoarsestBelowPixels ? 2 : (px < kCoarseBelowPixels ? 1 : 0);
    float color[4];
    linearTint(r.material(), color);
    addInstance(&geometry.primitive(r.mesh, detail), r.material(), placement(t), color, distance,
                radius, r.castShadows);
    if (r.castShadows) blobs.push_back({pos, radius * 0.8f});
    ++objects;
}

void DrawList::addModel(engine::MeshRenderer& r, const engine::Model& model, const View& view,
                        GpuGeometry& geometry) {
    const engine::Transform& t = r.transform();
    engine::Mat4 world = placement(t);
    float scale = maxScale(t.lossyScale());
    const GpuModel& gm = geometry.model(model);
    engine::Vec3 center = world.transformPoint(gm.center);
    float radius = gm.radius * scale;
    // Skinned models cast whatever the renderer's castShadows says.
    bool caster = r.castShadows || model.skinned();
    if (caster) {
        // Blobs are drawn even for casters just out of view: their shadow may be in it.
        float across =
            std::max(model.boundsMax.x - model.boundsMin.x, model.boundsMax.z - model.boundsMin.z);
        // 0.6 of the wider horizontal side is a little over half of it, so the blob reaches
        // slightly past the model: 4 m across gives a radius of 2.4 m. Small models get at least
        // 0.3 m.
        blobs.push_back({t.position(), std::max(0.3f, across * 0.6f * scale)});
    }
    if (view.frustum.outside(center, radius)) return;
    float distance = engine::length(center - view.camPos);
    if (view.pixelsAcross(radius, distance) < view.minPixels) return;
    float color[4];
    linearTint(r.material(), color);
    ++objects;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const engine::ModelPart& part = model.parts[i];
        const GpuRange* range = &gm.parts[i];
        if (part.skinned) {
            SkinnedDraw& s = skinned.emplace_back();
            s.range = range;
            s.instance = makeInstance(world, color);
            s.transparent = color[3] < 1;
            poseJoints(r, model, s.joints);
            continue;
        }
        // The part's rest placement is relative to the model. A matching child replaces the result
        // outright, because its transform already gives a world placement.
        engine::Mat4 at = world * part.rest;
        // A wheel follows the object of its name (the car turns and steers those).
        if (!part.name.empty())
            if (engine::GameObject* c = childNamed(r.gameObject(), part.name))
                at = placement(c->transform());
        addInstance(range, r.material(), at, color, distance, radius, caster);
    }
}

// pose_ is scratch space shared by all characters, overwritten on each call; only joints keeps the
// result. Without an enabled animator the idle clip runs on world time, and a model lacking that
// clip stays in its rest pose.
void DrawList::poseJoints(engine::MeshRenderer& r, const engine::Model& model,
                          std::vector<engine::Mat4>& joints) {
    if (engine::Animator* a = animatorOf(r.gameObject())) {
        a->pose(model, pose_);
    } else {
        // Nobody drives it: it stands and breathes.
        pose_ = model.restPose();
        if (const engine::ModelClip* idle = model.clip("idle"))
            model.sampleClip(*idle, static_cast<float>(r.world().time().time()), true, 1, pose_);
    }
    model.jointMatrices(pose_, joints);
}

void DrawList::sortForDrawing() {
    // Opaque batches nearest first (the depth test then skips what lies behind), then
    // see-through ones farthest first, their instances likewise. (The scene pass draws the
    // opaque untextured before the textured itself.)
    std::vector<size_t> order(batches.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices rather than the batches, so each batch is moved just once. When exactly one of
    // the two is see-through, the opaque one comes first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Batch &x = batches[a], &y = batches[b];
        if (x.transparent != y.transparent) return y.transparent;
        return x.transparent ? x.nearest > y.nearest : x.nearest < y.nearest;
    });
    std::vector<Batch> sorted;
    sorted.reserve(batches.size());
    for (size_t i : order)
        sorted.push_back(std::move(batches[i]));
    // From here keys_ no longer lines up with batches, so batchFor must not be called again until
    // collect has cleared both.
    batches = std::move(sorted);
    for (Batch& b : batches) {
        if (b.instances.size() < 2) continue;
        std::vector<size_t> idx(b.instances.size());
        for (size_t i = 0; i < idx.size(); ++i)
            idx[i] = i;
        std::sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
            return b.transparent ? b.distances[x] > b.distances[y]
                                 : b.distances[x] < b.distances[y];
        });
        std::vector<GpuInstance> inst;
        inst.reserve(idx.size());
        for (size_t i : idx)
            inst.push_back(b.instances[i]);
        // Only the instances are rearranged; distances stays in gathering order and no longer
        // matches them index for index.
        b.instances = std::move(inst);
    }
}

// first counts instances, not bytes. Colour batches of 3 and 2 instances, one caster batch of 5
// and a skinned character start at 0, 3, 5 and 10.
void DrawList::pack(std::vector<GpuInstance>& out) {
    out.clear();
    for (auto* list : {&batches, &casterBatches})
        for (Batch& b : *list) {
            b.first = out.size();
            out.insert(out.end(), b.instances.begin(), b.instances.end());
        }
    for (SkinnedDraw& s : skinned) {
        s.first = out.size();
        out.push_back(s.instance);
    }
}

}  // namespace platform
