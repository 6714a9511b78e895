/*
 * Turns a list of UI items into triangles and draws them over the frame. As draw() walks the
 * items, their vertices gather in one shared array, and setState() closes a batch when the texture
 * or clip rectangle changes. Drawing waits until the walk is done; the batches then run in the
 * order they were closed, which keeps later items on top. So setState() has to come before the
 * vertices that depend on it, and solidUv_ has to follow texture_, since plain rectangles use it
 * to join the current batch.
 */
#include "platform/sdl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/input_field.h"

namespace platform {

namespace {

// Positions are pixels from the top left, and y is turned over because clip space points up. On a
// screen 800 wide, x 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A white texel leaves the vertex colour as it is, which lets solid rectangles share this shader
// with pictures and glyphs.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

// If the program can't be built, the other GL names stay 0: ok() reports the error, draw() returns
// at once and the destructor skips them.
UiPass::UiPass(std::unique_ptr<Font> font) : font_(std::move(font)) {
    program_ = buildProgram(kVertex, kFragment, error_);
    if (!program_) return;
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    floatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, x));
    floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, u));
    floatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, r));
    glBindVertexArray(0);
    // While bound, a sampler object takes the place of the texture's own wrap and filter settings,
    // so textures made elsewhere are clamped and smoothed here without being altered.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Needs the GL context to be current, also for the atlas_ member, which deletes its own textures
