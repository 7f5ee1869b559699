/*
 * Runs a boss that mostly attacks by spawning projectiles around the hero, together with the
 * projectiles themselves. BossAttack draws an attack from a pool chosen by the lives left, and the
 * attack holds the shared flag Active clear until it is done. A hit goes through BossDamaged,
 * which finds the band of lives, shows its phrase and then frees the boss, starts a special attack
 * or runs the end. Each projectile fetches its handles in Start and then follows its own Plee
 * script until it destroys itself. A separate spawner alternates two volleys around the hero, and
 * the last function makes the types known to the registry by name.
 */
#include "bosses/weiss.h"

#include <exception>

#include "bosses/boss_checks.h"
#include "bosses/ring_spawn.h"
#include "hero/character1.h"
#include "menus/service_stubs.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using engine::Random;
using engine::Vec2;
using engine::WaitForSeconds;

constexpr float kRingInner = 1.0f;
constexpr float kRingInnerWide = 1.2f;
constexpr float kHeartWindow = 5;
constexpr float kReactionHold = 1.5f;
constexpr float kEndHold = 2;
constexpr float kFailedHold = 3;
constexpr float kDeathPush = -100;
constexpr float kDeathDrag = 100;
constexpr float kDeathHold = 1;
constexpr float kSparedHold = 4;

// Phrases by use.
constexpr int kPhraseEnd = 0;
constexpr int kPhraseSpareOffer = 8;
constexpr int kPhraseSpared = 9;
constexpr int kPhraseKilled = 10;
constexpr std::size_t kUnusedPhrase = 7;

// What a hit reaction does after its phrase, by band of lives.
enum class After { Ready, Attack5, Attack6, End, Nothing };
// Both bounds are inclusive. The hold is the time between showing the phrase and acting on
// `after`; for End neither the phrase nor the hold is read from here, since End uses the constants
// directly.
struct Band {
    int low, high;
    int phrase;
    float hold;
    After after;
};
// The bands are three lives wide and join without gaps or overlaps from 79 to 99. With 86 lives,
// for example, phrase 5 is shown for 12 seconds and Attack5 follows. A count of 100 or more, or
// below 79, matches none.
constexpr Band kBands[] = {
    {97, 99, 1, 3, After::Ready},
    {94, 96, 2, 4, After::Ready},
    {91, 93, 3, 4, After::Ready},
    {88, 90, 4, 2, After::Ready},
    {85, 87, 5, 12, After::Attack5},
    {82, 84, 6, 4, After::Attack6},
    {79, 81, kPhraseEnd, kEndHold, After::End},
};

}  // namespace

// ---- the boss ----

Vec2 Weiss::Here() const {
    return Object().Position().XY();
}

Vec2 Weiss::Hero() const {
    return PlayerTransform->Position().XY();
}

// The index is checked before the list is read, so a bad number is caught with a named message
// instead of reading past the end.
engine::GameObject& Weiss::Phrase(int index) const {
    return Phrases[engine::CheckIndex(index, Phrases.size(), "Weiss phrase")].Get();
}

void Weiss::ShowPhrase(int index) {
    Phrase(index).SetActive(true);
}

void Weiss::Spawn(int index, Vec2 at) {
    engine::GameObject& t =
        Bullets[engine::CheckIndex(index, Bullets.size(), "Weiss bullet")].Get();
    GetWorld().Instantiate(t, at);
}

