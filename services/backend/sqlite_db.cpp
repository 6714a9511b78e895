/*
 * Wraps an SQLite connection, its prepared statements and a transaction in objects whose
 * destructors close, finalize and roll back. Errors that are checked for surface as DbError
 * carrying SQLite's own message. A Statement and a Transaction keep a reference to their Db and
 * must be gone before it is. A statement is bound, stepped and read, and needs a reset before it
 * is bound again.
 */
#include "services/backend/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace services::backend {

Db::Db(const std::string& file, bool reader) {
    if (!reader && file != ":memory:") {
        // Accounts and players' data: nobody but the server's own user reads them. (SQLite
        // gives its journal files the database file's mode.) An existing file keeps the
        // mode its owner gave it.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // A failure is passed over: the file may simply exist already, and anything else is left
        // for SQLite's own open to report.
        if (fd >= 0) ::close(fd);
    }
    // NOMUTEX means a reader's connection does no locking of its own, so only one thread at a time
    // may use it.
    int flags = reader ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                       : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // Even a failed open usually leaves a handle, which holds the message and must be closed.
        // The message is copied first, and the close is done here because a constructor that
        // throws gets no destructor call.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError("can't open the database " + file + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding the file briefly (a backup, say) is waited for, not failed.
    sqlite3_busy_timeout(db_, 5000);
}

Db::~Db() {
    sqlite3_close(db_);
}

void Db::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DbError(why);
    }
}

int64_t Db::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Db::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Db& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
        throw DbError(std::string("can't prepare a statement: ") + sqlite3_errmsg(db.handle()));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away right after
    // the call.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        throw DbError(sqlite3_errmsg(db_.handle()));
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw DbError(sqlite3_errmsg(db_.handle()));
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) throw DbError(sqlite3_errmsg(db_.handle()));
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Copied before the reset, since later calls on the connection may replace the message.
    std::string why = sqlite3_errmsg(db_.handle());
    sqlite3_reset(stmt_);
    throw DbError(why);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // SQLite's reset keeps the bound values; clearing them makes a placeholder that isn't bound
    // again NULL instead of the previous round's value.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // Asked for after the text: fetching the text may convert the column, and the length must be
    // that of the converted form. A NULL column ends up as an empty string, which optionalText can
    // tell apart.
    int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
             : std::string();
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

Transaction::Transaction(Db& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the work.
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (const DbError&) {
            // Nothing more to undo: the failed statement already ended the transaction.
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace services::backend
