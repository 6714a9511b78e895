/*
 * Holds textures as RGBA8 pixels, decodes them from image files, and lets those pixels go and come
 * back to save memory. loadTextureFile() decodes a file and marks the result with setSource(),
 * which puts it on a locked, process-wide list. releaseFileTextures() empties the textures on that
 * list, and restorePixels() decodes the file again when pixel() or a copy needs it. setPixels()
 * takes a texture off the list, as its file no longer holds its picture.
 */
#include "engine/render/texture.h"

#include <mutex>
#include <unordered_set>

#include "engine/render/texture_prefetch.h"

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// The textures that can read their pixels back from their file. Loads may run on a
// background thread, so the list is locked. Never destroyed: textures held by other
// statics may go after it at exit.
std::mutex& sourcedMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::unordered_set<const Texture*>& sourced() {
    static auto* s = new std::unordered_set<const Texture*>;
    return *s;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

// A copy has its own pixels and is not on the list: it never lets them go by itself.
Texture::Texture(const Texture& o)
    : pointFilter(o.pointFilter),
      width_(o.width_),
      height_(o.height_),
      placeholder_(o.placeholder_),
      renderTarget_(o.renderTarget_),
      version_(o.version_),
      name_(o.name_) {
    // Refills the original too if it had let its pixels go. When that fails, the copy has a size
    // but no pixels.
    if (o.restorePixels()) pixels_ = o.pixels_;
}

// An empty source means the texture is not on the list, so no lock is taken. A listed one must
// leave here, or releaseFileTextures() would follow a dangling pointer.
Texture::~Texture() {
    if (source_.empty()) return;
    std::lock_guard lock(sourcedMutex());
    sourced().erase(this);
}

void Texture::setSource(std::string fullPath) {
    std::lock_guard lock(sourcedMutex());
    source_ = std::move(fullPath);
    if (source_.empty())
        sourced().erase(this);
    else
        sourced().insert(this);
}

// Const because it only refills the mutable pixels_: version_ stays as it is, so a backend sees no
// change to upload.
bool Texture::restorePixels() const {
    if (!pixels_.empty()) return true;
    if (source_.empty() || renderTarget_) return false;
    std::string error;
    auto bytes = readFile(source_);
    auto fresh = bytes ? decodeTexture(*bytes, error) : nullptr;
    // A file changed since it was first read no longer matches what was drawn: not used.
    if (!fresh || fresh->width_ != width_ || fresh->height_ != height_) return false;
    pixels_ = std::move(fresh->pixels_);
    return true;
}

size_t releaseFileTextures() {
    std::lock_guard lock(sourcedMutex());
    size_t bytes = 0;
    for (const Texture* t : sourced()) {
        // Capacity is the memory really held; a texture already let go adds nothing.
        bytes += t->pixels().capacity();
        t->releasePixels();
    }
    return bytes;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
static uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

std::unique_ptr<Texture> Texture::solid(Color c, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = toByte(c.r);
        px[i + 1] = toByte(c.g);
        px[i + 2] = toByte(c.b);
        px[i + 3] = toByte(c.a);
    }
    return std::make_unique<Texture>(width, height, std::move(px));
}

std::unique_ptr<Texture> Texture::placeholder() {
    auto t = solid(Color{1, 0, 1, 1}, 4, 4);
    t->placeholder_ = true;
    t->pointFilter = true;
    return t;
}

// Has a size but neither pixels nor a source, so pixel() gives clear for it.
std::unique_ptr<Texture> Texture::renderTarget(int width, int height) {
    auto t = std::make_unique<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    return t;
}

Color Texture::pixel(int x, int y) const {
    // The bounds are tested first, so a point outside never causes a file read.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !restorePixels()) return Color::clear();
    // Rows run from the top, four bytes a pixel: in a texture 4 wide, (1, 2) starts at (2 * 4 + 1)
    // * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
            pixels_[i + 3] / 255.0f};
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    placeholder_ = false;
    ++version_;
    // Otherwise releaseFileTextures() could drop the new pixels and restorePixels() would bring
    // back the old picture. setSource() locks the list itself, so the caller must not hold that
    // lock.
    if (!source_.empty()) setSource({});  // no longer the file's pixels
}

// A rect with no width or height stands for the whole texture: for one of 64x32 that is {0, 0, 64,
// 32}. Without a texture the rect is returned unchanged.
Rect Sprite::area() const {
    if (!rect.empty() || !texture) return rect;
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

std::unique_ptr<Texture> decodeTexture(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file has, so the buffer holds w * h *
    // 4 bytes; n is the file's own count and goes unused.
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable image: ") + (why ? why : "unknown format");
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_unique<Texture>(w, h, std::move(px));
}

std::unique_ptr<Texture> loadTextureFile(const std::string& fullPath, Log& log,
                                         TexturePrefetch* ahead) {
    std::string error;
    std::unique_ptr<Texture> t;
    // A fetched result counts even when its texture is null: its error is logged below and the
    // file is not read a second time.
    if (auto fetched = ahead ? ahead->take(fullPath) : std::nullopt) {
        t = std::move(fetched->texture);
        error = fetched->error;
    } else if (auto bytes = readFile(fullPath)) {
        t = decodeTexture(*bytes, error);
    } else {
        error = "can't read the file";
    }
    if (!t) {
        log.error("Texture not loaded: " + fullPath + " (" + error + ")");
        t = Texture::placeholder();
    } else {
        // Only real file pixels get a source. The placeholder stays off the list, so its pixels
        // are not released with the others.
        t->setSource(fullPath);
    }
    t->setName(fullPath);
    return t;
}

// The Texture loader shares ownership of `ahead`, which keeps the prefetch alive as long as the
// loader. The log and the store are held as plain pointers and must outlive both loaders.
void installTextureLoaders(World& world, std::shared_ptr<TexturePrefetch> ahead) {
    Log* log = &world.log();
    AssetStore* store = &world.assets();
    store->setLoader<Texture>([log, ahead](const std::string& full, std::string&) {
        return loadTextureFile(full, *log, ahead.get());
    });
    store->setLoader<Sprite>([store](const std::string& full, std::string& error) {
        // The sprite shares the texture resource of the same path.
        std::string path =
            full.rfind(store->root(), 0) == 0 ? full.substr(store->root().size()) : full;
        auto s = std::make_unique<Sprite>();
        s->texture = store->load<Texture>(path, &error);
        if (!s->texture) return std::unique_ptr<Sprite>();
        return s;
    });
}

}  // namespace engine
