/*
 * Keeps the hero's spell slots and casts the selected one. SpellsList holds a spell code per slot
 * and Pointer the selected slot; the scene setup and the pick-ups write to the same list and then
 * move the selection on through ChangePointer. Spawn reads the selected code and starts a
 * coroutine that makes projectiles or slows time, paying from the mana bar until mana runs low or
 * Aim::PLEE is set. The bar's slider itself stores the mana; a regeneration coroutine refills it
 * and copies it to Character1::MP.
 */
#include "hero/spells.h"

#include <algorithm>
#include <climits>

#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "menus/quick_menu.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"

using engine::Vec2;
using engine::World;

namespace {

// Values stored in SpellsList. Empty has to stay 0, because the resets and StealSpell clear slots
// with a literal 0.
enum SpellCode {
    kEmpty = 0,
    kFireblast = 1,
    kMagicSword = 2,
    kMagicWand = 3,
    kAncientSword = 4,
    kTimeStop = 5,
    kCandleFireblast = 6
};

constexpr float kRegenStep = 0.1f;  // game seconds
constexpr float kRegenAmount = 6;
// EndTimeStop writes this constant back instead of a saved value, so it has to match the normal
// physics step.
constexpr float kBaseFixedStep = 0.02f;
constexpr float kSlowTimeScale = 0.2f;
constexpr float kSlowWalkSpeed = 8;
constexpr float kTimeStopStep = 0.1f;  // real seconds

// The indicator's animator while it is shown; nullptr while it is hidden (a cutscene hides the
// touch controls) or absent. A hidden Animator starts over when shown again, so Update puts the
// selection back then.
engine::Animator* IndicatorAnimator(const char* name) {
    engine::GameObject* o = World::Get().Find(name);
    return o ? o->GetComponent<engine::Animator>() : nullptr;
}

// What the indicators should show; kNotSet before the first selection of a scene.
constexpr int kNotSet = INT_MIN;
int shownSpell = kNotSet;
// A slot index, not a spell code; Start sets -1 when the selected slot is empty.
int shownType = kNotSet;

// Runs every frame, so a parameter is written only when it differs from the wanted value.
void ShowIndicators() {
    if (auto* a = IndicatorAnimator("Spell");
        a && shownSpell != kNotSet && a->GetInteger("Spell") != shownSpell)
        a->SetInteger("Spell", shownSpell);
    if (auto* a = IndicatorAnimator("MagicIcon");
        a && shownType != kNotSet && a->GetInteger("Type") != shownType)
        a->SetInteger("Type", shownType);
}

}  // namespace

void Spells::ResetStatics() {
    SpellsList.assign(kSlots, 0);
    Pointer = -1;
    shownSpell = kNotSet;
    shownType = kNotSet;
}

engine::Slider& Spells::ManaBar() {
    // The regeneration started by enabling runs before the start's lookup.
    if (!ManaSlider)
        if (auto* mana = World::Get().Find("HeroMana"))
            ManaSlider = engine::Handle<engine::Slider>(mana->GetComponent<engine::Slider>());
    return ManaSlider.Get();
}

float Spells::ManaValue() {
    return ManaBar().Value();
}

void Spells::SetMana(float value) {
    ManaBar().SetValue(value);
}

void Spells::DestroySwords() {
    World& world = World::Get();
    for (auto* sword : world.FindAllWithTag("PlayerBullet2"))
        world.Destroy(*sword);
}

void Spells::UpdateIndicators() {
    std::size_t slot = engine::CheckIndex(Pointer, SpellsList.size(), "spell slots");
    shownSpell = SpellsList[slot];
    shownType = Pointer;
    ShowIndicators();
}

