// Group commit's queue on its own: every write is committed once and its caller answered,
// no more groups run at once than allowed, none larger than allowed, and more writers than
// groups can take at once all get through (nobody is left asleep with a place free).
#include "services/backend/write_groups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Write {
    int id = 0;
    int committed = 0;  // times a group held it
    bool done = false;
};

void raise(std::atomic<int>& most, int now) {
    for (int m = most; now > m && !most.compare_exchange_weak(m, now);) {
    }
}

TEST(WriteGroups, EveryWriteIsCommittedOnceWithinTheLimits) {
    struct Limits {
        size_t committers, maxGroup;
    };
    for (Limits limits : {Limits{1, 256}, Limits{2, 3}, Limits{4, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << limits.committers << " committers, groups of " << limits.maxGroup);
        services::backend::WriteGroups<Write> groups(limits.committers, limits.maxGroup);
        std::atomic<int> running{0}, mostRunning{0}, largest{0}, groupCount{0};
        constexpr int kThreads = 24, kEach = 40;
        std::vector<std::thread> threads;
        std::atomic<int> answered{0}, wrong{0};
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < kEach; ++n) {
                    Write w{t * kEach + n};
                    groups.join(w, [&](const std::vector<Write*>& group) {
                        raise(mostRunning, ++running);
                        raise(largest, static_cast<int>(group.size()));
                        ++groupCount;
                        // Long enough for others to queue behind it.
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                        for (Write* g : group)
                            ++g->committed;
                        --running;
                    });
                    ++answered;
                    if (!w.done || w.committed != 1) ++wrong;
                }
            });
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(answered.load(), kThreads * kEach);
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_LE(mostRunning.load(), static_cast<int>(limits.committers));
        EXPECT_LE(largest.load(), static_cast<int>(limits.maxGroup));
        // Writers queued behind a running group went in together.
        if (limits.maxGroup > 1) {
            EXPECT_LT(groupCount.load(), kThreads * kEach);
        }
        EXPECT_EQ(groups.waiting(), 0u);
        EXPECT_EQ(groups.committing(), 0u);
    }
}

}  // namespace
