/*
 * Counts finished requests in fixed tables of atomics and turns those tables into Prometheus text.
 * A request's path and status choose the slots that record adds to; render later walks the same
 * slots and adds the counters its caller hands in. The position of an entry in the name table is
 * also the index into calls_, so the two must be equally long. Nothing is locked, so a render
 * running beside a record may see a request in one counter and not yet in another.
 */
#include "services/backend/server_metrics.h"

#include <cstdio>

#include "services/backend/backend_wire.h"

namespace services::backend {

namespace {

struct CallName {
    const char* path;
    const char* label;
};

// Health checks and scrapes have labels of their own, apart from the game's calls.
constexpr CallName kCallNames[] = {
    {wire::kLoginCustomId, "login_custom_id"},
    {wire::kLoginAndroidDevice, "login_android_device"},
    {wire::kLoginGameCenter, "login_game_center"},
    {wire::kDisplayName, "update_display_name"},
    {wire::kGetUserData, "get_user_data"},
    {wire::kUpdateUserData, "update_user_data"},
    {wire::kUpdateStatistics, "update_statistics"},
    {wire::kGetLeaderboard, "get_leaderboard"},
    {wire::kRefreshSession, "refresh_session"},
    {wire::kLogout, "logout"},
    {wire::kTime, "time"},
    {wire::kHealth, "healthz"},
    {wire::kMetrics, "metrics"},
    {nullptr, "other"},  // last: whatever else was asked
};

// Relaxed order is enough here and in add: each counter stands alone, and no other data is
// published through it.
uint64_t load(const std::atomic<uint64_t>& a) {
    return a.load(std::memory_order_relaxed);
}

void add(std::atomic<uint64_t>& a, uint64_t n = 1) {
    a.fetch_add(n, std::memory_order_relaxed);
}

// Six significant digits with no trailing zeros, so a bound of 0.0005 prints as 0.0005 and 10 as
// 10.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// `labels` comes without its braces and goes out unescaped, so a label's value must hold no quote,
// backslash or line break.
void sample(std::string& out, const char* name, const std::string& labels, uint64_t value) {
    out += name;
    if (!labels.empty()) out += "{" + labels + "}";
    out += ' ' + std::to_string(value) + '\n';
}

}  // namespace

// With a longer table callIndex could point past calls_; with a shorter one render would read past
// the table.
static_assert(std::size(kCallNames) == ServerMetrics::kCalls,
              "ServerMetrics::kCalls must match the call table");

size_t ServerMetrics::callIndex(std::string_view path) {
    // Stops before the last entry: its path is null and can't be compared with a string_view.
    for (size_t i = 0; i + 1 < std::size(kCallNames); ++i)
        if (path == kCallNames[i].path) return i;
    return std::size(kCallNames) - 1;
}

void ServerMetrics::record(std::string_view path, int status, std::chrono::microseconds took) {
    Call& c = calls_[callIndex(path)];
    // Starts at "other" and moves only on an exact match: 404 lands in slot 4, while an unlisted
    // 302 stays in slot 15.
    size_t slot = kStatusSlots - 1;
    for (size_t i = 0; i < std::size(kStatuses); ++i)
        if (kStatuses[i] == status) slot = i;
    add(c.byStatus[slot]);
    double seconds = static_cast<double>(took.count()) / 1e6;
    size_t bucket = 0;
    // A bound belongs to its own bucket, as `le` demands: 5000 microseconds is 0.005 s and stops
    // at bucket 3. Twelve seconds passes all 14 bounds and ends in bucket 14, the +Inf one.
    while (bucket < std::size(kBounds) && seconds > kBounds[bucket])
        ++bucket;
    add(c.buckets[bucket]);
    // A negative duration counts as zero; cast to unsigned it would add an enormous number to the
    // sum.
    add(c.sumMicros, static_cast<uint64_t>(took.count() > 0 ? took.count() : 0));
}

std::string ServerMetrics::render(const HttpCounters& http, const ApiCounters& api) const {
    std::string out;
    out.reserve(16 * 1024);

    const char* requests = "cafe_backend_requests_total";
    header(out, requests, "counter", "Requests answered, by call and status.");
    for (size_t i = 0; i < kCalls; ++i) {
        for (size_t s = 0; s < kStatusSlots; ++s) {
            uint64_t n = load(calls_[i].byStatus[s]);
            // Pairs never seen are left out, which keeps up to 224 lines (14 calls by 16 slots)
            // down to those in use.
            if (n == 0) continue;
            std::string status = s < std::size(kStatuses) ? std::to_string(kStatuses[s]) : "other";
            sample(out, requests,
                   std::string("call=\"") + kCallNames[i].label + "\",status=\"" + status + "\"",
                   n);
        }
    }

    const char* latency = "cafe_backend_request_duration_seconds";
    header(out, latency, "histogram", "Time from a request's first byte to its answer, by call.");
    for (size_t i = 0; i < kCalls; ++i) {
        const Call& c = calls_[i];
        std::string call = std::string("call=\"") + kCallNames[i].label + "\"";
        // Buckets of 3, 2 and 0 requests are shown as 3, 5 and 5. The final sum also serves as
        // _count, so that and the +Inf bucket agree even while requests are being recorded.
        uint64_t cumulative = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            cumulative += load(c.buckets[b]);
            std::string le = b < std::size(kBounds) ? number(kBounds[b]) : "+Inf";
            out += std::string(latency) + "_bucket{" + call + ",le=\"" + le + "\"} " +
                   std::to_string(cumulative) + '\n';
        }
        out += std::string(latency) + "_sum{" + call + "} " +
               number(static_cast<double>(load(c.sumMicros)) / 1e6) + '\n';
        out += std::string(latency) + "_count{" + call + "} " + std::to_string(cumulative) + '\n';
    }

    const char* rejected = "cafe_backend_rejected_total";
    header(out, rejected, "counter",
           "Connections and requests turned away before they were served, by reason.");
    // Relies on the reasons being numbered from 0 without gaps, with Count last. Zeros are written
    // here, unlike in the requests above.
    for (size_t r = 0; r < static_cast<size_t>(Refused::Count); ++r)
        sample(out, rejected,
               std::string("reason=\"") + refusedName(static_cast<Refused>(r)) + "\"",
               load(http.refused[r]));
    sample(out, rejected, "reason=\"login_rate\"", load(api.limitedLogins));
    sample(out, rejected, "reason=\"account_rate\"", load(api.limitedAccounts));

    const char* errors = "cafe_backend_internal_errors_total";
    header(out, errors, "counter", "Requests the server failed itself (answered 500).");
    sample(out, errors, "", load(api.internalErrors) + load(http.handlerFailures));

    const char* sessions = "cafe_backend_sessions_issued_total";
    header(out, sessions, "counter", "Sessions issued, by how.");
    sample(out, sessions, "kind=\"login\"", load(api.loginsIssued));
    sample(out, sessions, "kind=\"refresh\"", load(api.refreshesIssued));

    const char* open = "cafe_backend_open_connections";
    header(out, open, "gauge", "Client connections open now.");
    sample(out, open, "", load(http.open));
    return out;
}

}  // namespace services::backend
