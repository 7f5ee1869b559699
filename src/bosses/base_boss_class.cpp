#include "bosses/base_boss_class.h"

#include <cmath>
#include <exception>

#include "hero/character1.h"
#include "menus/service_stubs.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

namespace {

constexpr float kSpareMargin = 2;
constexpr float kReactionHold = 2;
constexpr float kEndHold = 1;
constexpr float kDeathPush = -100;
constexpr float kDeathDrag = 100;
constexpr float kEndVolume = 0.5f;
// Arena fade: brightness steps of 0.01 every 0.001 s (at least one frame each).
constexpr float kFadeWait = 0.001f;
constexpr float kFadeStep = 0.01f;
constexpr float kDim = 0.5f;
constexpr float kClosedHold = 0.5f;
constexpr float kOpenHold = 1;

void SetShade(engine::Tilemap& map, float b) {
    map.color = engine::Color{b, b, b, 1};
}

}  // namespace

void BaseBossClass::Awake() {
    engine::Vec3 at = Object().Position();
    posX = at.x;
    posY = at.y;
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    PlayerTransform = Player;
    Rigibody = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Animator = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Animator->SetBool("Fight", false);
}

float BaseBossClass::HeroDistance() const {
    engine::Vec3 boss = Object().Position();
    engine::Vec3 hero = PlayerTransform->Position();
    return std::hypot(hero.x - boss.x, hero.y - boss.y);
}

void BaseBossClass::SetHeart(bool shown) {
    MonsterLife->Object().SetActive(shown);
}

void BaseBossClass::EndMusic(int musicAfterEnd) {
    // Unlike BossMusic, a nonzero index is passed on as it is, without taking 1 off.
    AudioSystem::_CallMusic(musicAfterEnd == 0 ? AudioSystem::PrevMusic : musicAfterEnd, kEndVolume,
                            0, 1);
}

void BaseBossClass::Update() {
    // 1. A rush fight starts from its step zone. The zone's object is destroyed once consumed,
    // so a zone that is gone reads as not stepped on.
    if (BossModeFlag && !Active) {
        ActiveOnStep* activator = BossModeActivator.TryGet();
        if (activator && activator->Active) {
            Active = true;
            activator->Active = false;
            GetWorld().Destroy(activator->Object());
            ::BossMode& rush = BossModeObj.Get();
            rush.StartCoroutine(rush.Timer());
        }
    }
    // 2. Ready: music, the arena closing on the first ready frame, the next attack.
    if (Active) {
        try {
            AudioSystem::_CallMusic(BossMusic - 1, 1, StartMusicWith, 1);
        } catch (const std::exception&) {
            // No audio service or no such track: the fight goes on silently.
        }
        if (Tilelock) {
            StopAllCoroutines();
        } else {
            Character1::Alert();
            StartCoroutine(TileDisappear());
            Animator->SetBool("Fight", true);
        }
        if (BossModeFlag) BossModeObj->BossAttacks += 1;
        BossAttack();
    }
    // 3. Heart hits.
    if (MonsterLife->Damaged && Alive) {
        // A kill hit during the spare offer must not leave the arena half open (dim, its
        // after-fight objects never shown): the opening starts again.
        const bool opening = opening_.Running();
        StopAllCoroutines();
        if (opening) opening_ = StartCoroutine(TileAppear());
        Lifes -= 1;
        if (Lifes >= 1) {
            StartCoroutine(BossDamaged());
        } else if (Lifes < 0) {
            StartCoroutine(BossDeath());
        } else if (!Defeated && !BossModeFlag) {
            BossSpare();
        }
        // At exactly 0 otherwise the flag stays raised: the next frame's test kills.
    }
    // 4. Walking away spares a defeated boss, once per offer.
    if (Defeated && Alive && !spareStarted_ && HeroDistance() > Distance + kSpareMargin) {
        spareStarted_ = true;
        StartCoroutine(BossSpared());
    }
}

void BaseBossClass::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.Object();
    if (o.CompareTag("Player") || o.CompareTag("Lifepoint")) {
        // Contact hurts only while Active is clear and the fight is not over, so a boss that is
        // ready for its next attack does no harm.
        if (Active || Defeated || !MeleeAttacks) return;
        engine::Vec3 at = Object().Position();
        Player->RequireComponent<Character1>().DragStart(engine::Vec2{at.x, at.y});
        Character1::MinusHp(MeleeDmg);
        return;
    }
    if (o.CompareTag("bullets") || o.CompareTag("Life")) return;
    // Anything else the boss runs into, such as a wall, stops its movement at once.
    Rigibody->SetVelocity(engine::Vec2{0, 0});
}

