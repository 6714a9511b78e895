#pragma once
// One run of the game: the registry, the world with its subsystems, and the platform that
// shows it. The interactive loop and the driver both step it.
#include <memory>
#include <string>

#include "apps/cafe/options.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "platform/platform.h"

namespace engine {
class TexturePrefetch;
}

namespace cafe {

class GameApp {
  public:
    // Null with `error` set when the game can't start (no window, unreadable assets).
    static std::unique_ptr<GameApp> create(const Options& options, const std::string& argv0,
                                           std::string& error);
    ~GameApp();

    engine::World& world() { return *world_; }
    platform::Platform& platform() { return *platform_; }
    const Options& options() const { return options_; }

    // One frame of `realSeconds`: device events, the world's step, drawing.
    // False once the player closed the window or the game asked to quit.
    bool frame(double realSeconds);
    bool quitRequested() const;
    // Plays until the window closes or the game quits.
    int runInteractive();

  private:
    GameApp() = default;
    Options options_;
    std::unique_ptr<engine::Registry> registry_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::TexturePrefetch> ahead_;
    bool nextImagesAsked_ = false;
    bool closed_ = false;
};

}  // namespace cafe
