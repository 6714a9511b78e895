#include "services/backend/embedded_backend.h"

#include "services/backend/backend_api.h"
#include "services/backend/backend_server.h"
#include "services/backend/backend_store.h"
#include "services/backend/http_backend.h"

namespace services::backend {

EmbeddedBackend::EmbeddedBackend() = default;
EmbeddedBackend::~EmbeddedBackend() = default;

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::start(const EmbeddedOptions& options,
                                                        std::string& error) {
    std::unique_ptr<EmbeddedBackend> b(new EmbeddedBackend());
    try {
        b->store_ = std::make_unique<BackendStore>(options.databaseFile);
    } catch (const DbError& e) {
        error = e.what();
        return nullptr;
    }
    ApiSettings settings;
    settings.titleId = options.titleId;
    b->api_ = std::make_unique<BackendApi>(*b->store_, settings);
    ServerOptions server;
    server.bindAddress = "127.0.0.1";
    server.threads = 2;  // one game talks to it
    b->server_ = std::make_unique<BackendServer>(*b->api_, server);
    if (!b->server_->start(error)) return nullptr;
    HttpBackendOptions client;
    client.baseUrl = b->server_->baseUrl();
    client.lockstep = options.lockstep;
    b->client_ = std::make_unique<HttpBackend>(client);
    return b;
}

std::string EmbeddedBackend::baseUrl() const {
    return server_->baseUrl();
}

bool EmbeddedBackend::isLoggedIn() const {
    return client_->isLoggedIn();
}

void EmbeddedBackend::loginWithCustomId(const CustomIdLogin& r, Ok<LoginResult> ok, Fail fail) {
    client_->loginWithCustomId(r, std::move(ok), std::move(fail));
}

void EmbeddedBackend::loginWithAndroidDevice(const AndroidDeviceLogin& r, Ok<LoginResult> ok,
                                             Fail fail) {
    client_->loginWithAndroidDevice(r, std::move(ok), std::move(fail));
}

void EmbeddedBackend::loginWithGameCenter(const GameCenterLogin& r, Ok<LoginResult> ok, Fail fail) {
    client_->loginWithGameCenter(r, std::move(ok), std::move(fail));
}

void EmbeddedBackend::updateDisplayName(const std::string& name, Ok<std::string> ok, Fail fail) {
    client_->updateDisplayName(name, std::move(ok), std::move(fail));
}

void EmbeddedBackend::getUserData(const std::optional<std::string>& playerId, Ok<UserData> ok,
                                  Fail fail) {
    client_->getUserData(playerId, std::move(ok), std::move(fail));
}

void EmbeddedBackend::updateUserData(const std::map<std::string, std::string>& data, Ok<bool> ok,
                                     Fail fail) {
    client_->updateUserData(data, std::move(ok), std::move(fail));
}

void EmbeddedBackend::updateStatistic(const std::string& name, int32_t value, int32_t version,
                                      Ok<bool> ok, Fail fail) {
    client_->updateStatistic(name, value, version, std::move(ok), std::move(fail));
}

void EmbeddedBackend::getLeaderboard(const std::string& statistic, int32_t start, int32_t maxRows,
                                     Ok<std::optional<std::vector<LeaderboardRow>>> ok, Fail fail) {
    client_->getLeaderboard(statistic, start, maxRows, std::move(ok), std::move(fail));
}

void EmbeddedBackend::poll() {
    client_->poll();
}

}  // namespace services::backend
