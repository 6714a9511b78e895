#pragma once
// Holds the game's back-end client in the world and delivers its answers each frame.
#include <memory>

#include "engine/core/world.h"
#include "services/backend/backend_client.h"

namespace services::backend {

class BackendService : public engine::Subsystem {
  public:
    explicit BackendService(std::unique_ptr<BackendClient> client) : client_(std::move(client)) {}
    BackendClient& client() { return *client_; }
    void beginFrame() override { client_->poll(); }

  private:
    std::unique_ptr<BackendClient> client_;
};

}  // namespace services::backend
