// The heart: the small trigger object of a monster or boss through which alone it can be hurt.
// Its owner shows it during attack pauses and polls Damaged every frame; the heart counts the hits
// of one showing, flashes the owner's sprite and hides itself after CountDmg hits.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Collider;
class SpriteRenderer;
}  // namespace engine

class MonsterLife : public engine::Component {
  public:
    ENGINE_COMPONENT(MonsterLife)

    static constexpr float kFlash = 0.6f;      // game seconds
    static constexpr float kHitAlpha = 0.6f;   // owner's sprite during a flash
    static constexpr float kHitVolume = 0.8f;  // heart-hit sound

    // The first hit switches the collider off and hides the heart 0.6 s later (no count, no
    // flash).
    bool OffAfterDamaged = false;
    // Raised by every accepted hit; read and cleared by the owner; cleared when hidden.
    bool Damaged = false;
    // Hits accepted in one showing before the heart hides itself.
    int CountDmg = 3;
    // The owner's sprite, which flashes on a hit. Required.
    engine::Handle<engine::SpriteRenderer> MonsterPic;

    // Hits counted in the current showing.
    int HitsThisShowing() const { return CountDmgNow; }

    // The endless blink of the heart's own sprite. The caller starts it on a host of its choice.
    engine::Seq DeathWait();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq DamagedWait();
    void SetPicAlpha(float a);
    void Hide();
    engine::Collider* OwnCollider() const;
    int CountDmgNow = 0;
};
