// The hero's movement: input from the movement stick, the gamepad or the keys W, A, S, D (which
// only turn him), the facing code in the animation controller, the walk animation's speed, the
// velocity, the use pulse and the lock flags that freeze him. Also the scripted walk
// (moveGame1) and the facing test (Signature).
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine
class FixedJoystick;
class AimJoystick;

class moveScript : public engine::Component {
  public:
    ENGINE_COMPONENT(moveScript)

    static constexpr float kWalkSpeed = 6;
    static constexpr float kUsePulse = 0.5f;  // game seconds

    // The hero may act (walk, cast); hearts ignore hits while it is false.
    inline static bool moveyes = false;
    // The use pulse.
    inline static bool activate = false;
    // A cutscene holds the hero still.
    inline static bool CSMoveLock = false;
    // The hero's animation controller.
    inline static engine::Handle<engine::Animator> hero;
    // Movement input of the current frame.
    inline static float moveX = 0;
    inline static float moveY = 0;
    // The gamepad's aim axes (gamepad mode only).
    inline static float aimX = 0;
    inline static float aimY = 0;
    // Aim direction from Degree::GetDegree; not-a-number without aim input.
    inline static float AimDegree = 0;
    // The touch sticks; none in gamepad mode.
    inline static engine::Handle<FixedJoystick> JStick;
    inline static engine::Handle<AimJoystick> AimJStick;

    // Walking speed in units per second.
    float Speed = kWalkSpeed;

    static void FindJoystick();
    // Starts the use pulse.
    void ActiveButt();
    // Enables or disables the hero's animation controller.
    static void enable(bool x);

    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSceneLoaded(int sceneIndex) override;

  private:
    engine::Seq UsePulse();
    void Walk();

    engine::Handle<engine::Rigidbody2D> rb;
};

// Walks its object up by itself, for scenes where a hero figure moves on its own.
class moveGame1 : public engine::Component {
  public:
    ENGINE_COMPONENT(moveGame1)

    // Step per physics step along the object's own up axis.
    float verticalSpeed = 0;
    float horizontalSpeed = 0;
    engine::Handle<engine::Animator> hero;

    void FixedUpdate() override;
};

class Signature {
  public:
    // True when the subject lies on the side the hero faces (Character1::AttackDirection).
    static bool FromSide(const engine::GameObject& player, const engine::GameObject& subject);
};
