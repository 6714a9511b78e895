/*
 * Turns a database URL into the store it stands for, and finds and masks passwords written in such
 * a URL. makeStore chooses by prefix and hands the store either the bare path or the whole URL.
 * When no prefix fits, its error shows the URL through maskedDatabaseUrl, which overwrites the
 * ranges that passwordSpans reports.
 */
#include "services/backend/store_factory.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "services/backend/postgres_store.h"
#include "services/backend/sqlite_store.h"

namespace services::backend {

namespace {

constexpr const char* kSqlite = "sqlite:";

bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

bool isPostgres(const std::string& url) {
    return startsWith(url, "postgresql://") || startsWith(url, "postgres://");
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> passwordSpans(const std::string& url) {
    std::vector<std::pair<size_t, size_t>> spans;
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return spans;
    // The user part ends at the last '@': a password holding a raw '@' (or '/') stays
    // masked whole, even where libpq would read it otherwise.
    size_t userStart = scheme + 3;
    size_t at = url.rfind('@');
    if (at != std::string::npos && at > userStart) {
        size_t colon = url.find(':', userStart);
        if (colon != std::string::npos && colon < at) spans.emplace_back(colon + 1, at);
    }
    // libpq also takes the password as a query parameter.
    for (size_t key = url.find('?', userStart); key != std::string::npos;) {
        ++key;
        // Without a further '&', find returns npos, the largest size_t, and min turns that into
        // the URL's end. A missing '=' is npos too and so fails eq < end.
        size_t end = std::min(url.find('&', key), url.size());
        size_t eq = url.find('=', key);
        if (eq < end && lower(url.substr(key, eq - key)) == "password")
            spans.emplace_back(eq + 1, end);
        key = end < url.size() ? end : std::string::npos;
    }
    return spans;
}

std::string maskedDatabaseUrl(const std::string& url) {
    std::string out = url;
    auto spans = passwordSpans(url);
    // From the back, so the earlier spans' places still hold.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        out.replace(it->first, it->second - it->first, "***");
    return out;
}

std::unique_ptr<Store> makeStore(const std::string& url) {
    if (startsWith(url, kSqlite) && !isPostgres(url)) {
        // "sqlite::memory:" leaves ":memory:" here, which SqliteStore takes as a database in
        // memory.
        std::string file = url.substr(std::char_traits<char>::length(kSqlite));
        if (file.empty()) throw DbError("the database URL sqlite: names no file");
        if (startsWith(file, "//"))
            throw DbError(
                "write a SQLite database as sqlite:PATH (sqlite:/var/lib/x.sqlite3), "
                "not '" +
                url + "'");
        return std::make_unique<SqliteStore>(file);
    }
    if (isPostgres(url)) return std::make_unique<PostgresStore>(url);
    throw DbError("the database must be sqlite:PATH or postgresql://..., not '" +
                  maskedDatabaseUrl(url) + "'");
}

}  // namespace services::backend
