/*
 * Turns each frame's input into the hero's facing, animation speed and velocity. Update first
 * fills the shared moveX, moveY and AimDegree from the gamepad or the touch sticks, then Walk
 * combines the movement axes with the keys. Awake looks up the sticks, and Start the animator and
 * body that Walk needs to finish its step. The use pulse runs beside this as a coroutine. The
 * scripted walk and the facing test at the end do not use that shared state.
 */
#include "hero/move_script.h"

#include <cmath>

#include "dialogue/comment1.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/facing.h"
#include "hero/joystick.h"
#include "menus/canvas_joystick_control.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/options.h"

using engine::Key;
using engine::Vec2;

namespace {
constexpr int kFacingDown = 4;
constexpr float kNudge = 0.01f;
}  // namespace

void moveScript::ResetStatics() {
    moveyes = false;
    activate = false;
    CSMoveLock = false;
    hero.Reset();
    moveX = moveY = 0;
    aimX = aimY = 0;
    AimDegree = 0;
    JStick.Reset();
    AimJStick.Reset();
}

// Both handles are emptied first, so in gamepad mode, or in a scene without these objects, TryGet
// finds no stick instead of one from an earlier scene.
void moveScript::FindJoystick() {
    JStick.Reset();
    AimJStick.Reset();
    if (Options::IsRealJoystick) return;
    engine::World& world = engine::World::Get();
    if (auto* o = world.Find("Fixed Joystick"))
        JStick = engine::Handle<FixedJoystick>(o->GetComponent<FixedJoystick>());
    if (auto* o = world.Find("AimJoystick"))
        AimJStick = engine::Handle<AimJoystick>(o->GetComponent<AimJoystick>());
}

void moveScript::enable(bool x) {
    hero->SetEnabled(x);
}

void moveScript::Awake() {
    CSMoveLock = false;
    FindJoystick();
}

void moveScript::Start() {
    comment1::IsLock = true;
    rb = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    hero = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    moveyes = true;
    if (auto* anim = hero.TryGet()) anim->SetInteger("Vector", kFacingDown);
}

void moveScript::OnSceneLoaded(int /*sceneIndex*/) {
    activate = false;
}

void moveScript::ActiveButt() {
    StartCoroutine(UsePulse());
}

engine::Seq moveScript::UsePulse() {
    activate = true;
    // Moving and moving back makes the physics report the zones the hero stands in again.
    engine::Vec3 p = Object().Position();
    Object().SetPosition(engine::Vec3{p.x, p.y + kNudge, p.z});
    Object().SetPosition(p);
    // The pulse lasts half a game second unless a consumer clears activate sooner, as
    // TakingSpell::Update does to use up the press.
    co_await engine::WaitForSeconds{kUsePulse};
    activate = false;
}

void moveScript::Update() {
    auto& input = engine::Input::Get();
    if (Options::IsRealJoystick) {
        moveX = input.GetAxis("Horizontal");
        moveY = input.GetAxis("Vertical");
        aimX = input.GetAxis("HorizontalAim");
        aimY = input.GetAxis("VerticalAim");
        if (input.GetButtonUp("ActiveButton") && !CanvasJoystickControl::IsCutscene) ActiveButt();
        AimDegree = Degree::GetDegree(aimX, aimY);
    } else {
        // A missing stick leaves the values of the previous frame.
        if (auto* stick = JStick.TryGet()) {
            moveX = stick->Horizontal();
            moveY = stick->Vertical();
            if (auto* aimStick = AimJStick.TryGet())
                AimDegree = Degree::GetDegree(aimStick->HorizontalSnap(), aimStick->VerticalSnap());
        }
    }
    try {
        Walk();
    } catch (const std::exception&) {
        // No animation controller: the frame's step ends here.
    }
}

