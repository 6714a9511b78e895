#pragma once
// A platform runs a world on a device: the window, the GL renderer, audio output and input
// events (SDL), or nothing at all (headless: tests and the driver).
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace platform {

struct PlatformOptions {
    int width = 1280;
    int height = 720;
    int fpsCap = 60;  // 30 or 60
    bool vsync = true;
    std::string title = "Cafe";
    // Hold the game still while the window is in the background (off for scripted runs,
    // which must not wait for a focus that never comes).
    bool pauseWhenUnfocused = true;
    bool audio = true;     // open the sound device (off: silent)
    std::string fontFile;  // a font to use instead of the system's DejaVu Sans
};

class Platform {
  public:
    virtual ~Platform() = default;
    virtual bool isHeadless() const = 0;
    // Installs this platform's subsystems and backends into the world.
    virtual void attach(engine::World& world) = 0;
    // Handles pending device events. False once the player closed the window.
    virtual bool pollEvents() = 0;
    // Draws the world's current state and shows it.
    virtual void render(engine::World& world) = 0;
    // Sleeps until the next frame is due (frame pacing). Returns real seconds since the last.
    virtual double waitForNextFrame() = 0;
    // Writes the next drawn frame to a PNG file.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

std::unique_ptr<Platform> createHeadlessPlatform();
// Null (with `error` set) when there is no window system or no GL. Defined by the SDL
// platform library; callers check CAFE_HAVE_WINDOW.
std::unique_ptr<Platform> createWindowPlatform(const PlatformOptions& options, std::string& error);

}  // namespace platform
