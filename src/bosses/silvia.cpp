/*
 * Runs Silvia's fight and the three kinds of projectile that go with it. BossAttack counts its
 * calls and starts one attack coroutine picked by the lives left, or a heart window once the
 * counter passes its limit. The attacks clear Active while they run, and all but the long one at
 * two lives set it again at their end; BossDamaged sets it after the hit reaction. The projectiles
 * work on their own: each finds the hero in Start, moves through its rigid body and is removed by
 * a timed coroutine.
 */
#include "bosses/silvia.h"

#include <cmath>

#include "bosses/boss_checks.h"
#include "bosses/boss_level_data.h"
#include "hero/facing.h"
#include "menus/service_stubs.h"
#include "platform/animation.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "world/enemy_projectiles.h"

using engine::Random;
using engine::Vec2;
using engine::WaitForSeconds;

namespace {

// Heart windows come after this many attacks.
constexpr float kAttacksPerWindow = 3;
constexpr float kHeartTime = 4;
constexpr int kSpareMusic = 9;
constexpr int kEndMusic = 16;
constexpr float kEndVolume = 0.5f;
constexpr float kHeavyDrag = 100;

// Indices into Bullets. The cross shot also serves the diagonals, while the ring uses 0 to 3
// directly.
enum Bullet { kCrossShot = 4, kFinalShot = 6 };
// kSpared and kRushEnd share phrase 9, so an edit to that entry shows in both.
enum Phrase { kFinalLine = 7, kOffer = 8, kSpared = 9, kRushEnd = 9, kKilled = 10 };

struct Reaction {
    int phrase;  // -1: none
    float hold;
};

// The hit reaction's line by the lives left, and how long it holds before the next attack.
Reaction ReactionFor(int lifes, bool rush) {
    // The hold comes on top of the 1.5 s stagger in BossDamaged: at 5 lives Active returns after
    // 4.5 s, at 2 lives after 9.5 s. At one life there is no hold, so Active returns right after
    // the stagger and BossAttack can go on to Spare.
    switch (lifes) {
        case 8:
            return {0, 3};
        case 7:
            return {1, 3};
        case 6:
            return {2, 3};
        case 5:
            return {3, 3};
        case 4:
            return {4, 3};
        case 3:
            return {5, 3};
        case 2:
            return {6, 8};
        case 1:
            return {rush ? -1 : kOffer, 0};
        default:
            return {-1, 0};
    }
}

engine::Handle<engine::Rigidbody2D> OwnBody(engine::GameObject& o) {
    return engine::Handle<engine::Rigidbody2D>(o.GetComponent<engine::Rigidbody2D>());
}

engine::ObjectHandle FindHero(engine::World& w) {
    return engine::ObjectHandle(w.FindWithTag("Player"));
}

// With no hero the direction is zero, so a push built on it moves nothing.
Vec2 ToHero(const engine::ObjectHandle& hero, const engine::GameObject& from) {
    if (!hero.Valid()) return {};
    return (hero->Position().XY() - from.Position().XY()).Normalized();
}

// Music, the wall the offer opens and the lines of the ending.
const BaseBossClass::LineEnding kEnding = {kSpareMusic, kEndMusic, kEndVolume, 0,         kOffer,
                                           kRushEnd,    kKilled,   kSpared,    kHeavyDrag};

}  // namespace

Vec2 Silvia::HeroPos() const {
    return PlayerTransform->Position().XY();
}

void Silvia::SetAttack(int pose) {
    Animator->SetInteger("Attack", pose);
}

void Silvia::SpawnAtHero(int k, Vec2 offset) {
    bosses::SpawnBullet(*this, k, HeroPos() + offset);
}

void Silvia::HealAt(Vec2 at) {
    // An empty HealHeart places no heal, and the attack goes on.
    if (const engine::GameObject* heal = HealHeart.TryGet())
        GetWorld().Instantiate(*heal, engine::Vec3{at.x, at.y, 0}, 0);
}

