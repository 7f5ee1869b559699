// Leaving a scene: level exits (Level, a trigger zone the hero walks into) and enable-driven
// switches (NextLevelOnEnable, typically shown by a cutscene). Both freeze the hero, update the
// progress, fade a full-screen image to black and load the target scene. Each acts once: a second
// trigger or enable while its switch is under way changes nothing. Level::ThisLevel is the
// matching fade-in that the hero's creation starts.
//
// A switch writes the progress once. If its object is hidden during the fade (which stops the
// fade), the next trigger or enable only starts the fade again.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Image;
}

class Level : public engine::Component {
  public:
    ENGINE_COMPONENT(Level)

    // Scene to load.
    int NextLvlNum = 0;
    // Return position stored for the scene being left (x = 0 stores none).
    float NextX = 0;
    float NextY = 0;
    // Mark the scene being left as visited.
    bool HeroWasHere = false;
    // Fade state.
    float bright = 0;
    engine::Handle<engine::Image> image;
    float scale = 0;

    // Fade-in of the image on "Imagelvl" from black, 2 alpha per game second.
    static engine::Seq ThisLevel();

    bool Switching() const { return switching_; }

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq NextLevel();
    bool switching_ = false;
    engine::SeqRef fade_;
};

class NextLevelOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(NextLevelOnEnable)

    int lvl = 0;
    bool HeroWasHere = false;
    // Fade to black before loading; without it the scene loads at once.
    bool BlackImage = false;
    std::string BlackImageName = "Imagelvl";
    // Speed factor of the fade.
    float scale = 1;
    float bright = 0;
    engine::Handle<engine::Image> image;

    bool Switching() const { return switching_; }

    void OnEnable() override;

  private:
    engine::Seq NextLevel();
    bool switching_ = false;
    engine::SeqRef fade_;
};
