#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

namespace {

// No window, no sound device, no drawing: the world runs as fast as it is stepped.
class HeadlessPlatform : public Platform {
  public:
    bool isHeadless() const override { return true; }
    void attach(engine::World& /*world*/) override {}
    bool pollEvents() override { return true; }
    void render(engine::World& /*world*/) override {}
    double waitForNextFrame() override { return 1.0 / 60.0; }
    bool screenshot(const std::string& /*file*/, std::string& error) override {
        error = "screenshots need a window (run without --headless)";
        return false;
    }
};

}  // namespace

std::unique_ptr<Platform> createHeadlessPlatform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace platform