// Moves to the next filled slot, wrapping after the last. With only slot 1 filled and Pointer -1,
// the loop tries 0, finds it empty and stops at 1. The all-empty test is what keeps the loop
// finite; in that case Pointer and the indicators stay as they were.
void Spells::ChangePointer() {
    for (;;) {
        DestroySwords();
        if (std::all_of(SpellsList.begin(), SpellsList.end(), [](int s) { return s == kEmpty; }))
            return;
        Pointer = Pointer == kSlots - 1 ? 0 : Pointer + 1;
        if (SpellsList[engine::CheckIndex(Pointer, SpellsList.size(), "spell slots")] != kEmpty)
            break;
    }
    UpdateIndicators();
}

void Spells::ChangePointerStatic() {
    engine::GameObject* player = World::Get().FindWithTag("Player");
    if (!player) throw engine::Error("no object tagged 'Player'");
    player->RequireComponent<Spells>().ChangePointer();
}

// Clears all the listed slots before moving the selection, so it cannot land on a slot that is
// about to be emptied.
void Spells::DeleteSpell(const std::vector<int>& slots) {
    for (int s : slots)
        SpellsList[engine::CheckIndex(s, SpellsList.size(), "spell slots")] = kEmpty;
    ChangePointerStatic();
}

void Spells::Start() {
    Spells1 = engine::Handle<Spells>(this);
    move = engine::Handle<moveScript>(Object().GetComponent<moveScript>());
    if (auto* mana = GetWorld().Find("HeroMana"))
        ManaSlider = engine::Handle<engine::Slider>(mana->GetComponent<engine::Slider>());
    Regen = true;
    bool any = std::any_of(SpellsList.begin(), SpellsList.end(), [](int s) { return s != kEmpty; });
    try {
        // Has to come before UpdateIndicators, which needs a valid Pointer; after ResetStatics it
        // is still -1.
        if (any && Pointer <= 0) ChangePointer();
        UpdateIndicators();
    } catch (const std::exception&) {
        // No selection yet, or the indicators are missing.
    }
    if (Pointer >= 0 && static_cast<std::size_t>(Pointer) < SpellsList.size() &&
        SpellsList[static_cast<std::size_t>(Pointer)] == kEmpty) {
        shownType = -1;
        ShowIndicators();
    }
    StartCoroutine(ManaRegen());
}

void Spells::OnEnable() {
    StartCoroutine(ManaRegen());
}

void Spells::OnDisable() {
    // Hiding or removing the hero stops a running time stop before its end step: restore what it
    // changed, so the next scene is not left slowed (an open pause menu keeps its own 0). Only
    // switching the component off leaves its sequences, and the time stop, running.
    if (!Object().ActiveInHierarchy()) EndTimeStops();
}

void Spells::OnDestroy() {
    // Removed while switched off, or only the component removed.
    EndTimeStops();
}

// Several time stops may be counted at once. Setting the count to 1 lets a single EndTimeStop
// bring it to 0, so OnDestroy following OnDisable finds nothing left and does not touch the time
// scale again.
void Spells::EndTimeStops() {
    if (timeStops_ == 0) return;
    timeStops_ = 1;
    EndTimeStop(QuickMenu::pause_now);
}

void Spells::Update() {
    if (engine::Input::Get().GetButtonUp("SpellButton")) ChangePointer();
    ShowIndicators();
}

engine::Seq Spells::ManaRegen() {
    for (;;) {
        float mana = ManaValue();
        // Regen false pauses only the refill; the copy to MP goes on.
        if (mana < kFullMana && Regen) SetMana(mana + kRegenAmount);
        // Reads the bar again to include the refill just made, and drops the fraction: 47.9
        // becomes 47.
        Character1::MP = static_cast<int>(ManaValue());
        co_await engine::WaitForSeconds{kRegenStep};
    }
}

void Spells::Spawn() {
    if (!moveScript::moveyes) return;
    // A new cast removes the swords left from the previous one, whichever spell is selected now.
    DestroySwords();
    switch (SpellsList[engine::CheckIndex(Pointer, SpellsList.size(), "spell slots")]) {
        case kFireblast:
            StartCoroutine(Fireblast());
            break;
        case kMagicSword:
            StartCoroutine(MagicSword());
            break;
        case kMagicWand:
            StartCoroutine(MagicWand());
            break;
        case kAncientSword:
            StartCoroutine(AncientSword());
            break;
        case kTimeStop:
            StartCoroutine(TimeStop());
            break;
        case kCandleFireblast:
            StartCoroutine(CandleFireblast());
            break;
        default:
            break;
    }
}