void Weiss::BossAttack() {
    // After a reset to 0, six attacks run with the counter at 0 to 5, and the seventh call gives
    // the rest: the heart is shown and a heal is dropped.
    if (AttackCounter > 5) {
        AttackCounter = 0;
        Active = false;
        Animator->SetInteger("Attack", 0);
        StartCoroutine(EnableHeart(kHeartWindow));
        // The heal lands up to 1 to either side and 2 to 3 below the boss. From (0, 5) with draws
        // of 0.5 and -0.5 it appears at (0.5, 2.5).
        const Vec2 at = Here();
        float dx = Random::U(-1, 1);
        float dy = Random::U(-1, 0);
        GetWorld().Instantiate(HealHeart.Get(), Vec2{at.x + dx, at.y - 2 + dy});
        return;
    }
    AttackCounter += 1;
    // Tested before the pools, so below 80 lives Attack6 is the only attack this method starts.
    if (Lifes < 80) {
        StartCoroutine(Attack6());
        return;
    }
    // The pools by band, by attack number; the draw indexes them.
    static constexpr int kPool5[] = {0, 1, 2, 3, 7};
    static constexpr int kPool6[] = {0, 1, 2, 3, 4, 7};
    // The upper bound of R is exclusive. At 98 or more lives the draw is 1 to 4, which skips the
    // first entry and gives attacks 1, 2, 3 or 7. From 95 to 97 attack 0 joins them, and from 80
    // to 94 attack 4 does too. A new pool entry needs its bound here changed as well.
    int attack;
    if (Lifes >= 98)
        attack = kPool5[Random::R(1, 5)];
    else if (Lifes >= 95)
        attack = kPool5[Random::R(0, 5)];
    else
        attack = kPool6[Random::R(0, 6)];
    // The animator value names a pose shared by several attacks, not the attack number: 2 for
    // attacks 0 and 1, 3 for 2 to 4, and 1 for 7. The default is attack 7, the only pool entry
    // without its own case.
    switch (attack) {
        case 0:
            Animator->SetInteger("Attack", 2);
            StartCoroutine(Attack0());
            break;
        case 1:
            Animator->SetInteger("Attack", 2);
            StartCoroutine(Attack1());
            break;
        case 2:
            Animator->SetInteger("Attack", 3);
            StartCoroutine(Attack2());
            break;
        case 3:
            Animator->SetInteger("Attack", 3);
            StartCoroutine(Attack3());
            break;
        case 4:
            Animator->SetInteger("Attack", 3);
            StartCoroutine(Attack4());
            break;
        default:
            Animator->SetInteger("Attack", 1);
            StartCoroutine(Attack7());
            break;
    }
}

engine::Seq Weiss::Attack0() {
    Active = false;
    // One pair per pass, mirrored about the boss: first 2.5 to each side, then 1.5, closing in.
    // The attack takes 1.6 seconds.
    for (float d : {2.5f, 1.5f}) {
        Spawn(0, Here() + Vec2{d, 0});
        Spawn(0, Here() - Vec2{d, 0});
        co_await WaitForSeconds{0.8f};
    }
    Active = true;
}

engine::Seq Weiss::Attack1() {
    Active = false;
    // The four go from left to right, 0.2 seconds apart. The boss's position is read for each, so
    // the row shifts if the boss moves. With the rest after it the attack lasts 2.8 seconds.
    for (float d : {-2.5f, -1.5f, 1.5f, 2.5f}) {
        Spawn(0, Here() + Vec2{d, 0});
        co_await WaitForSeconds{0.2f};
    }
    co_await WaitForSeconds{2};
    Active = true;
}

engine::Seq Weiss::Attack2() {
    Active = false;
    // The hero's position is read again for each shot, so the spawns follow a hero who runs.
    for (int i = 0; i < 3; ++i) {
        Spawn(1, RingSpawn(Hero(), kRingInner));
        co_await WaitForSeconds{1};
    }
    Active = true;
}

engine::Seq Weiss::Attack3() {
    Active = false;
    // Four volleys of three shots. The third wait is the longer pause between volleys, so a volley
    // takes 3 seconds and the attack 12.
    for (int volley = 0; volley < 4; ++volley)
        for (float wait : {0.5f, 0.5f, 2.f}) {
            Spawn(1, RingSpawn(Hero(), kRingInner));
            co_await WaitForSeconds{wait};
        }
    Active = true;
}

engine::Seq Weiss::Attack4() {
    Active = false;
    Spawn(2, RingSpawn(Hero(), kRingInnerWide));
    // The boss starts nothing new during these 6 seconds, which leaves the hero alone with the
    // projectile for most of its run.
    co_await WaitForSeconds{6};
    Active = true;
}

// Not in the pools of BossAttack: BossDamaged starts it after the phrase of the band 85 to 87.
engine::Seq Weiss::Attack5() {
    Active = false;
    Spawn(2, Here() + Vec2{1.5f, 0});
    Spawn(2, Here() - Vec2{1.5f, 0});
    co_await WaitForSeconds{6};
    Active = true;
}

engine::Seq Weiss::Attack6() {
    Active = false;
    Spawn(4, RingSpawn(Hero(), kRingInnerWide));
    co_await WaitForSeconds{6};
    Active = true;
}

engine::Seq Weiss::Attack7() {
    Active = false;
    for (int volley = 0; volley < 4; ++volley)
        for (int shot = 0; shot < 5; ++shot) {
            Spawn(3, RingSpawn(Hero(), kRingInner));
            // The first four shots are 0.1 seconds apart and the fifth is followed by a second's
            // rest, so a volley takes 1.4 seconds and the attack 5.6.
            co_await WaitForSeconds{shot < 4 ? 0.1f : 1.f};
        }
    Active = true;
}