// Codes set here: 1 left, 2 up, 3 right, 4 down, 5 up-left, 6 up-right, 7 down-right, 8 down-left.
// The blocks go from straight to diagonal to idle, and a later one overrides the speed or code of
// an earlier one, so their order matters.
void moveScript::Walk() {
    auto& input = engine::Input::Get();
    engine::Animator& anim = hero.Get();
    if (!moveyes) {
        anim.SetSpeed(0);
        return;
    }
    // Speed 1 lets a death animation play on, unlike the freeze above. Both exits come before the
    // velocity write and leave the body's velocity as it was.
    if (anim.GetBool("Died") || !Character1::CanWalk) {
        anim.SetSpeed(1);
        return;
    }
    const bool w = input.GetKey(Key::W), a = input.GetKey(Key::A), s = input.GetKey(Key::S),
               d = input.GetKey(Key::D);
    auto turn = [&anim](float speed, int code) {
        anim.SetSpeed(speed);
        anim.SetInteger("Vector", code);
    };
    if (moveX == 0 && (w || s || moveY != 0)) {
        if (w || moveY == 1) turn(1, 2);
        if (s || moveY == -1) turn(1, 4);
        // Opposite keys cancel: both turns above have run, which leaves code 4, and the animation
        // stops.
        if (w && s) anim.SetSpeed(0);
    }
    if (moveY == 0 && (d || a || moveX != 0)) {
        if (d || moveX == 1) turn(1, 3);
        if (a || moveX == -1) turn(1, 1);
        if (a && d) anim.SetSpeed(0);
    }
    // Only the axes pick a diagonal code. With W and D held and both axes at 0, the code stays 3,
    // because the horizontal block ran last.
    if (((w || s) && (d || a)) || (moveX != 0 && moveY != 0)) {
        anim.SetSpeed(1);
        if (moveX < 0 && moveY > 0) anim.SetInteger("Vector", 5);
        if (moveX > 0 && moveY > 0) anim.SetInteger("Vector", 6);
        if (moveX > 0 && moveY < 0) anim.SetInteger("Vector", 7);
        if (moveX < 0 && moveY < 0) anim.SetInteger("Vector", 8);
    }
    if (!w && !a && !s && !d && moveX == 0 && moveY == 0) anim.SetSpeed(0);

    engine::Rigidbody2D& body = rb.Get();
    // Normalising drops the stick's magnitude and keeps diagonals from being faster: (1, 1) at
    // Speed 6 gives about 4.24 per axis. The lock stops only the motion; the facing and animation
    // were already set above.
    if (CSMoveLock)
        body.SetVelocity({0, 0});
    else
        body.SetVelocity(Vec2{moveX, moveY}.Normalized() * Speed);
}

void moveGame1::FixedUpdate() {
    hero->SetEnabled(true);
    hero->SetInteger("vector", 2);
    // Degrees to radians, counter-clockwise from up: at 90 the sine is 1 and the cosine 0, so the
    // object steps left by verticalSpeed.
    float rad = Object().Rotation() * 3.14159265f / 180.0f;
    engine::Vec3 p = Object().Position();
    Object().SetPosition(engine::Vec3{p.x - std::sin(rad) * verticalSpeed,
                                      p.y + std::cos(rad) * verticalSpeed, p.z});
}

// Uses the same direction codes as Walk. At equal height only 1 and 3 can match, since both
// vertical comparisons are strict. Example: player (0, 0), subject (2, -1) and code 7 give true,
// because the subject is both lower and further right.
bool Signature::FromSide(const engine::GameObject& player, const engine::GameObject& subject) {
    const float px = player.Position().x, py = player.Position().y;
    const float sx = subject.Position().x, sy = subject.Position().y;
    const int code = Character1::AttackDirection;
    if (py < sy) {
        if (code == 2) return true;
        if ((code == 1 || code == 5) && px > sx) return true;
        if ((code == 3 || code == 6) && px < sx) return true;
        return false;
    }
    if (code == 3 && px < sx) return true;
    if (code == 1 && px > sx) return true;
    if (py > sy) {
        if (code == 4) return true;
        if (code == 7 && px < sx) return true;
        if (code == 8 && px > sx) return true;
    }
    return false;
}
