#pragma once
// Draws the UI's draw list (and the intro title card) over the frame: coloured and
// textured quads, radial fills and text, batched by texture and clip rectangle.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/ui_atlas.h"

namespace platform {

class UiPass {
  public:
    UiPass(std::unique_ptr<Font> font);
    ~UiPass();
    bool ok(std::string& error) const;

    void draw(const std::vector<engine::UiDrawItem>& items, GlTextures& textures, int width,
              int height);

  private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void quad(const engine::Rect& r, const engine::Rect& uv, engine::Color c, bool flipV);
    void radial(const engine::UiDrawItem& item, const engine::Rect& uv, bool flipV);
    void text(const engine::UiDrawItem& item);
    void flush();
    void setState(GLuint texture, bool clipped, const engine::Rect& clip);
    void plain(const engine::Rect& r, engine::Color c, bool clipped, const engine::Rect& clip);
    GLuint atlasTexture(const FontAtlas& a);

    std::unique_ptr<Font> font_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, sampler_ = 0;
    GLint uScreen_ = -1;
    std::string error_;
    std::vector<Vertex> verts_;
    struct Batch {
        GLuint texture;
        bool clipped;
        engine::Rect clip;
        size_t first, count;
    };
    std::vector<Batch> batches_;
    size_t batchStart_ = 0;
    size_t vboCapacity_ = 0;
    engine::Rect solidUv_{0, 0, 0, 0};  // where the current texture is solid (atlases)
    GLuint texture_ = 0;
    bool clipped_ = false;
    engine::Rect clip_;
    std::map<const FontAtlas*, GLuint> atlases_;
    GLuint whiteTexture_ = 0;
    UiAtlas atlas_;
};

}  // namespace platform