engine::Seq Weiss::BossDamaged() {
    MonsterLife->Damaged = false;
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    Animator->SetBool("Damaged", true);
    // The heart stays shown meanwhile: a further hit restarts this reaction.
    co_await WaitForSeconds{kReactionHold};
    SetHeart(false);
    Animator->SetBool("Damaged", false);
    Slider->Object().SetActive(false);
    const Band* band = nullptr;
    for (const Band& b : kBands)
        if (Lifes >= b.low && Lifes <= b.high) band = &b;
    // Outside the bands the boss stays inactive.
    if (!band) co_return;
    if (band->after == After::End) {
        // A phrase that is already up means the end has been started, so a further hit must not
        // run it twice and give its results again.
        if (Phrase(kPhraseEnd).ActiveSelf()) co_return;
        co_await StartCoroutine(End());
        co_return;
    }
    // A second reaction in a band whose phrase is still up: ready at once.
    if (Phrase(band->phrase).ActiveSelf()) {
        Active = true;
        co_return;
    }
    ShowPhrase(band->phrase);
    co_await WaitForSeconds{band->hold};
    // The two special attacks set Active themselves when they finish. Setting it here as well
    // would let BossAttack start another attack on top of them.
    switch (band->after) {
        case After::Attack5:
            StartCoroutine(Attack5());
            break;
        case After::Attack6:
            StartCoroutine(Attack6());
            break;
        default:
            Active = true;
            break;
    }
}

engine::Seq Weiss::End() {
    // Given before the modes part, so the achievement counts in the rush as well as in the story.
    GetAchievement::Achieve(AchivId);
    ShowPhrase(kPhraseEnd);
    co_await WaitForSeconds{kEndHold};
    if (BossModeFlag) {
        Active = false;
        BossModeEnd();
        co_return;
    }
    // Set before UpdateEvents is called and before TargetEvents is searched, so both already see
    // the end event as used.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(kEndEvent)] = true;
    // C++ does not allow co_await inside a catch block, so the failure is carried out in this flag
    // and the wait happens after the handler.
    bool failed = false;
    try {
        VesperRoraSaving::UpdateEvents();
        Active = false;
        for (engine::GameObject* heal : GetWorld().FindAllWithTag("Life"))
            GetWorld().Destroy(*heal);
        // One used event from TargetEvents is enough to choose SceneIfTrue. If none is used, or
        // the list is empty, SceneIfFalse stays chosen.
        engine::GameObject* next = &SceneIfFalse.Get();
        for (int event : TargetEvents)
            if (EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(event)]) {
                next = &SceneIfTrue.Get();
                break;
            }
        next->SetActive(true);
        // Hiding the boss ends this sequence after this step.
        Object().SetActive(false);
    } catch (const std::exception& e) {
        engine::Log::Line("Weiss on '", Object().Name(), "': the end failed: ", e.what());
        failed = true;
    }
    // Reached with the flag set only when the story steps threw. The boss is then removed after 3
    // seconds, if BossObject still exists, so that the fight does not hang on a boss that never
    // left.
    if (failed) co_await WaitForSeconds{kFailedHold};
    if (failed)
        if (engine::GameObject* boss = BossObject.TryGet()) GetWorld().Destroy(*boss);
}

// In the rush there is no choice to offer: the win is reported at once, and neither the phrase nor
// the wall is touched.
void Weiss::Spare() {
    Active = false;
    if (BossModeFlag) {
        BossModeEnd();
        return;
    }
    ShowPhrase(kPhraseSpareOffer);
    TileMapSolid[engine::CheckIndex(0, TileMapSolid.size(), "Weiss wall")]->Object().SetActive(
        false);
    BossSpare();
}

engine::Seq Weiss::BossDeath() {
    MonsterLife->Damaged = false;
    Alive = false;
    Active = false;
    Defeated = true;
    Animator->SetBool("Death", true);
    SetHeart(false);
    // Drag is taken away so that the push carries the body. The force is negative, so it points
    // away from the hero, and after one second the high drag brakes the slide.
    Rigibody->SetLinearDrag(0);
    Rigibody->AddForce((Hero() - Here()).Normalized() * kDeathPush);
    co_await WaitForSeconds{kDeathHold};
    Rigibody->SetLinearDrag(kDeathDrag);
    ShowPhrase(kPhraseKilled);
    // Marked only after the hold, so the death event is not yet set while the body is still
    // sliding.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(DeathId)] = true;
}

engine::Seq Weiss::BossSpared() {
    Active = false;
    Animator->SetBool("Damaged", true);
    Defeated = true;
    SetHeart(false);
    ShowPhrase(kPhraseSpared);
    // The spared phrase stands for 4 seconds before the event is marked and the next scene is
    // shown.
    co_await WaitForSeconds{kSparedHold};
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(SpareId)] = true;
    SceneIfTrue->SetActive(true);
}

