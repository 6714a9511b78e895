/*
 * Checks when delayed calls, coroutine routines and tweens come due, in what order they run within
 * a frame, and what ends them early. Clockwork components write notes into a log that the fixture
 * owns and publishes through a file-level pointer. The tests start something, advance the world by
 * frames or seconds and compare the log. A frame is 1/60 s, so the counts are exact: 30 frames
 * make half a second. The last test checks easing curves without a world.
 */
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

std::vector<std::string>* journal = nullptr;
// Without a log the note is dropped, so a callback that runs after TearDown does no harm.
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// Starts routines and delayed calls on request and notes when they come back.
class Clockwork : public engine::Component {
  public:
    void Ring() { note(gameObject().name() + ".Ring"); }
    // The time is printed with six decimals, which is why the test on repeating calls compares
    // only the start of the text.
    void Tick() { note(gameObject().name() + ".Tick@" + std::to_string(world().time().time())); }
    void update(float) override {
        if (noteUpdates) note(gameObject().name() + ".update");
    }
    // The text is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle after the first wait.
    engine::Routine waitThenNote(double seconds, std::string what) {
        co_await engine::WaitSeconds{seconds};
        note(gameObject().name() + "." + what);
    }
    engine::Routine child() {
        note("child begins");
        co_await engine::NextFrame{};
        note("child ends");
    }
    engine::Routine parent() {
        note("parent begins");
        // Awaiting another routine runs it at once up to its first wait; the parent goes on when
        // the child has finished.
        co_await child();
        note("parent resumes");
        co_await engine::WaitUntil{[this] { return flag; }};
        note("flag seen");
    }
    bool flag = false;
    bool noteUpdates = false;

    // invoke and invokeRepeating find their method by name, so both must be registered here.
    static void describe(engine::TypeBuilder<Clockwork>& t) {
        t.op("Ring", &Clockwork::Ring).op("Tick", &Clockwork::Tick);
    }
};

void addTypes(engine::Registry& r) {
    engine::registerType<Clockwork>(r, "Clockwork");
}

class Timing : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    Clockwork* make(const std::string& name) {
        return tw->createObject(name)->addComponent<Clockwork>();
    }
    std::vector<std::string> log;
    // addTypes registers Clockwork with the test world, which make() relies on. Declared after
    // log, the world is destroyed before it.
    TestWorld tw{"", "", addTypes};
};

}  // namespace

TEST_F(Timing, ARoutineWaitStretchesWithTheTimeScale) {
    auto* c = make("C");
    c->startRoutine(c->waitThenNote(1.0, "done"));
    // Set after the routine has started: the wait follows scaled time as it passes. A frame now
    // counts 1/120 s, so 119 frames fall just short of 1.0 and the 120th reaches it.
    tw->time().setTimeScale(0.5f);
    tw.frames(119);
    EXPECT_TRUE(log.empty());
    tw.frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"C.done"});
}

TEST_F(Timing, StopAllEndsOnlyThatComponentsRoutines) {
    auto* a = make("A");
    auto* b = make("B");
    a->startRoutine(a->waitThenNote(0.5, "done"));
    a->startRoutine(a->waitThenNote(0.6, "done too"));
    b->startRoutine(b->waitThenNote(0.5, "done"));
    // Ends both of A's routines before either is due; B's has the same length and still finishes.
    a->stopAllRoutines();
    tw.seconds(1);
    EXPECT_EQ(log, std::vector<std::string>{"B.done"});
}

TEST_F(Timing, OneFrameRunsUpdatesThenCallsThenRoutinesThenTweens) {
    auto* c = make("C");
    tw.frames(1);
    c->noteUpdates = true;
    // Everything falls due in the same frame: 0.5 s from now.
    c->invoke("Ring", 0.5);
    c->startRoutine(c->waitThenNote(0.5, "routine"));
    tw->tweens().scale(c->gameObject(), {2, 2, 2}, 0.5f).onComplete([] { note("tween"); });
    tw.frames(29);
    // Drops the updates of the first 29 frames, so the log holds just the 30th, in which the three
    // half-second waits end together.
    log.clear();
    tw.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"C.update", "C.Ring", "C.routine", "tween"}));
    EXPECT_EQ(c->transform().localScale(), (engine::Vec3{2, 2, 2}));
}

