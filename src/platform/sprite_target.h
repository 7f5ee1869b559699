// Something that shows a sprite by name ("sheet/region"): sprite renderers and UI images.
// Animation clips and timelines change frames through it.
#pragma once

#include <string>

namespace engine {

class SpriteFrameTarget {
  public:
    virtual ~SpriteFrameTarget() = default;
    virtual void SetSpriteFrame(const std::string& spriteName) = 0;
};

}  // namespace engine
