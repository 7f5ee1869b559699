/*
 * Lets the hero use objects close to him, each of them once. chestopen and Event_Heart_new measure
 * his distance every frame, while Event_Heart and EnableOnActivate rely on trigger contacts. After
 * use, a chest or an EnableOnActivate zone removes its own component, and the two shrines clear a
 * flag instead.
 */
#include "world/interactables.h"

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "world/level_common.h"

// ---- chestopen ---------------------------------------------------------------------------

void chestopen::Awake() {
    playerPos = world::FindHero();
    chest = Object().GetComponent<engine::Animator>();
}

void chestopen::Update() {
    if (world::PlaneDistance(Object(), playerPos.Get()) < kReach && world::UseKeyDown()) {
        chest->SetBool("Open", true);
        GetWorld().RemoveComponent(*this);
    }
}

// ---- Event_Heart_new ---------------------------------------------------------------------

void Event_Heart_new::Awake() {
    Heart = Object().GetComponent<engine::Animator>();
    heartPos = &Object();
    playerPos = world::FindHero();
}

void Event_Heart_new::OnEnable() {
    // Puts a used heart back into its spent look each time the component is enabled.
    if (!IsActive) Heart->SetBool("Heart", false);
}

void Event_Heart_new::Update() {
    if (world::PlaneDistance(heartPos.Get(), playerPos.Get()) < kReach) {
        // Remembers that the hero was in reach, so the branch below turns the indicator off once
        // on leaving, not on every frame he is away.
        IsPlayerExited = false;
        Character1::IndicatorOn();
        if ((world::UseKeyDown() || moveScript::activate) && IsActive) {
            Heart->SetBool("Heart", false);
            Character1::HP = kFullHp;
            hero::Sound(AudioSystem::kSoundUse, kVolume);
            Character1::IndicatorOff();
            IsActive = false;
        }
    } else if (!IsPlayerExited) {
        IsPlayerExited = true;
        Character1::IndicatorOff();
    }
}

// ---- Event_Heart -------------------------------------------------------------------------

void Event_Heart::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) check_col = true;
}

void Event_Heart::FixedUpdate() {
    // Reads the held key because a fixed step can miss the one frame on which the key goes down.
    if (!world::UseKeyHeld() || !check_col || !check_enable) return;
    heart->SetBool("Heart", false);
    check_enable = false;
    int stage = Life->GetInteger("Stage");
    // A stage below 5 counts as 5 before the step: 2 ends up as 6, and 7 as 8.
    if (stage <= kMinStage - 1) stage = kMinStage;
    Life->SetInteger("Stage", stage + 1);
}

// ---- EnableOnActivate --------------------------------------------------------------------

void EnableOnActivate::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    Character1::IndicatorOn();
    if (!moveScript::activate) return;
    for (const auto& o : Objects)
        o.Get().SetActive(true);
    // Must happen before the removal: with the component gone, its OnTriggerExit can no longer
    // turn the indicator off.
    Character1::IndicatorOff();
    GetWorld().RemoveComponent(*this);
}

void EnableOnActivate::OnTriggerExit(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) Character1::IndicatorOff();
}