void BaseBossClass::BossSpare() {
    try {
        EndMusic(MusicAfterEnd);
    } catch (const std::exception&) {
        // The end music is optional here.
    }
    MonsterLife->Damaged = false;
    Defeated = true;
    // This has to come before the heart's blinking and the arena's opening are started below,
    // since both run on the boss and would be stopped with the rest.
    StopAllCoroutines();
    Distance = HeroDistance();
    spareStarted_ = false;
    Active = false;
    Animator->SetBool("Damaged", true);
    SetHeart(true);
    StartCoroutine(MonsterLife->DeathWait());
    EndFight();
}

void BaseBossClass::EndFight() {
    Defeated = true;
    GetAchievement::Achieve(AchivId);
    opening_ = StartCoroutine(TileAppear());
}

engine::Seq BaseBossClass::EnableHeart(float time) {
    // Active must stay clear during the wait: with the arena closed, a ready frame stops every
    // sequence of the boss, this one included.
    Active = false;
    Slider->Object().SetActive(true);
    SetHeart(true);
    co_await engine::WaitForSeconds{time};
    Slider->Object().SetActive(false);
    SetHeart(false);
    Active = true;
}

engine::Seq BaseBossClass::BossDamaged() {
    MonsterLife->Damaged = false;
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    Animator->SetBool("Damaged", true);
    // The hit may have stopped EnableHeart before it could hide anything, so the heart is hidden
    // here at once, and the bar after the hold, which leaves the new count visible for 2 seconds.
    SetHeart(false);
    co_await engine::WaitForSeconds{kReactionHold};
    Animator->SetBool("Damaged", false);
    Slider->Object().SetActive(false);
    Active = true;
}

engine::Seq BaseBossClass::BossDeath() {
    Alive = false;
    EndMusic(MusicAfterEnd);
    MonsterLife->Damaged = false;
    Animator->SetBool("Death", true);
    SetHeart(false);
    Rigibody->SetLinearDrag(0);
    engine::Vec3 boss = Object().Position();
    engine::Vec3 hero = PlayerTransform->Position();
    engine::Vec2 away = engine::Vec2{hero.x - boss.x, hero.y - boss.y}.Normalized();
    // The vector points from boss to hero and the push is negative, so the body flies away from
    // the hero. With the boss at (0, 0) and the hero at (3, 4) the force is (-60, -80); the high
    // drag set after the hold brakes it.
    Rigibody->AddForce(away * kDeathPush);
    co_await engine::WaitForSeconds{kEndHold};
    Rigibody->SetLinearDrag(kDeathDrag);
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(DeathId)] = true;
    EndFight();
}

engine::Seq BaseBossClass::BossSpared() {
    EndMusic(MusicAfterEnd);
    Defeated = true;
    SetHeart(false);
    co_await engine::WaitForSeconds{kEndHold};
    // Set only after the hold, so a sequence stopped during that second records no spare.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(SpareId)] = true;
}

void BaseBossClass::BossModeEnd() {
    BossModeObj->win = true;
}

engine::Seq BaseBossClass::TileDisappear() {
    // The first missing wall ends the walls; the rest of the closing still runs.
    for (auto& solid : TileMapSolid) {
        engine::Tilemap* map = solid.TryGet();
        if (!map) break;
        map->Object().SetActive(true);
    }
    // About 50 steps lead from 1 down to 0.5, so at 60 frames a second the dimming takes at least
    // 0.8 seconds.
    for (float b = 1; b > kDim; b -= kFadeStep) {
        for (auto& shadow : TileMapShadow)
            SetShade(shadow.Get(), b);
        co_await engine::WaitForSeconds{kFadeWait};
    }
    for (auto& obj : ActivateObj)
        obj->SetActive(true);
    co_await engine::WaitForSeconds{kClosedHold};
    // Set last, so a closing cut short by a hit starts over from full brightness on the next ready
    // frame.
    Tilelock = true;
}

engine::Seq BaseBossClass::TileAppear() {
    for (auto& solid : TileMapSolid)
        solid->Object().SetActive(false);
    // A rush scene keeps its shadow, its arena objects and the alert counter.
    if (BossModeFlag) co_return;
    Character1::NoAlert();
    for (auto& obj : ActivateObj)
        obj->SetActive(false);
    co_await engine::WaitForSeconds{kOpenHold};
    for (float b = kDim; b < 1; b += kFadeStep) {
        for (auto& shadow : TileMapShadow)
            if (engine::Tilemap* map = shadow.TryGet()) SetShade(*map, b);
        co_await engine::WaitForSeconds{kFadeWait};
    }
    // The loop ends before drawing 1, so this pass restores full brightness exactly.
    for (auto& shadow : TileMapShadow)
        if (engine::Tilemap* map = shadow.TryGet()) SetShade(*map, 1);
    if (engine::GameObject* cutscene = CutsceneObj.TryGet()) cutscene->SetActive(true);
}
