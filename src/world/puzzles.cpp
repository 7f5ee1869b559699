/*
 * Turns the hero's steps, use control and shots into puzzle state, and solved codes and lever
 * positions into progress events. Totems and stones build decimal codes in statics shared by all
 * their instances: a digit is appended with * 10 and dropped with / 10. The totem that completes
 * the code calls Wall::Open, which works from the statics Wall::Start has filled; the last stone
 * finishes its puzzle itself. Levers keep an On flag that Leavers_lvl3 polls, while SpellButton
 * keeps its state in the animator.
 */
#include "world/puzzles.h"

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "world/level_common.h"
#include "world/scene_utilities.h"

namespace {

void SetEvent(int event) {
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(event)] = true;
}

}  // namespace

// ---- Totemon -----------------------------------------------------------------------------

void Totemon::Awake() {
    playerPos = world::FindHero();
    totem = Object().GetComponent<engine::Animator>();
    rend = Object().GetComponent<engine::SpriteRenderer>();
    // The code belongs to all totems together, so any totem waking or being enabled clears it for
    // the whole group.
    Wall::counttoop = 0;
}

void Totemon::OnEnable() {
    Wall::counttoop = 0;
    Enabled = false;
    engine::Log::Line("Enabled");
}

void Totemon::Update() {
    engine::GameObject& hero = playerPos.Get();
    if (world::PlaneDistance(Object(), hero) < kReach) {
        Character1::IndicatorOn();
        IsPlayerExited = false;
        if (world::UseKeyDown() || moveScript::activate) {
            if (!Enabled) {
                totem->SetBool("fired", true);
                hero::Sound(AudioSystem::kSoundTotem, kVolume);
                Enabled = true;
                // Lighting keys 1, 2 and 3 in turn gives 1, 12 and 123, which matches the default
                // countconst. A wrong code such as 132 is not cleared; digits go only by
                // unlighting totems.
                Wall::counttoop = Wall::counttoop * 10 + key;
                if (Wall::counttoop == Wall::countconst) {
                    hero::Sound(AudioSystem::kSoundSolved, kVolume);
                    Wall::Open();
                }
            } else {
                totem->SetBool("fired", false);
                Wall::counttoop /= 10;
                Enabled = false;
            }
            // One request through activate gives one toggle. The return also skips the sorting
            // below for this frame.
            moveScript::activate = false;
            return;
        }
    } else if (!IsPlayerExited) {
        // Off is sent once on leaving, so a distant totem does not keep switching off an indicator
        // that another object shows.
        IsPlayerExited = true;
        Character1::IndicatorOff();
    }
    ChangeOrder::ChangeLayerOrder(rend.Get(), Object(), hero);
}

// ---- Wall --------------------------------------------------------------------------------

void Wall::Start() {
    _Wall1 = Wall1;
    _Anim = Anim;
    _Num = Num;
    _Comm = Comm;
}

void Wall::Open() {
    if (auto* anim = _Anim.TryGet())
        anim->SetBool("Open", true);
    else
        engine::Log::Line("Wall.Open: no door has started in this scene");
    world::SetShown(_Comm, true);
    SetEvent(_Num);
    if (auto* col = _Wall1.TryGet()) engine::World::Get().RemoveComponent(*col);
    // The code can be completed again after a totem is unlit and relit; with the handle empty, a
    // second Open does not try to remove the collider again.
    _Wall1.Reset();
}

void Wall::ResetStatics() {
    counttoop = 0;
    countconst = 123;
    _Num = 0;
    _Anim.Reset();
    _Wall1.Reset();
    _Comm.Reset();
}

// ---- RosesEvent --------------------------------------------------------------------------

void RosesEvent::Awake() {
    NewCombo = 0;
    count = 0;
}

void RosesEvent::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) {
        engine::Log::Line(NewCombo);
        return;
    }
    hero::Sound(AudioSystem::kSoundHeal, kVolume);
    NewCombo = NewCombo * 10 + X;
    count += 1;
    // With NeedCombo 123 the accepted prefixes are 1 (123 / 100) at the first step and 12 (123 /
    // 10) at the second, so the code must have three digits.
    if ((NewCombo == NeedCombo / 100 && count == 1) || (NewCombo == NeedCombo / 10 && count == 2)) {
        world::SetShown(Symbol, true);
        return;
    }
    if (NewCombo == NeedCombo && count == 3) {
        hero::Sound(AudioSystem::kSoundSolved, kVolume);
        world::SetShown(Symbol, true);
        world::SetShown(Comm, true);
        world::SetShown(stains, false);
        SetEvent(Num);
        GetWorld().RemoveComponent(*this);
    } else {
        // A wrong stone costs only its own step: after 1, stepping on 3 gives 13, which is cut
        // back to 1, and the hero can go on with 2.
        count -= 1;
        NewCombo /= 10;
    }
    // NewCombo is static, so this line does not touch the component just removed in the solved
    // case.
    engine::Log::Line(NewCombo);
}

void RosesEvent::ResetStatics() {
    NeedCombo = 123;
    NewCombo = 0;
    count = 0;
}

// ---- Leaver ------------------------------------------------------------------------------

void Leaver::Awake() {
    Player = GetWorld().FindWithTag("Player");
    Anim = Object().GetComponent<engine::Animator>();
}

void Leaver::Update() {
    if (world::PlaneDistance(Object(), Player.Get()) < kReach) {
        IsPlayerExited = false;
        Character1::IndicatorOn();
        if (moveScript::activate) {
            hero::Sound(AudioSystem::kSoundUse, kVolume);
            // Consumed here, so the lever does not flip back in the next frame while the hero is
            // still in reach.
            moveScript::activate = false;
            On = !On;
            Anim->SetBool("On", On);
        }
    } else if (!IsPlayerExited) {
        IsPlayerExited = true;
        Character1::IndicatorOff();
    }
}

// ---- Leavers_lvl3 ------------------------------------------------------------------------

void Leavers_lvl3::Update() {
    // Polled every frame, so the work repeats while the levers stand this way; moving them later
    // neither shows the tile again nor clears the event.
    if (!Obj1->On && Obj2->On) {
        world::SetShown(Tile, false);
        SetEvent(NumScene);
    }
}

// ---- SpellButton -------------------------------------------------------------------------

void SpellButton::Awake() {
    Anim = Object().GetComponent<engine::Animator>();
    // Sets the animator alone; ActivateObj keeps the visibility the scene gave it.
    Anim->SetBool("On", preset);
}

void SpellButton::OnTriggerEnter(engine::Collider& other) {
    const std::string tag = "PlayerBullet" + std::to_string(SpellType);
    if (!other.Object().CompareTag(tag)) return;
    if (!Anim->GetBool("On") && TimerFlag) {
        Anim->SetBool("On", true);
        world::SetShown(ActivateObj, true);
        StartCoroutine(Wait());
    }
    // After a switch-on above, this test sees On already true. Only TimerFlag, which Wait clears
    // before its first wait, keeps the same hit from switching it off again.
    if (Anim->GetBool("On") && TimerFlag && CanBeOff) {
        Anim->SetBool("On", false);
        if (WhenOffDeactiveObj) world::SetShown(ActivateObj, false);
        StartCoroutine(Wait());
    }
}

engine::Seq SpellButton::Wait() {
    TimerFlag = false;
    co_await engine::WaitForSeconds{kLockSeconds};
    TimerFlag = true;
}