// `element` indexes SpellObj and is not a spell code: both fire blasts use 0, the sword 1, the
// wand 2 and the ancient sword 3. The copy appears at a random offset of up to `range` either way
// from the hero, at his depth, and becomes his child when `attached`.
void Spells::Create(int element, Vec2 range, bool attached) {
    engine::GameObject& source =
        Spells1->SpellObj[engine::CheckIndex(element, Spells1->SpellObj.size(), "SpellObj")].Get();
    Vec2 offset{engine::Random::U(-range.x, range.x), engine::Random::U(-range.y, range.y)};
    engine::Vec3 at = Object().Position();
    GetWorld().Instantiate(source, engine::Vec3{at.x + offset.x, at.y + offset.y, at.z}, 0,
                           attached ? &Object() : nullptr);
}

engine::Seq Spells::Fireblast() {
    for (;;) {
        // Leaving refill aside, a full 100 pays for three blasts: 100, 67, 34, then 1 stops the
        // loop.
        if (ManaValue() <= 33 || Aim::PLEE) co_return;
        Create(0, {0.3f, 0.5f}, true);
        SetMana(ManaValue() - 33);
        co_await engine::WaitForSeconds{0.6f};
    }
}

engine::Seq Spells::CandleFireblast() {
    for (;;) {
        if (ManaValue() <= 33 || Aim::PLEE) co_return;
        // Three blasts for the price of one, at half the normal interval.
        for (int i = 0; i < 3; ++i)
            Create(0, {0.3f, 0.5f}, true);
        SetMana(ManaValue() - 33);
        co_await engine::WaitForSeconds{0.3f};
    }
}

engine::Seq Spells::MagicSword() {
    // If Aim::PLEE is set by the end of this wait, no sword is made and no mana is spent.
    co_await engine::WaitForSeconds{0.1f};
    for (;;) {
        if (ManaValue() <= 11 || Aim::PLEE) co_return;
        SetMana(ManaValue() - 15);
        Create(1, {0.6f, 0.6f}, false);
        co_await engine::WaitForSeconds{0.1f};
        co_await engine::WaitForSeconds{0.1f};
    }
}

engine::Seq Spells::MagicWand() {
    // The orb is made once; the loop below only charges for holding it. Its first charge comes at
    // once, so a cast from 100 leaves 85 and then 78.
    if (ManaValue() > 15) {
        Create(2, {0.3f, 0.5f}, false);
        SetMana(ManaValue() - 15);
    }
    for (;;) {
        if (ManaValue() <= 15 || Aim::PLEE) co_return;
        SetMana(ManaValue() - 7);
        co_await engine::WaitForSeconds{0.6f};
    }
}

engine::Seq Spells::AncientSword() {
    if (ManaValue() > 10) Create(3, {0, 0}, true);
    for (;;) {
        if (ManaValue() <= 5 || Aim::PLEE) {
            // Out of mana the blade goes even while the control is held.
            Aim::PLEE = true;
            co_return;
        }
        SetMana(ManaValue() - 5);
        co_await engine::WaitForSeconds{0.1f};
    }
}

