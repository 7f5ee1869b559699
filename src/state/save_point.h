// A save point: in its zone the use hint shows; the use pulse saves the whole progress with the
// hero's position as the pending save position, once per visit of the scene. It never saves
// while the hero's health is 0 or below (every reload of such a save would die at once). A save
// that cannot be written is logged and leaves the point usable, without its saved look.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

class SavePoint : public engine::Component {
  public:
    ENGINE_COMPONENT(SavePoint)

    static constexpr float kSaveVolume = 0.8f;

    // Shown after a save.
    engine::ObjectHandle titre;

    bool Active() const { return IsActive; }

    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool IsActive = true;
};
