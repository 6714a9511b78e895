#include "engine/physics/pair_memo.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/shape_overlap.h"

namespace engine::physics_detail {

namespace {

static_assert(sizeof(void*) == sizeof(uint64_t), "the memo fills the pair's pointer-sized word");

// Bit 0: an answer is held; bit 1: the answer; then 31 bits of each count. A count would have
// to go round 2^31 times between two steps to be mistaken.
constexpr uint64_t kHeld = 1, kOverlap = 2;
constexpr uint64_t kCountMask = 0x7fffffffu;

uint64_t memoOf(bool overlap, uint32_t a, uint32_t b) {
    return kHeld | (overlap ? kOverlap : 0) | ((a & kCountMask) << 2) | ((b & kCountMask) << 33);
}

}  // namespace

bool pairOverlaps(btBroadphasePair& pair, const WorldShape& a, uint32_t placedA,
                  const WorldShape& b, uint32_t placedB) {
    auto held = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    uint64_t now = memoOf(false, placedA, placedB);
    if ((held & ~kOverlap) == now) return (held & kOverlap) != 0;
    bool overlap = shapesOverlap(a, b);
    pair.m_internalInfo1 =
        reinterpret_cast<void*>(static_cast<uintptr_t>(memoOf(overlap, placedA, placedB)));
    return overlap;
}

}  // namespace engine::physics_detail
