#pragma once
// Keeps an object to the levels that use it. The level director leaves some objects of one
// level switched on in every later level (level 5's, from level 6 on); a thing that only
// points the way in its own level, such as the parking lot's marker, carries this and
// switches itself off again in any level not listed.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class OnlyInLevels : public engine::Component {
  public:
    std::vector<int32_t> Levels;

    void start() override;

    static void describe(engine::TypeBuilder<OnlyInLevels>& t);
};

}  // namespace game
