// Small components level designers put on scene objects: drawing in front of or behind the hero,
// death markers, showing and hiding other objects, animation speeds, distance-based showing of
// "fov" objects, the phone resolution, a self-destruct timer, an on-screen follower, lamps, cats
// and a wake-up trigger.
#pragma once

#include <vector>

#include "platform/application.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Slider;
class SpriteRenderer;
}  // namespace engine

class ChangeOrder : public engine::Component {
  public:
    ENGINE_COMPONENT(ChangeOrder)
    static constexpr int kAbove = 3;
    static constexpr int kBelow = 8;
    // Order 3 when obj is higher up than the hero (greater y), else 8.
    static void ChangeLayerOrder(engine::SpriteRenderer& rend, const engine::GameObject& obj,
                                 const engine::GameObject& hero);
};

class ChangeOrderOnly : public engine::Component {
  public:
    ENGINE_COMPONENT(ChangeOrderOnly)
    int x = 3;  // while the object is above the hero
    int y = 7;  // otherwise
    void Update() override;

  private:
    engine::ObjectHandle hero_;
};

class State : public engine::Component {
  public:
    ENGINE_COMPONENT(State)
    bool dead = false;
};

// Hides ObjectDeactive in every frame in which all States are dead (an empty list counts; a
// marker whose object is gone counts as dead).
class DeactiveOnKill : public engine::Component {
  public:
    ENGINE_COMPONENT(DeactiveOnKill)
    std::vector<engine::Handle<State>> States;
    engine::ObjectHandle ObjectDeactive;
    void Update() override;
};

class DisableOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(DisableOnEnable)
    engine::ObjectHandle ObjectDis;
    bool EnableOnDisable = true;
    void OnEnable() override;
    void OnDisable() override;
};

class DynamicRess : public engine::Component {
  public:
    ENGINE_COMPONENT(DynamicRess)
    // The screen divided by 1.5, each side rounded to the nearest integer (halves to even).
    static engine::Resolution Reduced(engine::Resolution screen);
    void Start() override;
};

class LODDistance : public engine::Component {
  public:
    ENGINE_COMPONENT(LODDistance)
    static constexpr float kPeriod = 0.5f;
    float Dis = 10;
    void Start() override;
    void Update() override;

  private:
    std::vector<engine::ObjectHandle> fovObjects;
    float timer = 0;
};

class StopAnimationOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(StopAnimationOnEnable)
    engine::Handle<engine::Animator> Anim;
    bool WithTimer = true;
    float Time = 0;
    void OnEnable() override;

  private:
    engine::Seq Wait();
};

class WaitDelete : public engine::Component {
  public:
    ENGINE_COMPONENT(WaitDelete)
    float time = 10;
    void Start() override;

  private:
    engine::Seq WaitDeleteTimer();
};

class SpeedAnimation : public engine::Component {
  public:
    ENGINE_COMPONENT(SpeedAnimation)
    std::vector<engine::Handle<engine::Animator>> Animators;
    float OnSpeed = 0;
    float OffSpeed = 0;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetAll(float speed);
};

class trackHP : public engine::Component {
  public:
    ENGINE_COMPONENT(trackHP)
    engine::Handle<engine::Slider> sld;
    void Update() override;
};

class LampOnStep : public engine::Component {
  public:
    ENGINE_COMPONENT(LampOnStep)
    engine::ObjectHandle Lamp;
    bool on = true;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Handle<engine::Animator> anim;
};

class Lampon : public engine::Component {
  public:
    ENGINE_COMPONENT(Lampon)
    void Awake() override;

  private:
    engine::Handle<engine::Animator> lamp;
};

class wakeup : public engine::Component {
  public:
    ENGINE_COMPONENT(wakeup)
    engine::Handle<engine::SpriteRenderer> s1;
    engine::Handle<engine::SpriteRenderer> s2;
    void Update() override;
};

// Shows an object at the first key, mouse button, pad button or tap after `delay` seconds (the
// press that opened the scene does not count); the credits' way back to the title.
class ShowOnAnyKey : public engine::Component {
  public:
    ENGINE_COMPONENT(ShowOnAnyKey)
    engine::ObjectHandle obj;
    float delay = 1;
    void Update() override;

  private:
    float waited = 0;
};

class Cat360 : public engine::Component {
  public:
    ENGINE_COMPONENT(Cat360)
    // 1 left, 2 up, 3 right, 4 down: where the hero is, seen from the cat.
    static int SideOf(float x, float y);
    void Awake() override;
    void Update() override;

  private:
    engine::ObjectHandle Player;
    engine::Handle<engine::Animator> Anim;
    float x = 0;
    float y = 0;
};

class CatDissapear : public engine::Component {
  public:
    ENGINE_COMPONENT(CatDissapear)
    engine::Handle<engine::Animator> Portal;
    engine::Handle<engine::Animator> Cat;
    engine::ObjectHandle CatObj;

    bool CatOut() const { return here; }
    bool Free() const { return cantp; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Seq Port();
    engine::Seq Port2();
    void ComeOut(engine::Collider& other);
    void SetCatParts(bool collider, bool sprite);
    bool cantp = true;
    bool here = false;
};

class Demoscripts : public engine::Component {
  public:
    ENGINE_COMPONENT(Demoscripts)
};

class SetFPS : public engine::Component {
  public:
    ENGINE_COMPONENT(SetFPS)
};
