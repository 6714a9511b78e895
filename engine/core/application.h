#pragma once
// What the game asks of the device it runs on: quitting, opening a web address, graphics
// quality. The platform fills in the hooks; headless runs record what was asked.
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace engine {

class Application : public Subsystem {
  public:
    explicit Application(World& world) : world_(world) {}

    void quit();
    bool quitRequested() const { return quit_; }

    void openUrl(const std::string& url);

    // Levels 1-3 (low, medium, high).
    void setQualityLevel(int level);
    int qualityLevel() const { return quality_; }

    // Set by the platform.
    std::function<void(const std::string&)> onOpenUrl;
    std::function<void(int)> onQualityChanged;

  private:
    World& world_;
    bool quit_ = false;
    int quality_ = 3;
};

}  // namespace engine
