// The hero's projectiles, one component per kind, each on its own template tagged
// "PlayerBullet1" to "PlayerBullet4": the fire blast (waits at the hero, flies on release), the
// magic sword (flies by itself 0.5 s after it is made), the wand orb (steered while fire is held)
// and the ancient-sword blade (turns with the aim until release).
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Rigidbody2D;
class Collider;
}  // namespace engine

class playerBullet1 : public engine::Component {
  public:
    ENGINE_COMPONENT(playerBullet1)

    static constexpr float kLifetime = 4;  // game seconds after launch

    // Flight direction.
    engine::Vec2 Vector;
    float ForceD = 4;
    float multiplier = 1;
    engine::Handle<engine::Rigidbody2D> Rigi;

    bool Launched() const { return wasForced; }

    void Awake() override;
    void Update() override;

  private:
    bool wasForced = false;
};

class playerBullet2 : public engine::Component {
  public:
    ENGINE_COMPONENT(playerBullet2)

    static constexpr float kLaunchDelay = 0.5f;
    static constexpr float kLifetime = 4;  // game seconds after creation

    engine::Vec2 Vector;
    float ForceD = 6;
    float multiplier = 1;
    engine::Handle<engine::Rigidbody2D> Rigi;

    void Awake() override;

  private:
    engine::Seq Launch();
    float degree = 0;
    bool wasForced = false;
    bool CanChange = false;
};

class playerBullet3 : public engine::Component {
  public:
    ENGINE_COMPONENT(playerBullet3)

    static constexpr float kLifetime = 10;
    static constexpr float kFadeOut = 1;
    static constexpr float kForceFactor = 11;

    float Force = 0;
    engine::Handle<engine::Rigidbody2D> Rigi;

    engine::Vec2 Steering() const { return Vec; }
    bool Removing() const { return removing_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq Timer();
    void BeginRemoval();
    engine::Vec2 Vec;
    bool removing_ = false;
};

class playerBullet4 : public engine::Component {
  public:
    ENGINE_COMPONENT(playerBullet4)

    static constexpr float kFadeOut = 1;

    engine::Handle<engine::Collider> collider;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    float degree = 0;
    bool destroy = true;
    engine::Vec3 heldAt_;  // local position on the hero
};
