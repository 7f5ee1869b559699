// Puzzle pieces: totems that enter a code to open the scene's door, rose stepping stones, levers
// and switches flipped by one spell's projectiles. Each solved puzzle sets a progress event.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Collider;
class SpriteRenderer;
}  // namespace engine

// A totem worth one digit: the use control lights it (appending its digit to the code) or
// unlights it (dropping the last digit entered, whichever totem it came from).
class Totemon : public engine::Component {
  public:
    ENGINE_COMPONENT(Totemon)

    static constexpr float kReach = 0.9f;
    static constexpr float kVolume = 0.8f;

    int key = 0;

    bool Lit() const { return Enabled; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    bool Enabled = false;
    bool IsPlayerExited = true;
    engine::ObjectHandle playerPos;
    engine::Handle<engine::Animator> totem;
    engine::Handle<engine::SpriteRenderer> rend;
};

// The scene's door, opened when the totem code is complete. Its settings are copied into statics
// when it starts; with several walls the last to start is the one that opens.
class Wall : public engine::Component {
  public:
    ENGINE_COMPONENT(Wall)

    int Num = 0;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Collider> Wall1;
    engine::ObjectHandle Comm;

    // The code entered so far (digits in the order lit) and the code that opens the door.
    inline static int counttoop = 0;
    inline static int countconst = 123;

    // Opens the door from the statics. The statics are handles: an opened door (its collider
    // gone) or a door that was removed is skipped, never an error.
    static void Open();
    static void ResetStatics();

    void Start() override;

  private:
    inline static int _Num = 0;
    inline static engine::Handle<engine::Animator> _Anim;
    inline static engine::Handle<engine::Collider> _Wall1;
    inline static engine::ObjectHandle _Comm;
};

// A stepping stone worth one digit; the hero must step on the stones in the order of NeedCombo.
class RosesEvent : public engine::Component {
  public:
    ENGINE_COMPONENT(RosesEvent)

    static constexpr float kVolume = 0.8f;

    int X = 0;
    int Num = 0;
    engine::ObjectHandle Symbol;
    engine::ObjectHandle Comm;
    engine::ObjectHandle stains;

    inline static int NeedCombo = 123;
    inline static int NewCombo = 0;
    inline static int count = 0;

    static void ResetStatics();

    // The combination starts afresh with each scene, so it can be solved again after a reload or
    // in a new story part.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// A lever flipped with the use control.
class Leaver : public engine::Component {
  public:
    ENGINE_COMPONENT(Leaver)

    static constexpr float kReach = 0.7f;
    static constexpr float kVolume = 0.8f;

    bool On = false;

    void Awake() override;
    void Update() override;

  private:
    bool IsPlayerExited = true;
    engine::ObjectHandle Player;
    engine::Handle<engine::Animator> Anim;
};

// Two levers: while the first is off and the second on, the tile is hidden and the event set.
class Leavers_lvl3 : public engine::Component {
  public:
    ENGINE_COMPONENT(Leavers_lvl3)

    engine::Handle<Leaver> Obj1;
    engine::Handle<Leaver> Obj2;
    engine::ObjectHandle Tile;
    int NumScene = 0;

    void Update() override;
};

// A switch flipped by the hero's projectile of one spell type; shows or hides an object. It takes
// at most one flip per second.
class SpellButton : public engine::Component {
  public:
    ENGINE_COMPONENT(SpellButton)

    static constexpr float kLockSeconds = 1.0f;

    int SpellType = 1;
    engine::ObjectHandle ActivateObj;
    bool CanBeOff = true;
    bool WhenOffDeactiveObj = true;
    bool preset = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq Wait();
    bool TimerFlag = true;
    engine::Handle<engine::Animator> Anim;
};
