#include "services/backend/pg_db.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "services/backend/store_factory.h"

namespace services::backend {

PgValue::PgValue(std::string_view text) : text_(std::string(text)) {
    // libpq takes parameters as C strings: a NUL would cut the value short without a word.
    if (text.find('\0') != std::string_view::npos)
        throw DbError("a text value holds a NUL character, which PostgreSQL can't store");
}

PgResult::~PgResult() {
    PQclear(r_);
}

int PgResult::rows() const {
    return PQntuples(r_);
}

int64_t PgResult::affected() const {
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(r_, row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(r_, row, column),
                       static_cast<size_t>(PQgetlength(r_, row, column)));
}

std::optional<std::string> PgResult::optionalText(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    return text(row, column);
}

int64_t PgResult::integer(int row, int column) const {
    return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10);
}

bool PgResult::boolean(int row, int column) const {
    return PQgetvalue(r_, row, column)[0] == 't';
}

PgConnection::PgConnection(const std::string& url) {
    // The URL's own settings win over the defaults before it; the encoding after it is ours:
    // the store hands libpq UTF-8 and expects it back.
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname",
                          "client_encoding", nullptr};
    const char* values[] = {"10", "cafe-backend", url.c_str(), "UTF8", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError("can't connect to the database " + maskedDatabaseUrl(url) + ": " + why);
    }
    // Notices (an index that already exists, say) are ours to ignore, not libpq's to print.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // An answered write is on the server's disk, whatever the database's own default says.
    exec("SET synchronous_commit TO on");
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

std::string pgArray(const std::vector<std::optional<std::string>>& elements) {
    std::string out = "{";
    for (const auto& e : elements) {
        if (out.size() > 1) out += ',';
        if (!e) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (char ch : *e) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + "}";
}

bool PgConnection::usable() const {
    return PQstatus(conn_) == CONNECTION_OK;
}

bool PgConnection::stillConnected() {
    // An idle connection of ours has nothing to read: we listen for no notifications, and
    // the server speaks only when spoken to, except to say goodbye (a restart, an
    // administrator ending the session) before it hangs up. Anything waiting means that: the
    // caller gets a new connection rather than the old one's failure. (A false alarm costs
    // one reconnection.)
    if (!usable()) return false;
    pollfd p{PQsocket(conn_), POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 0;
}

bool PgConnection::idle() const {
    return PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

PgResult PgConnection::check(pg_result* r, const char* what) {
    PgResult result(r);
    ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
        why.pop_back();
    const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    throw PgError(std::string(what) + ": " + why, code ? code : "");
}

PgResult PgConnection::exec(const char* sql) {
    return check(PQexec(conn_, sql), "a statement failed");
}

PgResult PgConnection::query(const char* sql, std::initializer_list<PgValue> params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        check(PQprepare(conn_, name.c_str(), sql, 0, nullptr), "can't prepare a statement");
        found = prepared_.emplace(sql, std::move(name)).first;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const PgValue& p : params)
        values.push_back(p.c_str());
    return check(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0),
                 "a statement failed");
}

PgTransaction::PgTransaction(PgConnection& c, const char* begin) : c_(c) {
    c_.exec(begin);
}

PgTransaction::~PgTransaction() {
    if (done_ || !c_.usable()) return;
    try {
        c_.exec("ROLLBACK");
    } catch (const DbError&) {
        // The connection is going anyway; nothing was committed.
    }
}

void PgTransaction::commit() {
    c_.exec("COMMIT");
    done_ = true;
}

PgPool::Lease::~Lease() {
    pool_.giveBack(std::move(c_));
}

PgPool::Lease PgPool::take() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            free_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
            if (idle_.empty()) break;
            auto c = std::move(idle_.back());
            idle_.pop_back();
            // A server that restarted closed its idle connections: open a new one instead of
            // failing this caller's request on the old.
            if (c->stillConnected()) return Lease(*this, std::move(c));
            --open_;
        }
        ++open_;
    }
    try {
        return Lease(*this, std::make_unique<PgConnection>(url_));
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
        free_.notify_one();
        throw;
    }
}

void PgPool::giveBack(std::unique_ptr<PgConnection> c) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a connection between transactions goes back: one left inside a failed one would
    // refuse its next user's statements.
    if (c && c->usable() && c->idle())
        idle_.push_back(std::move(c));
    else
        --open_;
    free_.notify_one();
}

}  // namespace services::backend
