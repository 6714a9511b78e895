#pragma once
// Darkens the full-screen image on its object while that object is shown: every frame each
// colour channel moves the frame's share (its time, at most 1 s) of the way to black, so the
// picture is about 63 % dark after 1 s and 98 % after 4 s. Alpha aims at 255 on a 0-1 scale,
// which makes the image opaque within the first frame; it is kept at 1, since anything above
// means nothing to the drawing. Each time the object is switched off the colour goes back
// to opaque white, so the next showing starts from white again.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class ImageFadeBlack : public engine::Component {
  public:
    void update(float dt) override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<ImageFadeBlack>& t);
};

}  // namespace game