// after this body.
UiPass::~UiPass() {
    for (auto& [a, t] : atlases_)
        glDeleteTextures(1, &t);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool UiPass::ok(std::string& error) const {
    error = error_;
    return program_ != 0;
}

// A font atlas is known by its address and its bitmap is sent the first time it is seen. Binding
// it in the middle of collecting disturbs nothing, since the batches bind their own textures when
// they are drawn.
GLuint UiPass::atlasTexture(const FontAtlas& a) {
    auto& t = atlases_[&a];
    if (t) return t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows of one byte per pixel are packed tightly. With GL's default alignment of 4, a row 5
    // pixels wide would be read as 8 bytes and the glyphs would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 a.bitmap.data());
    // Coverage in red becomes white with that alpha.
    GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

// The old batch is closed before the members change, because flush() records them as the state of
// the vertices already added. The clip rectangle is compared only when clipping is on, so a
// leftover one doesn't split batches.
void UiPass::setState(GLuint texture, bool clipped, const engine::Rect& clip) {
    if (texture == texture_ && clipped == clipped_ && (!clipped || clip == clip_)) return;
    flush();
    texture_ = texture;
    clipped_ = clipped;
    clip_ = clip;
}

// A batch is a range of verts_, and an empty range is dropped, so changes of state with nothing
// drawn between them cost no draw.
void UiPass::flush() {
    // Closes the current batch; everything is sent and drawn at the end of draw().
    if (verts_.size() > batchStart_)
        batches_.push_back({texture_, clipped_, clip_, batchStart_, verts_.size() - batchStart_});
    batchStart_ = verts_.size();
}

void UiPass::plain(const engine::Rect& r, engine::Color c, bool clipped, const engine::Rect& clip) {
    // A plain rectangle joins the current batch when its texture has a solid area (a font
    // atlas), so labels on buttons don't split the batch.
    if (texture_ && solidUv_.x > 0 && clipped == clipped_ && (!clipped || clip == clip_)) {
        quad(r, solidUv_, c, false);
        return;
    }
    setState(atlas_.texture(), clipped, clip);
    solidUv_ = atlas_.solid();
    quad(r, solidUv_, c, false);
}

void UiPass::quad(const engine::Rect& r, const engine::Rect& uv, engine::Color c, bool flipV) {
    float v0 = uv.y, v1 = uv.y + uv.height;
    // Turns the picture upside down: v 0 to 1 becomes 1 to 0.
    if (flipV) {
        v0 = 1 - v0;
        v1 = 1 - v1;
    }
    Vertex a{r.x, r.y, uv.x, v0, c.r, c.g, c.b, c.a};
    Vertex b{r.xMax(), r.y, uv.x + uv.width, v0, c.r, c.g, c.b, c.a};
    Vertex d{r.xMax(), r.yMax(), uv.x + uv.width, v1, c.r, c.g, c.b, c.a};
    Vertex e{r.x, r.yMax(), uv.x, v1, c.r, c.g, c.b, c.a};
    verts_.insert(verts_.end(), {a, b, d, a, d, e});
}

void UiPass::radial(const engine::UiDrawItem& item, const engine::Rect& uv, bool flipV) {
    // A fan from the centre, sweeping fill * 360 degrees from the origin side, with the
    // rectangle's corners as extra points so the edges stay straight.
    const engine::Rect& r = item.rect;
    engine::Vec2 c = r.center();
    float startDeg[4] = {90, 0, 270, 180};  // bottom, right, top, left (screen y down)
    float start = startDeg[std::clamp(item.fillOrigin, 0, 3)];
    float dir = item.clockwise ? 1.0f : -1.0f;  // screen y grows downward: +angle is clockwise
    float sweep = 360.0f * item.fill;
    auto point = [&](float deg) {
        float a = deg * engine::kDegToRad;
        float dx = std::cos(a), dy = std::sin(a);
        // The distance along the ray to the vertical and to the horizontal sides; the nearer one
        // is where it leaves the rectangle. In a 100 x 50 rectangle at 0 degrees, tx is 50 and ty
        // is the huge stand-by that avoids dividing by zero, so the point is on the right edge.
        float tx = std::abs(dx) > 1e-6f ? (r.width * 0.5f) / std::abs(dx) : 1e9f;
        float ty = std::abs(dy) > 1e-6f ? (r.height * 0.5f) / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        return engine::Vec2{c.x + dx * t, c.y + dy * t};
    };
    std::vector<float> angles{0};
    // The angles from the centre to the four corners, by symmetry from the first. For 100 x 50
    // they are about 26.6, 153.4, 206.6 and 333.4 degrees.
    float corners[4] = {std::atan2(r.height, r.width) * engine::kRadToDeg, 0, 0, 0};
    corners[1] = 180 - corners[0];
    corners[2] = 180 + corners[0];
    corners[3] = 360 - corners[0];
    for (float k : corners)
        for (int turn = 0; turn < 2; ++turn) {
            // How far the sweep travels from its start to reach the corner, brought into 0 to 360;
            // adding 720 keeps fmod's input positive. Clockwise from the bottom (90), the corner
            // at 153.4 is 63.4 away, so a quarter fill (sweep 90) includes it, while the one at
            // 206.6 is 116.6 away and is left out. The second turn adds points only when fill is
            // above 1.
            float off = std::fmod((k - start) * dir + 720.0f, 360.0f) + 360.0f * turn;
            if (off > 0 && off < sweep) angles.push_back(off);
        }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    auto vert = [&](engine::Vec2 p) {
        float u = uv.x + (p.x - r.x) / std::max(r.width, 1e-6f) * uv.width;
        float v = uv.y + (p.y - r.y) / std::max(r.height, 1e-6f) * uv.height;
        if (flipV) v = 1 - v;
        return Vertex{p.x, p.y, u, v, item.color.r, item.color.g, item.color.b, item.color.a};
    };
    Vertex center = vert(c);
    // One triangle for each pair of neighbouring angles, which is why they had to be sorted. A
    // fill of 0 gives a single triangle without area.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        engine::Vec2 p0 = point(start + dir * angles[i]);
        engine::Vec2 p1 = point(start + dir * angles[i + 1]);
        verts_.insert(verts_.end(), {center, vert(p0), vert(p1)});
    }
}

void UiPass::text(const engine::UiDrawItem& item) {
    const engine::Text& t = *item.text;
    float px = static_cast<float>(t.fontSize) * item.pixelScale;
    if (px < 1) return;
    const FontAtlas* atlas = nullptr;
    auto quads = font_->layout(t.text, px, item.rect, t.alignment, t.wrap, t.lineSpacing, &atlas);
    if (t.bestFit && !t.wrap) {
        // Measured from the leftmost to the rightmost glyph edge, since the order of the quads
        // need not follow x.
        auto width = [](const std::vector<GlyphQuad>& qs) {
            if (qs.empty()) return 0.0f;
            float x0 = qs.front().rect.x, x1 = qs.front().rect.xMax();
            for (const auto& q : qs) {
                x0 = std::min(x0, q.rect.x);
                x1 = std::max(x1, q.rect.xMax());
            }
            return x1 - x0;
        };
        float w = width(quads);
        if (w > item.rect.width && w > 0) {
            // Shrinks to fit with 2% to spare, but not below half size. At 40 px, text 300 wide in
            // a box of 200 gets 40 * 200 / 300 * 0.98, about 26 px; text 500 wide would get 15.7
            // and is held at 20.
            px = std::max(px * 0.5f, px * item.rect.width / w * 0.98f);
            quads =
                font_->layout(t.text, px, item.rect, t.alignment, t.wrap, t.lineSpacing, &atlas);
            // Still too wide at half size: drop characters from the end behind "...".
            for (size_t n = engine::utf8Length(t.text); width(quads) > item.rect.width && n > 1;) {
                // Counts whole characters, not bytes, so a multi-byte one isn't cut in two. At
                // least one character stays, even if the result is still too wide.
                --n;
                quads = font_->layout(engine::utf8Prefix(t.text, n) + "...", px, item.rect,
                                      t.alignment, t.wrap, t.lineSpacing, &atlas);
            }
        }
    }
    if (atlas) {
        // Uses the atlas given by the last layout call, the one that also made the quads.
        setState(atlasTexture(*atlas), item.clipped, item.clip);
        solidUv_ = atlas->solid();
    } else {
        setState(whiteTexture_, item.clipped, item.clip);
        solidUv_ = {0.5f, 0.5f, 0, 0};
    }
    int strokes = t.bold ? 2 : 1;
    for (int s = 0; s < strokes; ++s)
        for (const auto& q : quads) {
            engine::Rect r = q.rect;
            // Bold is the text drawn twice, the second time moved right by a 24th of its size but
            // at least a pixel: 2 pixels at 48 px.
            r.x += static_cast<float>(s) * std::max(1.0f, px / 24.0f);
            quad(r, atlas ? q.uv : engine::Rect{0, 0, 1, 1}, item.color, false);
        }
    if (item.caret) {
        // After the last character, or where the first one would go.
        const engine::Rect& box = item.rect;
        // The alignment is read as a 3 x 3 grid, row by row: 5 gives column 2 and row 1, the right
        // edge at middle height.
        int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
        float x = col == 0 ? box.x : (col == 1 ? box.center().x : box.xMax());
        float top = row == 0 ? box.y : (row == 1 ? box.center().y - px * 0.5f : box.yMax() - px);
        if (!quads.empty()) {
            x = quads.back().rect.xMax() + px * 0.06f;
            top = quads.back().rect.yMax() - px * 0.85f;
        }
        quad({x, top, std::max(1.0f, px / 14), px},
             atlas ? atlas->solid() : engine::Rect{0.5f, 0.5f, 0, 0}, item.color, false);
    }
}

void UiPass::draw(const std::vector<engine::UiDrawItem>& items, GlTextures& textures, int width,
                  int height) {
    if (!program_ || items.empty()) return;
    whiteTexture_ = textures.white();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage. Half-transparent over opaque gives
    // 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.75, and the target would lose
    // opacity.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    glBindVertexArray(vao_);
    // Forgets the last frame's state: with texture 0 and no solid spot, plain() can't join a batch
    // that doesn't exist yet.
    texture_ = 0;
    clipped_ = false;
    solidUv_ = {};
    verts_.clear();
    batches_.clear();
    batchStart_ = 0;
    for (const auto& item : items) {
        // Wholly see-through (touch areas, faded-out panels): nothing to blend.
        if (item.color.a <= 0) continue;
        if (item.kind == engine::UiDrawItem::Kind::Text) {
            text(item);
            continue;
        }
        if (!item.texture && item.kind == engine::UiDrawItem::Kind::Quad) {
            plain(item.rect, item.color, item.clipped, item.clip);
            continue;
        }
        // Pictures from render targets are sampled with v reversed. The atlas refuses them, so the
        // flip applies only to their own textures.
        bool flip = item.texture && item.texture->isRenderTarget();
        engine::Rect uv = item.uv;
        // When map() fails it leaves uv alone, so the item's own coordinates serve for the
        // separate texture. Its success may have grown the atlas, so the texture is asked for
        // again below.
        if (!item.texture || atlas_.map(*item.texture, item.uv, uv)) {
            if (!item.texture) uv = atlas_.solid();
            if (texture_ != atlas_.texture()) solidUv_ = atlas_.solid();
            setState(atlas_.texture(), item.clipped, item.clip);
        } else {
            GLuint tex = textures.texture(item.texture, GlTextures::Sampling::Plain);
            // A picture's own texture has no known solid spot, so the next plain rectangle must
            // start a batch of its own.
            if (tex != texture_) solidUv_ = engine::Rect{};
            setState(tex, item.clipped, item.clip);
        }
        if (item.kind == engine::UiDrawItem::Kind::RadialFill)
            radial(item, uv, flip);
        else
            quad(item.rect, uv, item.color, flip);
    }
    flush();
    // One upload for the whole UI, then a draw per batch.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamBuffer(GL_ARRAY_BUFFER, verts_.data(), verts_.size() * sizeof(Vertex), vboCapacity_,
                 64 * 1024);
    for (const Batch& b : batches_) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            int x = static_cast<int>(std::floor(b.clip.x));
            // The scissor box counts from the bottom of the screen. With height 720, a clip from y
            // 100 to 150 starts at 720 - 150 = 570.
            int y = static_cast<int>(std::floor(static_cast<float>(height) - b.clip.yMax()));
            glScissor(x, y, static_cast<int>(std::ceil(b.clip.width)),
                      static_cast<int>(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    verts_.clear();
    batches_.clear();
    batchStart_ = 0;
    // Only now, with the batches drawn, can the textures they named be deleted.
    atlas_.endFrame();
    glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace platform
