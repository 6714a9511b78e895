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
    // Frames per second the window draws at most: 30, 60, or 0 for no cap (the display's
    // own rate still holds with vertical sync). The window reads it every frame.
    void setFrameRateCap(int fps);
    int frameRateCap() const { return frameRateCap_; }
    // Full screen at the desktop's resolution, or a window. The window follows it.
    void setFullScreen(bool on) { fullScreen_ = on; }
    bool fullScreen() const { return fullScreen_; }

    // Set by the platform.
    std::function<void(const std::string&)> onOpenUrl;
    std::function<void(int)> onQualityChanged;

  private:
    World& world_;
    bool quit_ = false;
    int quality_ = 3;
    int frameRateCap_ = 60;
    bool fullScreen_ = false;
};

}  // namespace engine
