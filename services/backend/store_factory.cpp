#include "services/backend/store_factory.h"

#include <algorithm>
#include <cctype>

#include "services/backend/postgres_store.h"
#include "services/backend/sqlite_store.h"

namespace services::backend {

namespace {

constexpr const char* kSqlite = "sqlite:";

bool startsWith(const std::string& s, const char* prefix) {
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

std::string maskedDatabaseUrl(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    std::string out = url;
    // The user part ends at the last '@': a password holding a raw '@' (or '/') stays
    // masked whole, even where libpq would read it otherwise.
    size_t userStart = scheme + 3;
    size_t at = out.rfind('@');
    if (at != std::string::npos && at > userStart) {
        size_t colon = out.find(':', userStart);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // libpq also takes the password as a query parameter.
    size_t query = out.find('?');
    while (query != std::string::npos) {
        size_t key = query + 1;
        size_t end = out.find('&', key);
        size_t eq = out.find('=', key);
        if (eq != std::string::npos && (end == std::string::npos || eq < end) &&
            lower(out.substr(key, eq - key)) == "password") {
            size_t valueEnd = end == std::string::npos ? out.size() : end;
            out.replace(eq + 1, valueEnd - eq - 1, "***");
            end = out.find('&', eq);
        }
        query = end;
    }
    return out;
}

std::unique_ptr<Store> makeStore(const std::string& url) {
    if (startsWith(url, kSqlite) && !isPostgres(url)) {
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
