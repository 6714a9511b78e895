// The café's door as its customers use it: in level 8 with every PC and console bought (ten
// customers) and the café open, for five game minutes, nobody goes a second and a half without
// getting nearer the point they walk to (in by one half of the double door and out by the
// other, nobody meets anyone head on), everyone goes round the loop through the café time and
// again, and their feet stay on the floor. The ten-hour figure is
// bench/gameplay/door_flow_bench.cpp.
#include <gtest/gtest.h>

#include "tests/support/customer_flow.h"
#include "tests/world/shipped_town.h"

namespace world_test {
namespace {

TEST_F(ShippedTown, TenCustomersFlowThroughTheCafeDoor) {
    auto& owned = game::GameManager::instance->Gdata->GameObjects;
    for (int i = 1; i <= 5; ++i) {
        owned.push_back("PC_" + std::to_string(i));
        owned.push_back("Gaming_Consoles_" + std::to_string(i));
    }
    play(8);
    game::GamePlayHandler::instance->CafeIsOpen = true;
    testing_support::CustomerFlow flow(world());
    ASSERT_EQ(flow.walkers().size(), 10u);
    for (int i = 0; i < 5 * 60 * 60; ++i) {
        frames(1);
        flow.sample(1.0 / 60);
    }
    const auto* worst = flow.worstWalker();
    EXPECT_LE(flow.worstStall(), 1.5) << worst->object->path() << " at " << worst->worstAt.x << ", "
                                      << worst->worstAt.z << " until " << worst->worstEnd << " s";
    EXPECT_GE(flow.fewestReached(), 40) << "five laps each at least";
    EXPECT_LT(flow.worstFeet(), 0.02f);
}

}  // namespace
}  // namespace world_test
