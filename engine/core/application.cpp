/*
 * Stores what the game asks of its device, limits the values to supported ones, and calls the
 * platform hooks that are set.
 */
#include "engine/core/application.h"

#include <algorithm>

namespace engine {

void Application::quit() {
    if (!quit_) world_.log().info("Application quit requested");
    quit_ = true;
}

void Application::openUrl(const std::string& url) {
    world_.log().info("Opening web address: " + url);
    if (onOpenUrl) onOpenUrl(url);
}

void Application::setFrameRateCap(int fps) {
    // Other rates, such as 45, become 0.
    frameRateCap_ = fps == 30 || fps == 60 ? fps : 0;
}

void Application::setQualityLevel(int level) {
    quality_ = std::clamp(level, 1, 3);
    if (onQualityChanged) onQualityChanged(quality_);
}

}  // namespace engine
