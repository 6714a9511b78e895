/*
 * Converts login originations to their names and back.
 */
#include "services/backend/backend_client.h"

namespace services::backend {

const char* originationName(LoginOrigination o) {
    switch (o) {
        case LoginOrigination::Unknown:
            return "Unknown";
        case LoginOrigination::CustomId:
            return "CustomId";
        case LoginOrigination::Android:
            return "Android";
        case LoginOrigination::GameCenter:
            return "GameCenter";
    }
    return "Unknown";
}

LoginOrigination originationFromName(const std::string& name) {
    // Searching through originationName keeps one list of spellings for both directions. The match
    // is exact, so "android" gives Unknown; a new enumerator must be added to this list as well.
    for (auto o :
         {LoginOrigination::CustomId, LoginOrigination::Android, LoginOrigination::GameCenter})
        if (name == originationName(o)) return o;
    return LoginOrigination::Unknown;
}

}  // namespace services::backend
