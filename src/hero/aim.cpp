/*
 * Turns the aim angle into the marker's rotation every frame and starts or releases a spell when
 * the fire control is pressed or let go. A gamepad reaches Aim through the FireAim button in
 * Update; the on-screen stick reaches it through AimJoystick and CanvasControls, which looks up
 * the hero by tag. Both routes end in the same pair, Aiming and then Shooting, which share PLEE
 * and the Regen flag of Spells.
 */
#include "hero/aim.h"

#include "hero/character1.h"
#include "hero/facing.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/world.h"
#include "state/options.h"

namespace {
constexpr int kTimeStop = 5;

int HeroFacing() {
    // The animator is asked first because AttackDirection is a copy made once per frame and can
    // lag behind it.
    if (auto* anim = moveScript::hero.TryGet()) return anim->GetInteger("Vector");
    return Character1::AttackDirection;
}
}  // namespace

void Aim::Start() {
    Aim1 = engine::ObjectHandle(GetWorld().FindWithTag("Aim"));
    if (auto* marker = Aim1.TryGet()) marker->SetActive(false);
}

void Aim::Update() {
    // A not-a-number angle fails the comparison and becomes kNoAim. An angle of 90, straight up,
    // gives 0.
    degree = moveScript::AimDegree < 361 ? moveScript::AimDegree - 90 : kNoAim;
    if (!Options::IsRealJoystick && degree == kNoAim) {
        if (auto f = FacingOf(HeroFacing())) degree = f->rotation;
    }
    if (auto* marker = Aim1.TryGet()) marker->SetRotation(degree);
    if (Options::IsRealJoystick) {
        auto& input = engine::Input::Get();
        if (input.GetButtonDown("FireAim")) Aiming();
        if (input.GetButtonUp("FireAim")) Shooting();
    }
}

void Aim::Aiming() {
    // A negative Pointer ends the press before PLEE, the marker or regeneration change; Shooting
    // has the same guard.
    if (Spells::Pointer < 0) return;
    std::size_t slot =
        engine::CheckIndex(Spells::Pointer, Spells::SpellsList.size(), "spell slots");
    if (Spells::SpellsList[slot] != kTimeStop)
        if (auto* marker = Aim1.TryGet()) marker->SetActive(true);
    PLEE = false;
    Spells& spells = Object().RequireComponent<Spells>();
    spells.Spawn();
    spells.Regen = false;
}

void Aim::Shooting() {
    if (Spells::Pointer < 0) return;
    if (auto* marker = Aim1.TryGet()) marker->SetActive(false);
    PLEE = true;
    Object().RequireComponent<Spells>().Regen = true;
}

void AimJoystick::OnPointerDown(const engine::PointerData& p) {
    OnDrag(p);
    Controls->Aiming();
}

void AimJoystick::OnPointerUp(const engine::PointerData& /*p*/) {
    // This clears the stick's input, but degree keeps its value from the last Update while
    // Shooting runs.
    PointerUp();
    Controls->Shooting();
}

void CanvasControls::Awake() {
    try {
        engine::World& world = GetWorld();
        Player = engine::ObjectHandle(world.FindWithTag("Player"));
        for (const char* name : {"Attack", "Action", "PhoneControls"})
            if (auto* o = world.Find(name)) o->SetActive(true);
    } catch (const std::exception&) {
        // No hero in this scene.
    }
}

void CanvasControls::Aiming() {
    Player->RequireComponent<Aim>().Aiming();
}

void CanvasControls::Shooting() {
    Player->RequireComponent<Aim>().Shooting();
}

void CanvasControls::ActiveButt() {
    Player->RequireComponent<moveScript>().ActiveButt();
}

void CanvasControls::Pointr() {
    Player->RequireComponent<Spells>().ChangePointer();
}
