// The intro: a cover over the title menu that plays the notice (held until the first press),
// the title music and the logos, or, on the way back from a fight or a story part started on
// the parts page, only a short fade.
#pragma once

#include <functional>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MenuAppearance : public engine::Component {
  public:
    ENGINE_COMPONENT(MenuAppearance)

    // The notice has been answered (for the rest of the run).
    inline static bool AttentionNext = false;

    engine::Handle<engine::Text> Attention;
    engine::Handle<engine::Image> Logo1, Logo2, Kd, Vs;

    // The notice's touch control: gamepad mode off.
    void AttentionEnd();
    engine::Seq Appearance();
    engine::Seq Appearance2();

    static void ResetStatics() { AttentionNext = false; }

    void Start() override;
    void Update() override;

  private:
    engine::Seq Fade(std::function<void(float)> set, float rate, float step);
    void CoverAlpha(float a);
    engine::Handle<engine::Image> Img;
};