TEST_F(Timing, RepeatingCallsKeepTheirPhase) {
    auto* c = make("C");
    // First call after 5 s, then every 5 s: due at 5, 10 and 15. At 14.9 s two have run, at 15.1 s
    // three.
    c->invokeRepeating("Tick", 5, 5);
    tw.seconds(14.9);
    EXPECT_EQ(log.size(), 2u);
    tw.seconds(0.2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 8), "C.Tick@5");
    EXPECT_EQ(log[2].substr(0, 9), "C.Tick@15");
    // A long frame runs the calls it skipped over, in order.
    tw->step(11.0);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(Timing, NestedRoutinesAndConditionsResumeInTurn) {
    auto* c = make("C");
    c->startRoutine(c->parent());
    // No frame has run yet: startRoutine itself runs the code up to the first wait, here the
    // child's.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    tw.frames(1);
    // The child ends and the parent resumes within the same frame, with no extra frame lost
    // between them.
    EXPECT_EQ(log.back(), "parent resumes");
    tw.frames(3);
    EXPECT_EQ(log.back(), "parent resumes");
    c->flag = true;
    tw.frames(1);
    EXPECT_EQ(log.back(), "flag seen");
}

TEST_F(Timing, RoutinesEndWithTheirObjectCallsEndWithTheirComponent) {
    auto* a = make("A");
    a->startRoutine(a->waitThenNote(0.5, "routine"));
    a->invoke("Ring", 0.5);
    a->gameObject().setActive(false);  // routines stop, delayed calls go on
    auto* b = make("B");
    b->startRoutine(b->waitThenNote(0.5, "routine"));
    b->invoke("Ring", 0.5);
    // Destroying the object ends both its routine and its delayed call, so B adds nothing to the
    // log.
    tw->destroy(&b->gameObject());
    tw.seconds(1);
    EXPECT_EQ(log, std::vector<std::string>{"A.Ring"});
}

TEST_F(Timing, ATweenDiesWithItsTarget) {
    auto* a = make("A");
    bool completed = false;
    tw->tweens().move(a->gameObject(), {5, 0, 0}, 1.0f).onComplete([&] { completed = true; });
    tw.seconds(0.5);
    tw->destroy(&a->gameObject());
    // This goes well past the tween's full second, so a tween that had survived would have
    // completed.
    tw.seconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tw->tweens().count(), 0u);
}

TEST_F(Timing, BackAndForthLoopsAndPunchesReturnHome) {
    auto* a = make("A");
    auto& obj = a->gameObject();
    // Axis 1 is y. One leg from 0 to 1 takes 0.5 s, so y is 0.5 at 0.25 s, 0.5 again on the way
    // back at 0.75 s and 0 at 1.0 s. These halfway values depend on linear easing.
    tw->tweens()
        .localMoveAxis(obj, 1, 1.0f, 0.5f)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setEase(engine::Ease::Linear);
    tw.seconds(0.25);
    EXPECT_NEAR(obj.transform().localPosition().y, 0.5f, 1e-3f);
    tw.seconds(0.5);  // 0.25 s into the way back
    EXPECT_NEAR(obj.transform().localPosition().y, 0.5f, 1e-3f);
    tw.seconds(0.25);
    EXPECT_NEAR(obj.transform().localPosition().y, 0.0f, 1e-3f);

    auto* b = make("B");
    b->transform().setLocalPosition({10, 10, 0});
    bool done = false;
    tw->tweens().punchPosition(b->gameObject(), {3, 2, 0}, 3.0f, 10, 1.0f, true).onComplete([&] {
        done = true;
    });
    bool moved = false;
    // 170 frames are about 2.83 s, inside the 3 s punch. A motionless x of 10 would pass the
    // whole-number check too, which is why moved is recorded.
    for (int i = 0; i < 170; ++i) {
        tw.frames(1);
        engine::Vec3 p = b->transform().localPosition();
        moved = moved || p.x != 10;
        EXPECT_EQ(p.x, std::round(p.x));  // snapped to whole units
    }
    // Takes the total to about 3.33 s, past the end; the position must then be exactly the
    // starting one, with no remainder.
    tw.seconds(0.5);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(done);
    EXPECT_EQ(b->transform().localPosition(), (engine::Vec3{10, 10, 0}));
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndBackOvershoots) {
    using engine::Ease;
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBounce, Ease::OutBounce, Ease::InOutBack}) {
        EXPECT_FLOAT_EQ(engine::evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(engine::evaluate(e, 1), 1);
    }
    // Values below 0 and above 1 are intended here, so code that uses a curve cannot assume its
    // result stays in that range.
    EXPECT_LT(engine::evaluate(Ease::InOutBack, 0.1f), 0);
    EXPECT_GT(engine::evaluate(Ease::InOutBack, 0.9f), 1);
    // At 0.5 the curve is in its second arc: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.015625 + 0.75.
    EXPECT_NEAR(engine::evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
}