void Weiss::CheckLevelData(const BossDataLimits&, std::vector<std::string>& out) const {
    const std::string who = CheckPrefix();
    // Only the first n entries are looked at, so spare entries at the end may be empty.
    auto complete = [](const std::vector<engine::ObjectHandle>& list, std::size_t n) {
        if (list.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!list[i].Valid()) return false;
        return true;
    };
    if (!complete(Bullets, kBullets))
        out.push_back(who + "Bullets needs its " + std::to_string(kBullets) + " templates");
    // Phrase 7 is never shown: it may be left empty.
    std::vector<engine::ObjectHandle> shown = Phrases;
    // Works on a copy: taking out index 7 moves the later phrases down by one, so the needed ones
    // form an unbroken run that `complete` can test. The length is still judged on the full list.
    if (shown.size() > kUnusedPhrase) shown.erase(shown.begin() + kUnusedPhrase);
    if (Phrases.size() < kPhrases || !complete(shown, kPhrases - 1))
        out.push_back(who + "Phrases needs its " + std::to_string(kPhrases) + " speech objects");
    if (TileMapSolid.empty()) out.push_back(who + "TileMapSolid needs the wall that Spare opens");
    if (!HealHeart.Valid()) out.push_back(who + "HealHeart (the rest's heal) is required");
    // These objects and events are demanded for the story only, because in the rush End returns
    // before it uses them.
    if (!BossModeFlag) {
        for (auto [name, h] : {std::pair{"SceneIfTrue", &SceneIfTrue},
                               {"SceneIfFalse", &SceneIfFalse},
                               {"BossObject", &BossObject}})
            if (!h->Valid()) out.push_back(who + name + " is required for the story end");
        // End uses these numbers as indexes into the event table, so the valid range is 0 to
        // kEvents - 1.
        for (int e : TargetEvents)
            if (e < 0 || e >= EventSavingSystem::kEvents)
                out.push_back(who + "TargetEvents holds " + std::to_string(e) +
                              ", no event number");
    }
}

// ---- the projectiles ----

void WeissProjectile::Start() {
    // The handles must be set before Plee starts, since the scripts use them. Plee is the derived
    // type's own, so this one Start serves every kind of projectile.
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    StartCoroutine(Plee());
}

void WeissProjectile::OnTriggerEnter(engine::Collider& other) {
    // The scripts clear Active when the attack part is over, so a projectile that lingers until
    // its removal no longer hurts.
    if (!Active || !world::IsHeroHitBox(other)) return;
    world::HurtHero(Player, damage, Object().Position().XY());
}

void WeissProjectile::Kick() {
    // Uses the direction stored last, which lets a script aim at one moment and launch at another.
    Rigi->AddImpulse(Vec * multiplier * ForceD);
}

void WeissProjectile::PushTowardHero() {
    const engine::GameObject* hero = Player.TryGet();
    // A hero gone or exactly here: no direction, no push.
    Vec = hero ? (hero->Position().XY() - Object().Position().XY()).Normalized() : Vec2{};
    Kick();
}

void WeissProjectile::SetStage(int stage) {
    anim->SetInteger("Stage", stage);
}

namespace {
// Eight gaps of 0.6 seconds and a last one of 1 make 5.8 seconds of pushing.
constexpr int kPushes = 9;
constexpr float kPushGap = 0.6f;
constexpr float kLastPushGap = 1;
constexpr float kStoppedHold = 3;
}  // namespace

engine::Seq WeissDoubleSwords::Plee() {
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{0.6f};
    // Each push adds to the speed already there, so the swords bend toward the hero instead of
    // turning on the spot. With the 1.1 seconds before and the 3 after, they last 9.9 seconds.
    for (int k = 0; k < kPushes; ++k) {
        PushTowardHero();
        co_await WaitForSeconds{k < kPushes - 1 ? kPushGap : kLastPushGap};
    }
    Rigi->SetVelocity(Vec2{});
    Active = false;
    co_await WaitForSeconds{kStoppedHold};
    GetWorld().Destroy(Object());
}

engine::Seq WeissTeeth1::Plee() {
    // Aimed once, at the start.
    const engine::GameObject* hero = Player.TryGet();
    Vec = hero ? (hero->Position().XY() - Object().Position().XY()).Normalized() : Vec2{};
    // The hero gets 0.6 seconds to step out of the line, because the launch below does not aim
    // again.
    co_await WaitForSeconds{0.6f};
    Kick();
    co_await WaitForSeconds{1};
    SetStage(2);
    Active = false;
    co_await WaitForSeconds{2};
    GetWorld().Destroy(Object());
}

