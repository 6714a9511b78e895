// What the game frees really leaves the process: a level's worth of small blocks freed
// in the middle of the heap (so the heap's end cannot simply shrink) is handed back.
#include "engine/core/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

#if !defined(__SANITIZE_ADDRESS__)
double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}
#endif

TEST(FreedMemory, FreedBlocksLeaveTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory itself";
#else
    std::vector<char*> blocks;
    for (int i = 0; i < 64 * 1024; ++i) {
        char* p = static_cast<char*>(std::malloc(1024));
        for (int k = 0; k < 1024; k += 256)
            p[k] = static_cast<char>(i);  // resident, not only reserved
        blocks.push_back(p);
    }
    char* pin = static_cast<char*>(std::malloc(1024));  // keeps the heap's end in use
    pin[0] = 1;
    double full = residentMb();
    for (char* p : blocks)
        std::free(p);
    engine::returnFreedMemory();
    double after = residentMb();
    std::free(pin);
    EXPECT_LT(after, full - 48) << "64 MB freed, resident " << full << " -> " << after << " MB";
#endif
}

}  // namespace
