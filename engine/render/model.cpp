/*
 * Animates a model's node hierarchy on the CPU. A caller starts from restPose(), lets sampleClip()
 * overwrite or blend the animated nodes, possibly for several clips in turn, and passes the result
 * to jointMatrices() for skinning. The pose is indexed like the nodes, so its entries must keep
 * that order throughout.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Quat nlerp(Quat a, Quat b, float t) {
    // The shorter way round: q and -q are the same rotation.
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = d < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                a.w + (b.w * s - a.w) * t}
        .normalized();
}

// The two keys around `time` and how far between them it lies.
void bracket(const std::vector<float>& times, float time, size_t& k0, size_t& k1, float& f) {
    // Finds the first key later than `time`. With keys 0, 1, 3 and time 2 that is index 2, so k0 =
    // 1, k1 = 2 and f = (2 - 1) / 2 = 0.5. Times outside the keys hold the first or last one.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    if (it == times.begin()) {
        k0 = k1 = 0;
        f = 0;
        return;
    }
    if (it == times.end()) {
        k0 = k1 = times.size() - 1;
        f = 0;
        return;
    }
    k1 = static_cast<size_t>(it - times.begin());
    k0 = k1 - 1;
    float span = times[k1] - times[k0];
    f = span > 0 ? (time - times[k0]) / span : 0;
}

}  // namespace

const ModelClip* Model::clip(const std::string& name) const {
    for (const ModelClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<NodePose> Model::restPose() const {
    std::vector<NodePose> pose(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        pose[i] = {nodes[i].translation, nodes[i].rotation, nodes[i].scale};
    return pose;
}

void Model::sampleClip(const ModelClip& c, float time, bool loop, float weight,
                       std::vector<NodePose>& pose) const {
    // A zero duration skips this, as wrapping divides by it. Rounding down wraps negative times
    // too: with duration 2, time 5 becomes 1 and -0.5 becomes 1.5.
    if (c.duration > 0)
        time = loop ? time - std::floor(time / c.duration) * c.duration
                    : std::clamp(time, 0.0f, c.duration);
    for (const ModelChannel& ch : c.channels) {
        if (ch.node < 0 || static_cast<size_t>(ch.node) >= pose.size()) continue;
        size_t k0, k1;
        float f;
        bracket(ch.times, time, k0, k1, f);
        NodePose& p = pose[static_cast<size_t>(ch.node)];
        if (ch.path == ModelChannel::Path::Rotation) {
            const float* a = &ch.values[k0 * 4];
            const float* b = &ch.values[k1 * 4];
            Quat q = nlerp(Quat{a[0], a[1], a[2], a[3]}, Quat{b[0], b[1], b[2], b[3]}, f);
            // Blends from what the pose already holds, so the order of clips matters when weights
            // are below 1.
            p.r = nlerp(p.r, q, weight);
            continue;
        }
        const float* a = &ch.values[k0 * 3];
        const float* b = &ch.values[k1 * 3];
        Vec3 v = lerp(Vec3{a[0], a[1], a[2]}, Vec3{b[0], b[1], b[2]}, f);
        Vec3& target = ch.path == ModelChannel::Path::Translation ? p.t : p.s;
        target = lerp(target, v, weight);
    }
}

void Model::jointMatrices(const std::vector<NodePose>& pose, std::vector<Mat4>& out) const {
    std::vector<Mat4> global(nodes.size());
    for (size_t i = 0; i < nodes.size() && i < pose.size(); ++i) {
        Mat4 local = Mat4::trs(pose[i].t, pose[i].r, pose[i].s);
        int parent = nodes[i].parent;
        // The parent's matrix is already finished because parents come first; a child listed
        // earlier would multiply by one not yet computed.
        global[i] = parent >= 0 ? global[static_cast<size_t>(parent)] * local : local;
    }
    out.resize(skin.joints.size());
    // Read right to left: the inverse bind takes a vertex into the joint's own space, then the
    // joint's global matrix carries it to the posed place.
    for (size_t j = 0; j < skin.joints.size(); ++j)
        out[j] = global[static_cast<size_t>(skin.joints[j])] * skin.inverseBind[j];
}

}  // namespace engine
