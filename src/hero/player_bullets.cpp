/*
 * Aims, launches and removes the hero's four projectiles. Directions come from the gamepad axes or
 * the aim stick, depending on the mode, with the hero's facing as the fallback when there is no
 * aim. Aim::PLEE is the shared signal that ends the holding phase: it launches playerBullet1 and
 * starts the removal of playerBullet3 and playerBullet4, while playerBullet2 follows its own
 * timers. The gamepad axes and AimDegree are read from moveScript's statics, which its Update
 * fills.
 */
#include "hero/player_bullets.h"

#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/facing.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/options.h"

using engine::Vec2;
using engine::World;

namespace {

// The facing code in the animation controller of the object tagged "Player"; 0 when unknown.
int HeroFacing() {
    engine::GameObject* player = World::Get().FindWithTag("Player");
    if (!player) return 0;
    auto* anim = player->GetComponent<engine::Animator>();
    return anim ? anim->GetInteger("Vector") : 0;
}

// Zero when FacingOf has no entry for the code.
Vec2 FacingVector() {
    auto f = FacingOf(HeroFacing());
    return f ? f->vector : Vec2{};
}

bool GamepadAimDeflected() {
    return moveScript::aimX != 0 || moveScript::aimY != 0;
}

// The aim stick's raw axes, zero without a stick.
Vec2 StickRaw() {
    auto* stick = moveScript::AimJStick.TryGet();
    return stick ? Vec2{stick->Horizontal(), stick->Vertical()} : Vec2{};
}

Vec2 StickSnapped() {
    auto* stick = moveScript::AimJStick.TryGet();
    return stick ? Vec2{stick->HorizontalSnap(), stick->VerticalSnap()} : Vec2{};
}

void SetAnimBool(engine::GameObject& o, const char* name, bool value) {
    if (auto* anim = o.GetComponentInChildren<engine::Animator>()) anim->SetBool(name, value);
}

}  // namespace

void playerBullet1::Awake() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    // Rides with the hero until the release.
    Rigi->SetSimulated(false);
}

void playerBullet1::Update() {
    // A centred aim leaves Vector alone, so the blast keeps the last aimed direction if the stick
    // springs back before the release. The raw axes decide whether there is input; the snapped
    // ones give the direction.
    if (Options::IsRealJoystick) {
        if (GamepadAimDeflected()) Vector = {moveScript::aimX, moveScript::aimY};
    } else if (StickRaw() != Vec2{}) {
        Vector = StickSnapped();
    }
    if (Vector == Vec2{}) Vector = FacingVector();
    // wasForced limits the launch to one impulse, however many frames PLEE stays set. Normalising
    // makes all directions equally strong: (1, 1) with ForceD 4 gives about (2.83, 2.83).
    if (!wasForced && Aim::PLEE) {
        Rigi->SetSimulated(true);
        Rigi->AddForce(Vector.Normalized() * ForceD, engine::ForceMode::Impulse);
        wasForced = true;
        GetWorld().Destroy(Object(), kLifetime);
    }
}

void playerBullet2::Awake() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    // Launch waits before it reads Vector, so it can be started ahead of the aiming below. The
    // lifetime also counts from here, which leaves about 3.5 s of flight after the 0.5 s delay.
    // The direction is fixed in this method, and later aiming does not change it.
    StartCoroutine(Launch());
    GetWorld().Destroy(Object(), kLifetime);
    degree = RotationFromAim(moveScript::AimDegree, HeroFacing());
    if (Options::IsRealJoystick) {
        Vector = GamepadAimDeflected() ? Vec2{moveScript::aimX, moveScript::aimY} : FacingVector();
    } else {
        if (StickRaw() != Vec2{}) Vector = StickSnapped();
        // Testing the snapped value covers a centred stick, a missing one and input that snaps to
        // zero.
        if (StickSnapped() == Vec2{}) Vector = FacingVector();
    }
    Object().SetRotation(degree);
}

engine::Seq playerBullet2::Launch() {
    co_await engine::WaitForSeconds{kLaunchDelay};
    SetAnimBool(Object(), "Activate", true);
    Rigi->AddForce(Vector.Normalized() * ForceD, engine::ForceMode::Impulse);
    wasForced = true;
    CanChange = true;
}

void playerBullet3::Awake() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Vec = {};
    StartCoroutine(Timer());
    bool deflected = Options::IsRealJoystick ? GamepadAimDeflected() : StickSnapped() != Vec2{};
    // This start value serves the first force only, as Update then replaces Vec with the live aim.
    // If the aim is already deflected, Vec starts at zero and the first Update picks it up.
    if (!deflected) Vec = FacingVector();
}

engine::Seq playerBullet3::Timer() {
    co_await engine::WaitForSeconds{kLifetime};
    Rigi->SetVelocity({0, 0});
    SetAnimBool(Object(), "Destroy", true);
    GetWorld().Destroy(Object(), kFadeOut);
}

// The object outlives this call by kFadeOut seconds and Update keeps running meanwhile; removing_
// keeps the removal from being started again every frame.
void playerBullet3::BeginRemoval() {
    removing_ = true;
    Rigi->SetVelocity({0, 0});
    SetAnimBool(Object(), "Destroy", true);
    GetWorld().Destroy(Object(), kFadeOut);
}

void playerBullet3::Update() {
    // The force moves the orb during the next physics step only: it stands still while the
    // stick is centred.
    Rigi->AddForce(Vec * Force * kForceFactor, engine::ForceMode::Force);
    Rigi->SetVelocity({0, 0});
    if (removing_) return;
    // Spells::MagicWand stops paying at the same limit of 15, so the two must change together.
    // Dropping the tag takes the orb out of tag searches before the object itself is gone.
    if (Character1::MP <= 15) {
        Object().SetTag("Untagged");
        BeginRemoval();
    } else if (Aim::PLEE) {
        BeginRemoval();
    } else {
        Vec = Options::IsRealJoystick ? Vec2{moveScript::aimX, moveScript::aimY} : StickRaw();
    }
}

void playerBullet3::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("bullets")) GetWorld().Destroy(other.Object());
}

void playerBullet4::Awake() {
    collider =
        engine::Handle<engine::Collider>(Object().GetComponentInChildren<engine::Collider>());
}

void playerBullet4::Start() {
    heldAt_ = Object().LocalPosition();
}

void playerBullet4::FixedUpdate() {
    // Its own body is not carried by the hero's simulated motion: put it back on the hero and
    // let it move with the hero's velocity through the coming step.
    engine::GameObject* parent = Object().Parent();
    auto* body = Object().GetComponent<engine::Rigidbody2D>();
    if (!parent || !body) return;
    Object().SetLocalPosition(heldAt_);
    if (auto* heroBody = parent->GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(heroBody->Velocity());
}

void playerBullet4::Update() {
    // PLEE can also be set by Spells::AncientSword when the mana runs out, so the blade may go
    // without a release.
    if (!Aim::PLEE) {
        degree = RotationFromAim(moveScript::AimDegree, HeroFacing());
        Object().SetRotation(degree);
        return;
    }
    // destroy starts true and is cleared on the first pass, so the fade is set off once. The
    // collider goes off at once, while the object stays for the animation.
    if (!destroy) return;
    destroy = false;
    SetAnimBool(Object(), "Disappear", true);
    if (auto* c = collider.TryGet()) c->SetEnabled(false);
    GetWorld().Destroy(Object(), kFadeOut);
}
