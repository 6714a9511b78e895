#pragma once
// The store a database URL names: "sqlite:PATH" (a file; "sqlite::memory:" forgets at exit)
// or "postgresql://…" / "postgres://…" (libpq's own URI form; a password is better kept in
// PGPASSFILE or PGPASSWORD than in the URL).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/store.h"

namespace services::backend {

// Throws DbError when the URL is of neither kind or the database can't be used; the message
// shows the URL masked.
std::unique_ptr<Store> makeStore(const std::string& url);

// Where the URL holds a password: [begin, end) of each, in order.
std::vector<std::pair<size_t, size_t>> passwordSpans(const std::string& url);
// The URL with any password in it replaced by "***": fit for a log line or an error.
std::string maskedDatabaseUrl(const std::string& url);

}  // namespace services::backend
