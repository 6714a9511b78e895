#pragma once
// A thin RAII layer over SQLite for the back-end's store. Every statement that carries a
// value from outside is prepared with placeholders and the value bound, never spliced into
// the SQL text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/db_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services::backend {

class Db {
  public:
    // Opens (creating, readable by its owner only) the file; ":memory:" is a private
    // in-memory database. A reader only reads an existing file. Throws DbError.
    explicit Db(const std::string& file, bool reader = false);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Runs fixed SQL of our own (schema, pragmas, transactions). Throws DbError.
    void exec(const char* sql);
    int64_t lastInsertRowId() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    int changes() const;
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Db& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Placeholders count from 1.
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);
    Statement& bindNull(int index);
    // True while a row is there; false when done. Throws DbError (a constraint, say).
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int64_t integer(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

  private:
    Db& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when left without commit().
class Transaction {
  public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();

  private:
    Db& db_;
    bool done_ = false;
};

}  // namespace services::backend
