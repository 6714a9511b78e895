#pragma once
// The start-up scene's last word: once its persistent objects are up, go to the first scene.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class BootLoader : public engine::Component {
  public:
    std::string FirstScene = "MainMenu";

    void start() override;

    static void describe(engine::TypeBuilder<BootLoader>& t);
};

}  // namespace game
