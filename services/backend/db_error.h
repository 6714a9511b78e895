#pragma once
#include <stdexcept>

namespace services::backend {

// The database can't be used: it can't be opened or reached, it was made by a newer server,
// or a statement failed. The text says why (the database's own message included).
struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace services::backend