engine::Seq WeissTeeth2::Plee() {
    co_await WaitForSeconds{0.5f};
    SetStage(2);
    co_await WaitForSeconds{0.6f};
    for (int k = 0; k < kPushes; ++k) {
        PushTowardHero();
        co_await WaitForSeconds{k < kPushes - 1 ? kPushGap : kLastPushGap};
    }
    Rigi->SetVelocity(Vec2{});
    SetStage(3);
    Active = false;
    // The heal is left where the teeth came to rest. It is a separate object, so it remains when
    // they are destroyed.
    GetWorld().Instantiate(Heal.Get(), Object().Position().XY());
    co_await WaitForSeconds{kStoppedHold};
    GetWorld().Destroy(Object());
}

// Registered below as an operation, so it can be called by name. With no Shuriken set it does
// nothing.
void WeissTeeth2::SpawnShuriken() {
    if (engine::GameObject* shuriken = Shuriken.TryGet())
        GetWorld().Instantiate(*shuriken, Object().Position().XY());
}

// ---- the volleys ----

void WeissAppears::OnEnable() {
    Character1::Alert();
    hero = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    StartCoroutine(Attack());
}

void WeissAppears::Shoot(Vec2 offset) {
    GetWorld().Instantiate(Bullet.Get(), hero->Position().XY() + offset);
}

engine::Seq WeissAppears::Attack() {
    // Three shots land 1 above the hero and three 1 below, each up to 2 to the side. The position
    // is read per shot, so the volley follows the hero.
    for (int shot = 0; shot < 6; ++shot) {
        Shoot(Vec2{Random::U(-2, 2), shot < 3 ? 1.f : -1.f});
        if (shot < 5)
            co_await WaitForSeconds{0.1f};
        else if (TimeBetweenBullets > 0)
            co_await WaitForSeconds{TimeBetweenBullets};
    }
    // The volleys start each other and the old one then ends, so the chain can go on without
    // sequences piling up. The 0.1-second waits keep it from spinning even when TimeBetweenBullets
    // is 0 or less.
    StartCoroutine(Attack2());
}

// A column 2 to the right of the hero, with a random height within 1 of the hero's.
engine::Seq WeissAppears::Attack2() {
    for (int shot = 0; shot < 4; ++shot) {
        Shoot(Vec2{2, Random::U(-1, 1)});
        if (shot < 3)
            co_await WaitForSeconds{0.1f};
        else if (TimeBetweenBullets > 0)
            co_await WaitForSeconds{TimeBetweenBullets};
    }
    StartCoroutine(Attack());
}

void RegisterWeiss(engine::ComponentRegistry& reg) {
    AddBossType<Weiss>(reg)
        .Field("TargetEvents", &Weiss::TargetEvents)
        .Field("SceneIfTrue", &Weiss::SceneIfTrue)
        .Field("SceneIfFalse", &Weiss::SceneIfFalse)
        .Field("BossObject", &Weiss::BossObject)
        .Op("Spare", &Weiss::Spare)
        .Op("Attack2", &Weiss::Attack2)
        .Op("Attack3", &Weiss::Attack3)
        .Op("Attack4", &Weiss::Attack4)
        .Op("Attack5", &Weiss::Attack5)
        .Op("Attack6", &Weiss::Attack6)
        .Op("Attack7", &Weiss::Attack7);
    // Fields shared by the three projectile types. The members belong to base classes, so their
    // pointers are cast to the concrete type T that the builder expects. The builder is returned
    // so that a type can add fields of its own, as WeissTeeth2 does.
    auto projectile = []<class T>(engine::TypeBuilder<T> b) {
        b.template Base<DefaultBullet>()
            .Field("damage", static_cast<int T::*>(&DefaultBullet::damage))
            .Field("multiplier", static_cast<float T::*>(&WeissProjectile::multiplier))
            .Field("ForceD", static_cast<float T::*>(&WeissProjectile::ForceD));
        return b;
    };
    projectile(reg.Add<WeissDoubleSwords>());
    projectile(reg.Add<WeissTeeth1>());
    projectile(reg.Add<WeissTeeth2>())
        .Field("Heal", &WeissTeeth2::Heal)
        .Field("Shuriken", &WeissTeeth2::Shuriken)
        .Op("SpawnShuriken", &WeissTeeth2::SpawnShuriken);
    reg.Add<WeissAppears>()
        .Field("Bullet", &WeissAppears::Bullet)
        .Field("TimeBetweenBullets", &WeissAppears::TimeBetweenBullets);
}
