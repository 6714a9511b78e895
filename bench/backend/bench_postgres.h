#pragma once
// A PostgreSQL database for the back-end's benchmarks: the server CAFE_BENCH_PG_URL names,
// or a throwaway one started for the run (tests/support/pg_throwaway.sh) and removed at the
// end. Each benchmark takes a schema of its own.
#include <string>

namespace bench_support {

class BenchPostgres {
  public:
    BenchPostgres();
    ~BenchPostgres();
    BenchPostgres(const BenchPostgres&) = delete;
    BenchPostgres& operator=(const BenchPostgres&) = delete;

    // A new, empty schema and a URL whose connections use it.
    std::string freshSchemaUrl();

  private:
    std::string base_;
    std::string dir_;  // the throwaway server's, when the run started one
};

// The store's tables at `url` with `players` accounts on the TotalScore board (version 0,
// scores with ties, entry order by account), made in bulk on the server.
void seedPostgresBoard(const std::string& url, int players);

}  // namespace bench_support
