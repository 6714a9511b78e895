/*
 * Stores each sample under one mutex and works out the figures on demand, so the sorting falls on
 * percentile() and not on the threads being timed.
 */
#pragma once
// Latencies gathered from many threads, read back as percentiles in milliseconds.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace bench_support {

class Latencies {
  public:
    void add(std::chrono::steady_clock::duration d) {
        std::lock_guard<std::mutex> lock(mutex_);
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    double percentile(double p) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ms_.empty()) return 0;
        std::sort(ms_.begin(), ms_.end());
        // With 4 samples, p = 50 takes index 2, the third smallest; p = 100 gives 4, held to 3,
        // the largest.
        return ms_[std::min(ms_.size() - 1, static_cast<size_t>(p / 100.0 * ms_.size()))];
    }
    double mean() {
        std::lock_guard<std::mutex> lock(mutex_);
        double sum = 0;
        for (double v : ms_)
            sum += v;
        return ms_.empty() ? 0 : sum / static_cast<double>(ms_.size());
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ms_.size();
    }

  private:
    std::mutex mutex_;
    std::vector<double> ms_;
};

}  // namespace bench_support