void Silvia::BossAttack() {
    // From 0, four attacks that count once bring the counter to 4, so the fifth call opens the
    // window. Two runs of Attack1 get there as well, since each adds 2.
    if (AttackCounter > kAttacksPerWindow) {
        AttackCounter = 0;
        Active = false;
        SetAttack(0);
        StartCoroutine(EnableHeart(kHeartTime));
        float dx = Random::U(-0.5f, 0.5f);
        float dy = Random::U(-0.5f, 0.5f);
        HealAt(HeroPos() + Vec2{dx, dy});
        return;
    }
    AttackCounter += 1;
    if (Lifes >= 8) {
        // R leaves out its upper bound, so this draws 1 or 2. WaitBetweenAttacks is not set here
        // and keeps the value it had.
        StartCoroutine(Random::R(1, 3) == 1 ? Attack1() : Attack2());
    } else if (Lifes >= 3) {
        // Must be set before the coroutine starts, as each attack below adds it to its last wait:
        // Attack4 lasts 5 s at 6 or 7 lives and 4.5 s at 3 to 5.
        WaitBetweenAttacks = Lifes >= 6 ? 1.f : 0.5f;
        switch (Random::R(1, 5)) {
            case 1:
                StartCoroutine(Attack1());
                break;
            case 2:
                StartCoroutine(Attack2());
                break;
            case 3:
                StartCoroutine(Attack4());
                break;
            // Reached by a draw of 4.
            default:
                StartCoroutine(Attack5());
                break;
        }
    } else if (Lifes == 2) {
        StartCoroutine(Attack6());
    } else if (Lifes == 1) {
        StartCoroutine(Spare());
    }
}

engine::Seq Silvia::Attack1() {
    Active = false;
    SetAttack(2);
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 4; ++k) {
            // The hero's position is read again for each shot, so the ring follows a moving hero.
            SpawnAtHero(k, kRing[k]);
            co_await WaitForSeconds{1};
        }
    co_await WaitForSeconds{WaitBetweenAttacks + 2};
    // Counts twice toward the next heart window.
    AttackCounter += 1;
    Active = true;
}

engine::Seq Silvia::Attack2() {
    Active = false;
    SetAttack(4);
    for (int k = 0; k < 4; ++k) {
        SpawnAtHero(kCrossShot, kCross[k]);
        // The fourth shot is followed by the long rest instead of 1 s: with a WaitBetweenAttacks
        // of 0.5 the attack takes 3 + 4.5 = 7.5 s.
        co_await WaitForSeconds{k < 3 ? 1 : WaitBetweenAttacks + 4};
    }
    Active = true;
}

engine::Seq Silvia::Attack4() {
    Active = false;
    SetAttack(3);
    // No wait between the shots, so the hero is boxed in from four sides at once.
    for (Vec2 at : kCrossAtOnce)
        SpawnAtHero(kCrossShot, at);
    co_await WaitForSeconds{WaitBetweenAttacks + 4};
    Active = true;
}

engine::Seq Silvia::Attack5() {
    Active = false;
    SetAttack(3);
    for (Vec2 at : kDiagonals)
        SpawnAtHero(kCrossShot, at);
    co_await WaitForSeconds{WaitBetweenAttacks + 4};
    Active = true;
}

// The heart appears after 18 s: 16 ring shots at 0.5 s each, then waits of 2, 2, 5 and 1 s. This
// is the one attack that leaves Active clear, so BossDamaged has to set it again.
engine::Seq Silvia::Attack6() {
    Active = false;
    SetAttack(5);
    for (int round = 0; round < 4; ++round)
        for (int k = 0; k < 4; ++k) {
            // True just before the third shot of the second and fourth rounds, which makes two
            // heals in the attack.
            if (k == 2 && round % 2 == 1) {
                // Offsets of -1 or 0 only: the heal lands on the hero or a step left or below.
                int i = Random::R(-1, 1);
                int j = Random::R(-1, 1);
                HealAt(HeroPos() + Vec2{static_cast<float>(i), static_cast<float>(j)});
            }
            SpawnAtHero(k, kRing[k]);
            co_await WaitForSeconds{0.5f};
        }
    co_await WaitForSeconds{2};
    SetAttack(5);
    for (Vec2 at : kCross)
        SpawnAtHero(kCrossShot, at);
    co_await WaitForSeconds{2};
    SetAttack(5);
    for (Vec2 at : kDiagonals)
        SpawnAtHero(kCrossShot, at);
    co_await WaitForSeconds{5};
    SetAttack(5);
    bosses::ShowPhrase(*this, kFinalLine);
    co_await WaitForSeconds{1};
    SpawnAtHero(kFinalShot, {0, 3});
    SetAttack(0);
    // The heart alone, no bar; Active stays clear until it is hit.
    SetHeart(true);
}

engine::Seq Silvia::BossDamaged() {
    MonsterLife->Damaged = false;
    // Set before the stagger, because the bar is hidden after it.
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    Animator->SetBool("Damaged", true);
    SetHeart(false);
    co_await WaitForSeconds{1.5f};
    Animator->SetBool("Damaged", false);
    Slider->Object().SetActive(false);
    SetHeart(false);
    Reaction r = ReactionFor(Lifes, BossModeFlag);
    if (r.phrase >= 0) {
        bosses::ShowPhrase(*this, r.phrase);
        if (r.hold > 0) co_await WaitForSeconds{r.hold};
    }
    Active = true;
}

