#pragma once
// The controller of the "Loading" scene: a random hint, a short wait, then the gameplay
// scene loaded in the background with its progress shown as a percentage; the new scene
// takes over once loading is practically complete.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace engine {
class AsyncSceneLoad;
class Text;
}  // namespace engine

namespace game {

class LoadingHandler : public engine::Component {
  public:
    engine::Ref<engine::Text> Progress;
    engine::Ref<engine::Text> Hint;
    std::vector<std::string> s;

    void start() override;
    // Starts the loading routine (once).
    void LoadGamePlay();

    static void describe(engine::TypeBuilder<LoadingHandler>& t);

  private:
    engine::Routine loading();
    void showProgress(float loadProgress);

    std::shared_ptr<engine::AsyncSceneLoad> load_;
    bool started_ = false;
};

}  // namespace game
