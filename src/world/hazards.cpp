/*
 * Turns contacts with hazards, pick-ups, trap zones and vases into changes of the hero's health,
 * the alert counter and the objects involved. Enter and exit callbacks filter by tag and either
 * act at once or record state. The Update methods of spikes and MonsterTrap then act on the
 * recorded state and on the monsters' Died flags. Flags such as taken_ and Destroyed keep one-time
 * effects from happening twice.
 */
#include "world/hazards.h"

#include <algorithm>

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "world/base_monster_class.h"
#include "world/level_common.h"
#include "world/monster_common.h"

// ---- spikes ------------------------------------------------------------------------------

void spikes::Start() {
    if (auto* anim = Object().GetComponent<engine::Animator>()) anim->SetSpeed(Speed);
}

void spikes::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // Kept for Update, which has no collider to ask; HeroIsHere is what tells Update that this
    // handle has been filled.
    hero_ = other.Object().GetComponent<Character1>();
    HeroIsHere = true;
    Character1::Alert();
}

void spikes::OnTriggerExit(engine::Collider& other) {
    // An exit without a recorded entry is ignored, so the counter is not lowered for a count this
    // trap never raised.
    if (!other.Object().CompareTag("Player") || !HeroIsHere) return;
    HeroIsHere = false;
    Character1::NoAlert();
}

void spikes::Update() {
    // Both flags are tested on each update, so spikes that rise under a hero already standing
    // there still hurt him.
    if (!HeroIsHere || !Damage) return;
    hero_->DragStart(Object().Position().XY());
    Character1::MinusHp(Dmg);
}

// ---- DamageOnStep ------------------------------------------------------------------------

void DamageOnStep::OnCollisionEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    other.Object().RequireComponent<Character1>().DragBackStart();
    Character1::Alert();
    Character1::MinusHp(Dmg);
}

// ---- HpOnStep ----------------------------------------------------------------------------

void HpOnStep::OnTriggerEnter(engine::Collider& other) {
    const auto& o = other.Object();
    if (taken_ || !(o.CompareTag("Lifepoint") || (o.CompareTag("Player") && WithoutAlert))) return;
    taken_ = true;
    // The saturating sum cannot wrap round before the cap is applied: 50 + 33 gives 83, while 80 +
    // 33 = 113 is cut to 100.
    Character1::HP = std::min(engine::SaturatingAdd(Character1::HP, hp), kMaxHp);
    hero::TrySound(AudioSystem::kSoundHeal, kVolume);
    GetWorld().Destroy(Object());
}

// ---- MonsterTrap -------------------------------------------------------------------------

void MonsterTrap::ShowAll(bool on) {
    for (const auto& m : Monsters)
        if (auto* monster = m.TryGet()) monster->Object().SetActive(on);
    for (const auto& o : Objects)
        world::SetShown(o, on);
}

void MonsterTrap::Awake() {
    ShowAll(false);
}

void MonsterTrap::OnTriggerEnter(engine::Collider& other) {
    // Raised before the monsters are shown: those that target the hit-box find it shown.
    for (int i = 0; i < kAlertsPerEntry; ++i)
        Character1::Alert();
    if (other.Object().CompareTag("Player")) ShowAll(true);
}

// One living monster is enough to keep the trap, and monsters still hidden count as living. With
// an empty Monsters list nothing holds it, so it ends on its first update.
void MonsterTrap::Update() {
    for (const auto& m : Monsters) {
        auto* monster = m.TryGet();
        if (monster && !monster->Died) return;
    }
    for (const auto& o : Objects)
        world::SetShown(o, false);
    Character1::NoAlert();
    // Removing the component also ensures that the steps above run once.
    GetWorld().RemoveComponent(*this);
}

// ---- AlertPlayerTrigger ------------------------------------------------------------------

void AlertPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (on)
        Character1::Alert();
    else
        Character1::NoAlert();
}

// ---- Vase --------------------------------------------------------------------------------

void Vase::OnTriggerEnter(engine::Collider& other) {
    auto& o = other.Object();
    // This projectile is used up by the vase it breaks, while those in the loop below fly on. Once
    // the vase is broken, it passes through as well.
    if (o.CompareTag("PlayerBullet1") && !Destroyed) {
        Break();
        Destroyed = true;
        GetWorld().Destroy(o);
    }
    for (const char* tag : {"PlayerBullet2", "PlayerBullet3", "PlayerBullet4", "enemy"}) {
        if (o.CompareTag(tag) && !Destroyed) {
            Break();
            Destroyed = true;
        }
    }
}

void Vase::OnCollisionEnter(engine::Collider& other) {
    if (other.Object().CompareTag("enemy") && !Destroyed) {
        Break();
        Destroyed = true;
    }
}

// Does not look at Destroyed itself: callers test it first and set it afterwards, otherwise the
// sound, the release and the removal timer would start again.
void Vase::Break() {
    hero::Sound(AudioSystem::kSoundBreak, kVolume);
    Object().RequireComponent<engine::Animator>().SetBool("Break", true);
    // A trigger no longer blocks, so the hero can walk over the pieces.
    Object().RequireComponent<engine::Collider>().SetTrigger(true);
    // The vase stops sorting against the hero and lies flat under him.
    world::StopSorting(Object());
    Object().RequireComponent<engine::SpriteRenderer>().sortingOrder = kBrokenOrder;
    if (auto* t = treasure.TryGet()) {
        // Detached first, so that the treasure does not go with the vase when BreakWait destroys
        // it.
        t->SetParent(nullptr);
        if (auto* l = light.TryGet()) {
            l->SetParent(t);
            // Centres the light on the treasure but keeps its own depth.
            l->SetLocalPosition({0, 0, l->LocalPosition().z});
        }
        t->SetActive(true);
    }
    StartCoroutine(BreakWait());
}

engine::Seq Vase::BreakWait() {
    co_await engine::WaitForSeconds{kRemoveSeconds};
    GetWorld().Destroy(Object());
}
