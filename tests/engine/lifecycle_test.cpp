/*
 * Drives a small world frame by frame and compares the hook calls that Probe components write into
 * a journal with the expected sequence. The journal is reached through a static pointer, which the
 * fixture sets before a test body and clears after it. Calls through tw-> act on the world, while
 * tw.frames() advances time; many checks depend on whether a hook ran inside the call or had to
 * wait for a frame. Later tests cover lookups, copying and calls by name.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

using testing_support::Probe;
using testing_support::TestWorld;

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { Probe::journal = &journal; }
    // Cleared before the fixture's members are destroyed, so no Probe is left writing through a
    // pointer to a dead vector.
    void TearDown() override { Probe::journal = nullptr; }
    std::vector<std::string> journal;
    TestWorld tw;
};

TEST_F(Lifecycle, HooksRunInOrderAndStartWaitsForTheFrame) {
    auto* a = tw->createObject("A");
    a->addComponent<Probe>();
    // No frame has run yet: awake and onEnable happen inside addComponent. The two frames below
    // then add one start, ahead of the first update, and two updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    tw.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable", "A.start", "A.update",
                                                 "A.update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstSwitchedOn) {
    auto* parent = tw->createObject("P");
    // Switched off before the child exists, so the child's Probe is added under an inactive parent
    // and even awake is held back. The child's own flag stays true; activeInHierarchy also takes
    // the parent into account.
    parent->setActive(false);
    auto* child = tw->createObject("C", parent);
    child->addComponent<Probe>();
    tw.frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->setActive(true);
    tw.frames(1);
    parent->setActive(false);
    // No frame follows the last setActive(false), so onDisable must have run inside that call.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.awake", "C.onEnable", "C.start", "C.update",
                                                 "C.onDisable"}));
}

TEST_F(Lifecycle, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    auto* a = tw->createObject("A");
    auto* p = a->addComponent<Probe>();
    // By now addComponent has already run awake and onEnable, so disabling adds onDisable at once
    // and the frame that follows runs neither start nor update.
    p->setEnabled(false);
    tw.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable", "A.onDisable"}));
    journal.clear();
    p->setEnabled(true);
    tw.frames(1);
    // Enabling again does not repeat awake; the start that was held back comes before the first
    // update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.onEnable", "A.start", "A.update"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndEmptiesReferences) {
    auto* a = tw->createObject("A");
    auto* child = tw->createObject("Kid", a);
    child->addComponent<Probe>();
    engine::Ref<engine::GameObject> refA = a;
    // Taken before destroy, because getComponent returns null for a doomed object while existing
    // references stay filled until the frame ends.
    engine::Ref<Probe> refProbe = child->getComponent<Probe>();
    tw->destroy(a);
    // Still there until the frame ends, but no longer found by lookups.
    EXPECT_TRUE(refA);
    EXPECT_TRUE(refProbe);
    EXPECT_EQ(child->getComponent<Probe>(), nullptr);
    EXPECT_EQ(tw->find("A"), nullptr);
    tw.frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refProbe);
    EXPECT_EQ(tw->find("A"), nullptr);
    // Destroying the parent takes the child along. With onDestroy as the last entry, the onDisable
    // looked for below must have come earlier.
    EXPECT_EQ(journal.back(), "Kid.onDestroy");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Kid.onDisable"), journal.end());
}

TEST_F(Lifecycle, AComponentDestroyedOnItsOwnIsSwitchedOffFirst) {
    // Systems that keep lists of components (drawing, lights) leave them in onDisable.
    auto* a = tw->createObject("A");
    auto* p = a->addComponent<Probe>();
    tw.frames(1);
    journal.clear();
    tw->destroy(p);
    tw.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.onDisable", "A.onDestroy"}));
    EXPECT_EQ(tw->find("A"), a);
}

TEST_F(Lifecycle, LookupsSkipInactiveObjects) {
    auto* a = tw->createObject("Same");
    a->setTag("Player");
    auto* b = tw->createObject("Same");
    b->setTag("Player");
    // The first of the two namesakes is switched off, so a lookup that simply took the first match
    // would return a instead of b.
    a->setActive(false);
    EXPECT_EQ(tw->find("Same"), b);
    EXPECT_EQ(tw->findWithTag("Player"), b);
    // With true as the second argument, the switched-off object is counted as well.
    EXPECT_EQ(tw->findAllNamed("Same", true).size(), 2u);
    b->setActive(false);
    EXPECT_EQ(tw->find("Same"), nullptr);
    EXPECT_EQ(tw->findWithTag("Player"), nullptr);
}

TEST_F(Lifecycle, CopiesKeepFieldsAndPointInsideThemselves) {
    auto* row = tw->createObject("Row");
    auto* label = tw->createObject("Label", row);
    auto* p = row->addComponent<Probe>();
    p->counter = 7;
    // The target lies inside the tree being copied, so the copy must point at its own Label, not
    // at the original one.
    p->target = label;
    auto* copy = tw->instantiate(*row, nullptr);
    tw.frames(1);
    auto* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->counter, 7);
    EXPECT_EQ(cp->target.get(), copy->child(0));
    EXPECT_NE(cp->target.get(), label);
    EXPECT_EQ(tw->findAllNamed("Row", true).size(), 2u);
}

TEST_F(Lifecycle, MessagesAndOperationsGoThroughTheRegistry) {
    auto* a = tw->createObject("A");
    auto* p = a->addComponent<Probe>();
    // sendMessage returns how many components took the message; an unknown name gives 0.
    EXPECT_EQ(a->sendMessage("Bump"), 1);
    EXPECT_EQ(a->sendMessage("Add", engine::OpArg(4)), 1);
    EXPECT_EQ(a->sendMessage("NoSuchThing"), 0);
    EXPECT_EQ(p->counter, 5);
    EXPECT_TRUE(p->call("Add", engine::OpArg("3")));  // a decimal string converts
    EXPECT_FALSE(p->call("Add", engine::OpArg("three")));
    // Bump and Add(4) gave 5, and "3" adds 3 to make 8. The refused "three" changed nothing.
    EXPECT_EQ(p->counter, 8);
}
