/*
 * Lays out the canvases, then walks them to collect what to draw and what can be touched.
 * buildDrawList and raycast both begin with layoutRoots, which stores rectangles and pixel scales
 * in the RectTransforms; visit reads those, so layout has to come first. Both refill targets_ in
 * draw order, and raycast searches it backwards because what is drawn last lies on top. Layout
 * works in canvas units with y up, and the flip to window pixels with y down happens only where
 * screen_ is stored.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

UiSystem::UiSystem(World& world) : world_(world) {}

// Adding a canvas twice keeps one entry; a second would lay it out and draw it twice.
void UiSystem::add(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end())
        canvases_.push_back(&c);
}

void UiSystem::remove(Canvas& c) {
    std::erase(canvases_, &c);
}

Vec2 UiSystem::screenSize() const {
    if (auto* in = world_.get<Input>()) return in->screenSize();
    return {1280, 720};
}

namespace {

// Where an object sits in the hierarchy: its scene (active first) and sibling indices.
std::vector<int> hierarchyKey(const GameObject& o) {
    // Indices are gathered from the object upwards and then reversed, so keys compare from the
    // scene down. Child 2 of root object 1 in an ordinary scene pushes 2, 1, 0 and becomes {0, 1,
    // 2}, which sorts before {0, 1, 3}.
    std::vector<int> key;
    for (const GameObject* p = &o; p; p = p->parent())
        key.push_back(p->siblingIndex());
    // Pushed last to end up first: at equal sortingOrder, canvases of a persistent scene come
    // after the others and so lie on top.
    key.push_back(o.scene() && o.scene()->isPersistent() ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            roots.emplace_back(hierarchyKey(c->gameObject()), c);
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& r : roots)
        out.push_back(r.second);
    return out;
}

void UiSystem::layout() {
    layoutRoots();
}

std::vector<Canvas*> UiSystem::layoutRoots() {
    Vec2 screen = screenSize();
    std::vector<Canvas*> roots = rootCanvases();
    for (Canvas* c : roots) {
        // The scale is window pixels per canvas unit: a 1920x1080 screen at scale 1.5 gives a
        // canvas of 1280x720 units.
        float scale = c->scaleFactor(screen);
        Rect canvasRect{0, 0, screen.x / scale, screen.y / scale};
        layoutObject(c->gameObject(), canvasRect, Affine{}, scale, canvasRect.height, &canvasRect,
                     true);
    }
    return roots;
}

// Finds the object's rectangle before scaling, in canvas units, and carries scaling separately in
// `xf`, so children anchor to the unscaled parent. `forced` (the canvas itself, or a slot from a
// layout group) replaces the anchors. An object without a RectTransform starts from its parent's
// rectangle, so its children still have something to anchor to.
void UiSystem::layoutObject(GameObject& o, const Rect& parent, const Affine& xf, float scale,
                            float canvasHeight, const Rect* forced, bool isRoot) {
    RectTransform* rt = o.getComponent<RectTransform>();
    Rect r = parent;
    if (forced) {
        r = *forced;
    } else if (rt) {
        // In a 200x100 parent at 0,0, anchors and pivot at 0.5, sizeDelta 40x20 and
        // anchoredPosition 10,0 give the point 110,50 and the rectangle 90,40,40,20. With anchors
        // apart, sizeDelta adds to the stretched size: 0 to 1 with -20 is 180 wide.
        Vec2 amin{parent.x + rt->anchorMin.x * parent.width,
                  parent.y + rt->anchorMin.y * parent.height};
        Vec2 amax{parent.x + rt->anchorMax.x * parent.width,
                  parent.y + rt->anchorMax.y * parent.height};
        float w = amax.x - amin.x + rt->sizeDelta.x;
        float h = amax.y - amin.y + rt->sizeDelta.y;
        Vec2 anchor{amin.x + (amax.x - amin.x) * rt->pivot.x,
                    amin.y + (amax.y - amin.y) * rt->pivot.y};
        Vec2 p = anchor + rt->anchoredPosition;
        r = {p.x - rt->pivot.x * w, p.y - rt->pivot.y * h, w, h};
    }
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};

    // Children placed by a layout group; a group that fits its content takes their height
    // (keeping its top edge where it is).
    std::vector<GameObject*> kids;
    // Runs parallel to `kids`, and the group's answer is matched to them by index. Inactive
    // children enter neither list, so they leave no gap.
    std::vector<Vec2> sizes;
    LayoutGroup* group = o.getComponent<LayoutGroup>();
    if (group && group->enabled()) {
        for (const auto& ch : o.children()) {
            if (!ch->activeInHierarchy()) continue;
            auto* crt = ch->getComponent<RectTransform>();
            kids.push_back(ch.get());
            sizes.push_back(crt ? crt->sizeDelta : Vec2{0, 0});
        }
        if (group->fitContent) {
            float h = group->contentHeight({r.width, r.height}, sizes);
            // The y must be set while r still has its old height, as yMax depends on it. With y
            // 10, height 100 and content 60, the top stays at 110 and y becomes 50.
            r.y = r.yMax() - h;
            r.height = h;
        }
    }

    Affine mine = xf;
    if (!isRoot) {
        Vec3 lp = o.transform().localPosition();
        Vec3 ls = o.transform().localScale();
        r.x += lp.x;
        r.y += lp.y;
        // Taken after the local position has moved the rectangle, so scaling leaves this point in
        // place. With scale 2 and the pivot at 50, 50 maps to 100 - 50 = 50 and 60 maps to 70; the
        // parent's transform is then applied on top.
        Vec2 pv{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
        // xf after (scale about the pivot)
        mine.sx = xf.sx * ls.x;
        mine.sy = xf.sy * ls.y;
        mine.tx = xf.sx * (pv.x - ls.x * pv.x) + xf.tx;
        mine.ty = xf.sy * (pv.y - ls.y * pv.y) + xf.ty;
    }
    if (rt) {
        // A negative scale swaps the corners, so they are sorted again to keep width and height
        // positive.
        Vec2 a = mine.apply({r.x, r.y}), b = mine.apply({r.xMax(), r.yMax()});
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        rt->local_ = r;
        // y1 is the top edge with y up. On a canvas 720 high, a top edge at 700 lies 20 units,
        // times the scale, below the window's top.
        rt->screen_ = {x0 * scale, (canvasHeight - y1) * scale, (x1 - x0) * scale,
                       (y1 - y0) * scale};
        // Follows the vertical scale, without its sign so that a mirrored object still gets a
        // positive size for its text and borders.
        rt->pixelScale_ = scale * std::abs(mine.sy);
    }

    if (group && group->enabled()) {
        // The group places its children relative to its own corner, hence the offset by r below.
        // It must return one rectangle for each entry of `sizes`, in the same order.
        std::vector<Rect> placed = group->arrange({r.width, r.height}, sizes);
        for (size_t i = 0; i < kids.size(); ++i) {
            Rect cr{r.x + placed[i].x, r.y + placed[i].y, placed[i].width, placed[i].height};
            layoutObject(*kids[i], r, mine, scale, canvasHeight, &cr);
        }
        for (const auto& ch : o.children())
            if (ch->activeInHierarchy() &&
                std::find(kids.begin(), kids.end(), ch.get()) == kids.end())
                layoutObject(*ch, r, mine, scale, canvasHeight, nullptr);
        return;
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* ch = o.child(i);
        if (ch->activeInHierarchy()) layoutObject(*ch, r, mine, scale, canvasHeight, nullptr);
    }
}

// Adds no item, one, or up to nine for a sliced image. The clip is only passed along in the item;
// nothing is cut here. A graphic that is neither Text, RawImage nor Image draws nothing.
void UiSystem::emitGraphic(Graphic& g, RectTransform& rt, const Clip& clip) {
    Color color = g.drawColor();
    // Only the drawing is skipped: visit still records the graphic as a target, so an invisible
    // one can take touches.
    if (color.a <= 0.001f) return;
    UiDrawItem item;
    item.rect = rt.screenRect();
    item.color = color;
    item.clipped = clip.on;
    item.clip = clip.rect;
    item.pixelScale = rt.pixelScale();
    if (auto* text = dynamic_cast<Text*>(&g)) {
        // The field being typed into shows a blinking caret after its text.
        if (auto* es = world_.get<EventSystem>())
            if (InputField* f = es->focusedField(); f && f->textComponent.get() == text)
                item.caret = std::fmod(world_.time().unscaledTime(), 1.0) < 0.5;
        // An empty field that has the focus must still get through here, or its caret would not
        // show.
        if (text->text.empty() && !item.caret) return;
        item.kind = UiDrawItem::Kind::Text;
        item.text = text;
        draw_.push_back(item);
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        item.texture = raw->texture.get();
        // uvRect is authored with y up from the bottom; draw items count from the top.
        item.uv = {raw->uvRect.x, 1 - raw->uvRect.y - raw->uvRect.height, raw->uvRect.width,
                   raw->uvRect.height};
        draw_.push_back(item);
        return;
    }
    auto* img = dynamic_cast<Image*>(&g);
    if (!img) return;
    // Without a sprite or its texture the item keeps a null texture and is drawn as plain colour.
    if (Sprite* s = img->sprite.get(); s && s->texture) {
        item.texture = s->texture.get();
        Rect a = s->area();
        // At least 1, so that a texture of size zero can't cause a division by zero.
        float tw = static_cast<float>(std::max(1, s->texture->width()));
        float th = static_cast<float>(std::max(1, s->texture->height()));
        item.uv = {a.x / tw, a.y / th, a.width / tw, a.height / th};
        if (img->cropToFill && a.height > 0 && item.rect.height > 0 && item.rect.width > 0) {
            // Cropping changes the texture part and leaves the rectangle. A 100x100 sprite in a
            // 200x100 rectangle has want 1 and have 2, so half the rows are kept, starting a
            // quarter of the way down.
            float want = a.width / a.height, have = item.rect.width / item.rect.height;
            if (have > want) {  // a wider window: keep the middle rows
                float keep = item.uv.height * want / have;
                item.uv.y += (item.uv.height - keep) * 0.5f;
                item.uv.height = keep;
            } else {
                float keep = item.uv.width * have / want;
                item.uv.x += (item.uv.width - keep) * 0.5f;
                item.uv.width = keep;
            }
        } else if (img->preserveAspect && a.height > 0 && item.rect.height > 0) {
            // Here the rectangle shrinks and the texture part stays: the same 100x100 sprite in
            // 200x100 is drawn 100 wide, with 50 free on both sides.
            float want = a.width / a.height, have = item.rect.width / item.rect.height;
            if (have > want) {
                float w = item.rect.height * want;
                item.rect.x += (item.rect.width - w) * 0.5f;
                item.rect.width = w;
            } else {
                float h = item.rect.width / want;
                item.rect.y += (item.rect.height - h) * 0.5f;
                item.rect.height = h;
            }
        }
    }
    // A texture here means the sprite and its texture exist, which emitSliced relies on without
    // checking. A sliced image without one goes on as a plain quad.
    if (img->type == ImageType::Sliced && item.texture) {
        emitSliced(item, *img, rt.pixelScale());
        return;
    }
    if (img->type == ImageType::Filled) {
        float f = clamp01(img->fillAmount);
        if (f <= 0) return;
        if (img->fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture part lose the same share, so the picture is cut and not
            // squeezed. A fill of 0.25 on a width of 200 cuts 150; with origin 1 the left edge
            // moves by 150 and the right 50 remain.
            float cut = item.rect.width * (1 - f), ucut = item.uv.width * (1 - f);
            if (img->fillOrigin == 1) {
                item.rect.x += cut;
                item.uv.x += ucut;
            }
            item.rect.width -= cut;
            item.uv.width -= ucut;
        } else if (img->fillMethod == FillMethod::Vertical) {
            float cut = item.rect.height * (1 - f), ucut = item.uv.height * (1 - f);
            if (img->fillOrigin == 0) {  // from the bottom: the top part goes
                item.rect.y += cut;
                item.uv.y += ucut;
            }
            item.rect.height -= cut;
            item.uv.height -= ucut;
        } else if (f < 1) {
            // A radial fill keeps its whole rectangle and hands the amount on to the renderer. At
            // 1 nothing is cut, so the item stays a quad.
            item.kind = UiDrawItem::Kind::RadialFill;
            item.fill = f;
            item.fillOrigin = img->fillOrigin;
            item.clockwise = img->fillClockwise;
        }
    }
    draw_.push_back(item);
}

// The item comes by value as a template: colour, texture and clip stay the same, and only rect and
// uv change from piece to piece.
void UiSystem::emitSliced(UiDrawItem item, const Image& img, float pixelScale) {
    // Three columns and three rows: fixed corners (shrunk together when the rectangle is
    // smaller than they are), stretched edges, stretched middle.
    const Sprite& s = *img.sprite;
    Rect a = s.area();
    float tw = static_cast<float>(std::max(1, s.texture->width()));
    float th = static_cast<float>(std::max(1, s.texture->height()));
    const Rect r = item.rect;
    // The same border numbers measure the sprite's texels and, times pixelScale, the size on
    // screen, so a border texel is one reference unit wide.
    float bl = img.border.left * pixelScale, br = img.border.right * pixelScale;
    float bt = img.border.top * pixelScale, bb = img.border.bottom * pixelScale;
    // Borders of 30 and 30 in a width of 40 give 40 / 60, so both become 20 and the middle column
    // vanishes. The test for a positive sum keeps a zero out of the division.
    float kx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1;
    float ky = bt + bb > r.height && bt + bb > 0 ? r.height / (bt + bb) : 1;
    float xs[4] = {r.x, r.x + bl * kx, r.xMax() - br * kx, r.xMax()};
    float ys[4] = {r.y, r.y + bt * ky, r.yMax() - bb * ky, r.yMax()};
    float us[4] = {a.x / tw, (a.x + img.border.left) / tw, (a.xMax() - img.border.right) / tw,
                   a.xMax() / tw};
    float vs[4] = {a.y / th, (a.y + img.border.top) / th, (a.yMax() - img.border.bottom) / th,
                   a.yMax() / th};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Pieces without area are dropped, such as the edges of a border that is 0.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            item.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            item.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            draw_.push_back(item);
        }
}

// `clip` is passed by value, so narrowing it for a ScrollRect reaches this object's children but
// not its siblings.
void UiSystem::visit(GameObject& o, Clip clip, bool collectDraw) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    RectTransform* rt = nullptr;
    ScrollRect* scroll = nullptr;
    // Looked through before anything is emitted, because a disabled canvas hides the whole
    // subtree, including graphics that stand before it in the component list.
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (comp->isDestroyed()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(comp); canvas && !canvas->enabled()) return;
        if (!rt) rt = dynamic_cast<RectTransform*>(comp);
        if (!scroll) scroll = dynamic_cast<ScrollRect*>(comp);
    }
    if (rt) {
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || g->isDestroyed()) continue;
            if (collectDraw) emitGraphic(*g, *rt, clip);
            if (g->raycastTarget) targets_.push_back({g, rt->screenRect(), clip});
        }
        // Comes after the object's own graphics, which therefore keep the outer clip; only the
        // children are cut to this rectangle. Nested scroll areas intersect, so an inner one can't
        // show outside the outer one.
        if (scroll && scroll->enabled()) {
            Rect r = rt->screenRect();
            clip.rect = clip.on ? clip.rect.intersect(r) : r;
            clip.on = true;
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        visit(*o.child(i), clip, collectDraw);
}

// The returned reference is to the member list, which the next call clears and fills again.
const std::vector<UiDrawItem>& UiSystem::buildDrawList() {
    draw_.clear();
    targets_.clear();
    for (Canvas* c : layoutRoots())
        visit(c->gameObject(), Clip{}, true);
    return draw_;
}

// Passes false for collectDraw, so a hit test leaves the last draw list untouched.
UiHit UiSystem::raycast(Vec2 p) {
    targets_.clear();
    for (Canvas* c : layoutRoots())
        visit(c->gameObject(), Clip{}, false);
    UiHit hit;
    // The first match from the back is the topmost. Where a target is clipped away at the point,
    // the search goes on to what lies beneath.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->rect.contains(p) || (it->clip.on && !it->clip.rect.contains(p))) continue;
        hit.graphic = &it->graphic->gameObject();
        break;
    }
    // The control is the nearest object at or above the graphic with a switched-on handler.
    for (GameObject* o = hit.graphic; o && !hit.handler; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled()) {
                hit.handler = c.get();
                hit.pointer = h;
                break;
            }
        }
        // Tested after the canvas's own components, so a handler on the root canvas still counts
        // but nothing above it does. With none found, `graphic` stays set and `handler` is null.
        if (Canvas* c = o->getComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return hit;
}

// Calling this again changes nothing, as each subsystem is installed only when missing.
void installUi(World& world) {
    if (!world.get<UiSystem>()) world.install<UiSystem>(world);
    if (!world.get<EventSystem>()) world.install<EventSystem>(world);
}

}  // namespace engine