engine::Seq Spells::TimeStop() {
    if (ManaValue() >= 30) hero::TrySound(AudioSystem::kSoundTimeStop, 1);
    SetMana(ManaValue() - 30);
    // Counted before the loop so that OnDisable or OnDestroy can undo the slowdown if this
    // sequence never reaches its end.
    ++timeStops_;
    engine::TimeState& time = World::Get().Time();
    for (;;) {
        if (QuickMenu::pause_now) {
            // The pause menu owns the time scale now, so only the walking speed and physics step
            // are restored.
            EndTimeStop(true);
            co_return;
        }
        if (ManaValue() <= 5 || Aim::PLEE) break;
        time.timeScale = kSlowTimeScale;
        // Scaled along with time, 0.02 * 0.2 = 0.004, so physics still steps about 50 times per
        // real second.
        time.fixedDeltaTime = kBaseFixedStep * time.timeScale;
        if (auto* m = move.TryGet()) m->Speed = kSlowWalkSpeed;
        SetMana(ManaValue() - 2);
        // Real time, because a game-time wait would last five times longer at scale 0.2 and make
        // the spell cheaper.
        co_await engine::WaitForRealSeconds{kTimeStopStep};
    }
    EndTimeStop(false);
}

// Restores fixed normal values even if another time stop is still running; that one applies its
// slowdown again on its next step.
void Spells::EndTimeStop(bool keepTimeScale) {
    timeStops_ = std::max(0, timeStops_ - 1);
    if (auto* m = move.TryGet()) m->Speed = moveScript::kWalkSpeed;
    engine::TimeState& time = World::Get().Time();
    time.fixedDeltaTime = kBaseFixedStep;
    if (!keepTimeScale) time.timeScale = 1;
}

// The argument is a slot index, despite its name. The selection and the indicators are left alone.
void SpellsSetup::StealSpell(int spell) {
    Spells::SpellsList[engine::CheckIndex(spell, Spells::SpellsList.size(), "spell slots")] = 0;
}

// TypesArr[j] is the spell code for slot SpellsArr[j], so SpellsArr needs at least as many
// entries. Each changed slot moves the selection: from Pointer -1, filling slots 0 and 1 in that
// order selects 0, then 1. A pair with code 0 on an empty slot changes nothing.
void SpellsSetup::OnEnable() {
    Spells::SpellsList.assign(Spells::kSlots, 0);
    for (std::size_t j = 0; j < TypesArr.size(); ++j) {
        int slot =
            SpellsArr[engine::CheckIndex(static_cast<long long>(j), SpellsArr.size(), "SpellsArr")];
        int& held =
            Spells::SpellsList[engine::CheckIndex(slot, Spells::SpellsList.size(), "spell slots")];
        if (held != TypesArr[j]) {
            held = TypesArr[j];
            Spells::ChangePointerStatic();
        }
    }
}

void TakingSpell::Start() {
    if (auto* o = GetWorld().Find("AudioSystem"))
        Audio = engine::Handle<AudioSystem>(o->GetComponent<AudioSystem>());
}

void TakingSpell::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    CanDo = true;
    Character1::IndicatorOn();
}

void TakingSpell::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    CanDo = false;
    Character1::IndicatorOff();
}

void TakingSpell::OnDisable() {
    // Taken (or hidden) with the hero inside: no exit will come to hide the hint.
    if (!CanDo) return;
    CanDo = false;
    try {
        Character1::IndicatorOff();
    } catch (const std::exception&) {
        // No hero hint in this scene.
    }
}

void TakingSpell::Update() {
    if (!CanDo || !moveScript::activate) return;
    try {
        // The sound is optional: without it the spell is still taken.
        try {
            Audio->CallSound(AudioSystem::kSoundUse, 0.8f);
        } catch (const std::exception&) {
        }
        // Uses up the pulse, so one press is not handled again on the next frame.
        moveScript::activate = false;
        int& held = Spells::SpellsList[engine::CheckIndex(SpellMagic, Spells::SpellsList.size(),
                                                          "spell slots")];
        // The slot already holds this spell: the pick-up stays in the scene, though the press is
        // spent.
        if (held == type) return;
        // Stored before the selection moves, since ChangePointer skips empty slots and would miss
        // the new spell.
        held = type;
        Spells::ChangePointerStatic();
        if (auto* comment = Comment.TryGet()) comment->SetActive(true);
        GetWorld().Destroy(Object());
    } catch (const std::exception&) {
        // The pick-up stays as it is.
    }
}
