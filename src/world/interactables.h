// Things the hero uses: a chest opened with the keyboard use key, the heart shrine that restores
// full health once, the older shrine that moves a life display on by one stage, and a use zone
// that shows a set of objects once.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
}

class chestopen : public engine::Component {
  public:
    ENGINE_COMPONENT(chestopen)

    static constexpr float kReach = 0.9f;

    void Awake() override;
    void Update() override;

  private:
    engine::Handle<engine::Animator> chest;
    engine::ObjectHandle playerPos;
};

class Event_Heart_new : public engine::Component {
  public:
    ENGINE_COMPONENT(Event_Heart_new)

    static constexpr float kReach = 1.0f;
    static constexpr int kFullHp = 100;
    static constexpr float kVolume = 0.8f;

    bool Used() const { return !IsActive; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    bool IsActive = true;
    bool IsPlayerExited = true;
    engine::Handle<engine::Animator> Heart;
    engine::ObjectHandle heartPos;
    engine::ObjectHandle playerPos;
};

class Event_Heart : public engine::Component {
  public:
    ENGINE_COMPONENT(Event_Heart)

    static constexpr int kMinStage = 5;

    engine::Handle<engine::Animator> heart;
    engine::Handle<engine::Animator> Life;
    bool check_col = false;
    bool check_enable = true;

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
};

class EnableOnActivate : public engine::Component {
  public:
    ENGINE_COMPONENT(EnableOnActivate)

    std::vector<engine::ObjectHandle> Objects;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
