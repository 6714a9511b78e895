#pragma once
// A thin RAII layer over libpq for the back-end's PostgreSQL store. Every value from outside
// travels as a parameter of a prepared statement, never pasted into the SQL text; fixed SQL
// of our own (schema, transactions) may run as plain text.
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/backend/db_error.h"

struct pg_conn;
struct pg_result;

namespace services::backend {

// A failed statement, with PostgreSQL's five-character error code ("40001": a
// serialization failure, "23505": a unique rule broken).
struct PgError : DbError {
    PgError(const std::string& what, std::string code) : DbError(what), sqlState(std::move(code)) {}
    std::string sqlState;
    // A transaction that failed only because of others running at once: worth running again.
    bool retryable() const { return sqlState == "40001" || sqlState == "40P01"; }
};

// One parameter: text (PostgreSQL reads it as the type the statement needs) or NULL.
class PgValue {
  public:
    PgValue(std::string_view text);  // throws DbError on a NUL byte, which no text column holds
    PgValue(const std::string& text) : PgValue(std::string_view(text)) {}
    PgValue(const char* text) : PgValue(std::string_view(text)) {}
    PgValue(int64_t n) : text_(std::to_string(n)) {}
    PgValue(int32_t n) : text_(std::to_string(n)) {}
    PgValue(bool b) : text_(b ? "t" : "f") {}
    PgValue(std::nullopt_t) {}
    const char* c_str() const { return text_ ? text_->c_str() : nullptr; }

  private:
    std::optional<std::string> text_;
};

// A list as one parameter: PostgreSQL's array text, each element quoted and escaped (so none
// can end the list or reach another), std::nullopt as NULL. Cast it in the SQL: $2::text[].
std::string pgArray(const std::vector<std::optional<std::string>>& elements);

class PgResult {
  public:
    explicit PgResult(pg_result* r) : r_(r) {}
    ~PgResult();
    PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int rows() const;
    // Rows an INSERT, UPDATE or DELETE touched.
    int64_t affected() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::optional<std::string> optionalText(int row, int column) const;
    int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const;

  private:
    pg_result* r_;
};

class PgConnection {
  public:
    // Connects to the URL (libpq's URI form; libpq's environment and PGPASSFILE fill in what
    // it leaves out). Throws DbError with libpq's message, the URL shown masked.
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Fixed SQL of our own, one or more statements, no parameters.
    PgResult exec(const char* sql);
    // One statement with $1, $2... bound to `params`; prepared once per connection.
    PgResult query(const char* sql, std::initializer_list<PgValue> params = {});
    // False once the connection to the server is lost.
    bool usable() const;
    // False when the server has closed the connection since it was last used.
    bool stillConnected();
    // True between transactions.
    bool idle() const;

  private:
    PgResult check(pg_result* r, const char* what);
    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text to statement name
};

// BEGIN ... COMMIT; rolls back when left without commit().
class PgTransaction {
  public:
    explicit PgTransaction(PgConnection& c, const char* begin = "BEGIN");
    ~PgTransaction();
    void commit();

  private:
    PgConnection& c_;
    bool done_ = false;
};

// Connections for several threads at once: up to `size` open, the callers beyond that wait
// for one. A connection that lost its server is closed rather than handed out again.
class PgPool {
  public:
    PgPool(std::string url, size_t size) : url_(std::move(url)), size_(size) {}

    class Lease {
      public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() { return *c_; }
        PgConnection* operator->() { return c_.get(); }

      private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> c_;
    };
    Lease take();
    const std::string& url() const { return url_; }

  private:
    void giveBack(std::unique_ptr<PgConnection> c);
    const std::string url_;
    const size_t size_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    size_t open_ = 0;
};

}  // namespace services::backend