engine::Seq Silvia::Spare() {
    return SpareWithLines(kEnding);
}

engine::Seq Silvia::BossDeath() {
    // The hero's position is read when the death starts, not after its lines.
    return DeathWithLines(kEnding, HeroPos());
}

engine::Seq Silvia::BossSpared() {
    return SparedWithLines(kEnding);
}

void Silvia::CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const {
    BaseBossClass::CheckLevelData(limits, out);
    const std::string who = CheckPrefix();
    // Bullets[5] is never used and may be empty.
    bosses::NeedItems(Bullets, {0, 1, 2, 3, 4, 6}, "Bullets", who, out);
    // Phrases 0 to 6 are the hit reactions, 7 to 10 the entries of Phrase.
    bosses::NeedItems(Phrases, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "Phrases", who, out);
    if (TileMapSolid.empty()) out.push_back(who + "TileMapSolid needs at least one wall");
}

// ---- SilviaBullet1 ----

void SilviaBullet1::Start() {
    Rigi = OwnBody(Object());
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Player = FindHero(GetWorld());
    StartCoroutine(Dashes());
}

engine::Seq SilviaBullet1::Dashes() {
    co_await WaitForSeconds{0.2f};
    for (int i = 0; i < 4; ++i) {
        Anim->SetBool("Rotate", true);
        Anim->SetSpeed(2);
        // Aimed anew for each dash, so a hero who moves is followed, but only between dashes.
        Vec = ToHero(Player, Object());
        Rigi->AddForce(Vec * ForceD);
        CanMove = true;
        co_await WaitForSeconds{1};
        // Without this stop the next push would add to the old speed and bend the dash off its
        // aim.
        Rigi->SetVelocity({0, 0});
        CanMove = false;
        Anim->SetSpeed(1);
        co_await WaitForSeconds{0.2f};
    }
    Anim->SetSpeed(2);
    Anim->SetBool("Rotate", false);
    Anim->SetBool("Disappear", true);
    co_await WaitForSeconds{1};
    GetWorld().Destroy(Object());
}

void SilviaBullet1::OnTriggerEnter(engine::Collider& other) {
    // A hit does not remove the shot; it flies on until Dashes ends.
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}

// ---- SilviaKnifeBullet ----

void SilviaKnifeBullet::Start() {
    Rigi = OwnBody(Object());
    Player = FindHero(GetWorld());
    StartCoroutine(WaitDelete());
    Vec = ToHero(Player, Object());
    Rigi->AddImpulse(Vec * ForceD);
    Vec2 to = Player.Valid() ? Player->Position().XY() - Object().Position().XY() : Vec2{};
    // A knife on the hero's spot keeps its rotation.
    if (float deg = Degree::GetDegree(to.x, to.y); !std::isnan(deg)) {
        Deg = deg;
        // The angle is turned back by a quarter: a Deg of 90 leaves the knife at rotation 0.
        Object().SetRotation(Deg - 90);
    }
}

engine::Seq SilviaKnifeBullet::WaitDelete() {
    co_await WaitForSeconds{kLifetime};
    GetWorld().Destroy(Object());
}

void SilviaKnifeBullet::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, kDamage, Object().Position().XY());
}

// ---- SilviaRoyale ----

void SilviaRoyale::Start() {
    Rigi = OwnBody(Object());
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Player = FindHero(GetWorld());
    // Read once, so the landing height does not follow the hero. With no hero the field keeps its
    // value, 25 by default.
    if (Player.Valid()) Y = Player->Position().y;
}

void SilviaRoyale::Update() {
    if (CanMove) return;
    // The force is added on every update above Y, which is why the fall speeds up. A projectile
    // already at or below Y lands at once.
    if (Object().Position().y > Y) {
        Rigi->AddForce({0, -ForceD});
        return;
    }
    Rigi->SetVelocity({0, 0});
    // Update keeps coming here after the landing; the flag lets only the first pass start the
    // removal.
    if (!removing_) {
        removing_ = true;
        StartCoroutine(WaitDelete());
    }
}

engine::Seq SilviaRoyale::WaitDelete() {
    co_await WaitForSeconds{1};
    Anim->SetBool("Disappear", true);
    co_await WaitForSeconds{3};
    GetWorld().Destroy(Object());
}

void SilviaRoyale::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}
