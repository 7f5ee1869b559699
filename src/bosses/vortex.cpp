/*
 * Runs a boss fight as coroutines that take turns through the shared flag Active. BossAttack picks
 * an attack by the lives left or opens a heart window; an attack clears Active when it starts and
 * sets it again when it ends, except for the long final one, which shows the heart and leaves the
 * flag to BossDamaged. Dashes switch the body between a light, undamped state and a heavy, damped
 * one. Star bullets are spawned at the boss and must then be given an Init call, which launches
 * them and starts their lifetime.
 */
#include "bosses/vortex.h"

#include <cmath>

#include "bosses/boss_checks.h"
#include "bosses/boss_level_data.h"
#include "hero/character1.h"
#include "hero/facing.h"
#include "menus/service_stubs.h"
#include "platform/log.h"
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
constexpr float kAttacksPerWindow = 7;
constexpr float kHeartTime = 4;
constexpr int kDashSound = 5;
constexpr int kSpareMusic = 9;
constexpr int kEndMusic = 19;
constexpr float kEndVolume = 0.5f;
// The two body states: without drag a single push carries the boss on until something stops it,
// while the heavy pair holds it in place.
constexpr float kFreeDrag = 0, kFreeMass = 1;
constexpr float kHeavyDrag = 100, kHeavyMass = 10;
constexpr int kPoses = 6;  // "Pose" 0 to 5

enum Bullet { kStarA = 0, kStarB = 1, kSprayA = 2, kSprayB = 3, kRandomStar = 4 };
enum Phrase {
    kFinalOpen = 8,
    kFinalTurn = 9,
    kOffer = 10,
    kSpared = 11,
    kKilled = 13,
    kRushEnd = 14
};

// The hit reaction's phrase by the lives left (-1: none).
int ReactionPhrase(int lifes) {
    // Lives 9, 2 and 1 fall to the default and have no phrase, so the boss is ready again without
    // the pause for speech. Lives 4 and 3 share phrase 6.
    switch (lifes) {
        case 11:
            return 0;
        case 10:
            return 1;
        case 8:
            return 2;
        case 7:
            return 3;
        case 6:
            return 4;
        case 5:
            return 5;
        case 4:
        case 3:
            return 6;
        default:
            return -1;
    }
}

// Music, the wall the offer opens and the lines of the ending.
const BaseBossClass::LineEnding kEnding = {kSpareMusic, kEndMusic, kEndVolume, 1,         kOffer,
                                           kRushEnd,    kKilled,   kSpared,    kHeavyDrag};

}  // namespace

Vec2 Vortex::HeroPos() const {
    return PlayerTransform->Position().XY();
}

Vec2 Vortex::BossPos() const {
    return Object().Position().XY();
}

void Vortex::SetPose(int pose) {
    Animator->SetInteger("Pose", pose);
}

void Vortex::Whirl(bool on) {
    Animator->SetBool("Tornado", on);
}

// The trigger collider lets the body pass through solids during the dash. Nothing here ends the
// dash: the caller has to wait, stop the body and make the collider solid again.
void Vortex::DashAlong(Vec2 dir, float force) {
    Whirl(true);
    Rigibody->AddForce(dir * force);
    Collider->SetTrigger(true);
    Rigibody->SetLinearDrag(kFreeDrag);
    Rigibody->SetMass(kFreeMass);
}

// Only the direction comes from the point. The force is the same at any distance, and with no drag
// the boss flies past the point unless it is stopped in time.
void Vortex::DashTo(Vec2 point, float force) {
    DashAlong((point - BossPos()).Normalized(), force);
}

// The collider is left as it is, so after a dash the boss stays a trigger until the caller clears
// that.
void Vortex::Stop() {
    Whirl(false);
    Rigibody->SetVelocity({0, 0});
    Rigibody->SetLinearDrag(kHeavyDrag);
    Rigibody->SetMass(kHeavyMass);
}

void Vortex::SprayShot() {
    // The upper bound of R is exclusive, so this draws 0 or 1. The template needs no VortexBullet,
    // because no Init is called on it.
    int k = Random::R(0, 2) == 1 ? kSprayA : kSprayB;
    float dx = Random::U(0, 0.5f);
    float dy = Random::U(0, 0.5f);
    bosses::SpawnBullet(*this, k, BossPos() + Vec2{dx, dy});
}

// The five copies start at the same spot, and k gives each its own point of the star. They must
// share one pattern, or the points would not form a regular star.
void Vortex::StarBurst(int pattern, int bullet) {
    for (int k = 0; k < 5; ++k)
        bosses::SpawnBullet(*this, bullet, BossPos())
            .RequireComponent<VortexBullet>()
            .Init(k, pattern);
}

void Vortex::RandomBurst(int bullet, int count) {
    for (int i = 0; i < count; ++i)
        bosses::SpawnBullet(*this, bullet, BossPos()).RequireComponent<VortexBullet>().Init();
}

void Vortex::BossAttack() {
    // After a reset to 0, eight attacks run with the counter at 0 to 7, and the ninth call finds 8
    // and opens the heart instead. This test comes before the lives are looked at, so a due window
    // also goes ahead of Attack5 and Spare.
    if (AttackCounter > kAttacksPerWindow) {
        AttackCounter = 0;
        Active = false;
        SetPose(0);
        StartCoroutine(EnableHeart(kHeartTime));
        return;
    }
    AttackCounter += 1;
    // The pause WaitBetweenAttacks is set only in the middle bands: 0.5 at 8 or 9 lives and 0 from
    // 3 to 7. At 10 or more it keeps the value it had, and at 0 or fewer nothing is started.
    if (Lifes >= 10) {
        StartCoroutine(Random::R(1, 3) == 1 ? Attack1() : Attack2());
    } else if (Lifes >= 8) {
        WaitBetweenAttacks = 0.5f;
        switch (Random::R(1, 4)) {
            case 1:
                StartCoroutine(Attack1());
                break;
            case 2:
                StartCoroutine(Attack2());
                break;
            default:
                StartCoroutine(Attack3());
                break;
        }
    } else if (Lifes >= 3) {
        WaitBetweenAttacks = 0;
        switch (Random::R(2, 5)) {
            case 2:
                StartCoroutine(Attack2());
                break;
            case 3:
                StartCoroutine(Attack3());
                break;
            default:
                StartCoroutine(Attack4());
                break;
        }
    } else if (Lifes == 2) {
        StartCoroutine(Attack5());
    } else if (Lifes == 1) {
        StartCoroutine(Spare());
    }
}

engine::Seq Vortex::Attack1() {
    Active = false;
    // The hero's position is read once, so the dash does not follow a hero who moves away.
    DashTo(HeroPos(), 150);
    co_await WaitForSeconds{1};
    Stop();
    SetPose(Random::R(0, kPoses));
    AudioSystem::_CallSound(kDashSound, 1);
    // The boss stands still for a second before it turns solid, so the collider is a trigger for
    // two seconds in all. At 8 lives the whole attack takes 1 + 1 + 0.5 = 2.5 seconds.
    co_await WaitForSeconds{1};
    Collider->SetTrigger(false);
    co_await WaitForSeconds{WaitBetweenAttacks};
    Active = true;
}

engine::Seq Vortex::Attack2() {
    Active = false;
    // Five bursts of 0.2 + 0.4 seconds each, three seconds in all. Even rounds throw the first
    // star template and odd rounds the second, while the pattern is drawn anew for each burst.
    for (int j = 0; j < 5; ++j) {
        Whirl(true);
        co_await WaitForSeconds{0.2f};
        AudioSystem::_CallSound(kDashSound, 1);
        int pattern = Random::R(0, 2);
        StarBurst(pattern, j % 2 == 0 ? kStarA : kStarB);
        Whirl(false);
        // Drawn again until it differs from the present pose, so the change can be seen. The draw
        // covers 1 to 5, which leaves at least four other values, so the loop can end.
        int before = Animator->GetInteger("Pose");
        int pose = Random::R(1, kPoses);
        while (pose == before)
            pose = Random::R(1, kPoses);
        SetPose(pose);
        co_await WaitForSeconds{0.4f};
    }
    co_await WaitForSeconds{WaitBetweenAttacks};
    Active = true;
}

engine::Seq Vortex::Attack3() {
    Active = false;
    DashTo(HeroPos(), 150);
    co_await WaitForSeconds{1};
    Stop();
    SetPose(Random::R(0, kPoses));
    AudioSystem::_CallSound(kDashSound, 1);
    // The burst leaves from where the dash ended, with a fixed pattern, unlike the random ones of
    // Attack2.
    StarBurst(1, kStarA);
    co_await WaitForSeconds{1};
    Collider->SetTrigger(false);
    co_await WaitForSeconds{WaitBetweenAttacks};
    Active = true;
}

engine::Seq Vortex::Attack4() {
    Active = false;
    // A push only: drag, mass and collider stay as they are.
    Whirl(true);
    Rigibody->AddForce((HeroPos() - BossPos()).Normalized() * 150.f);
    for (int i = 0; i < 10; ++i) {
        SprayShot();
        co_await WaitForSeconds{0.1f};
    }
    Whirl(false);
    SetPose(Random::R(0, kPoses));
    co_await WaitForSeconds{1};
    co_await WaitForSeconds{WaitBetweenAttacks};
    Active = true;
}

engine::Seq Vortex::Attack5() {
    Active = false;
    bosses::ShowPhrase(*this, kFinalOpen);
    co_await WaitForSeconds{4};
    // Three legs of one second each (5 shots, 0.2 seconds apart) in random directions. The weak
    // force of 20 makes them drift rather than charge.
    for (int w = 0; w < 3; ++w) {
        float x = Random::U(-1, 1);
        float y = Random::U(-1, 1);
        DashAlong(Vec2{x, y}.Normalized(), 20);
        for (int i = 0; i < 5; ++i) {
            SprayShot();
            co_await WaitForSeconds{0.2f};
        }
        // Stop is not used here because it would also end the whirl, which has to last through all
        // three legs.
        Rigibody->SetVelocity({0, 0});
        Rigibody->SetLinearDrag(kHeavyDrag);
        Rigibody->SetMass(kHeavyMass);
        Collider->SetTrigger(false);
    }
    SetPose(Random::R(0, kPoses));
    Whirl(false);
    co_await WaitForSeconds{0.2f};
    DashTo({endX, endY}, 100);
    co_await WaitForSeconds{1};
    Whirl(false);
    Rigibody->SetVelocity({0, 0});
    bosses::ShowPhrase(*this, kFinalTurn);
    co_await WaitForSeconds{4};
    Whirl(true);
    // Twenty bursts of six bullets over 8 seconds. A bullet lives 6 seconds and a burst comes
    // every 0.4, so about 90 can be in flight together.
    for (int i = 0; i < 20; ++i) {
        Whirl(false);
        SetPose(Random::R(0, kPoses));
        AudioSystem::_CallSound(kDashSound, 1);
        RandomBurst(kRandomStar, 6);
        co_await WaitForSeconds{0.2f};
        Whirl(true);
        co_await WaitForSeconds{0.2f};
    }
    co_await WaitForSeconds{1};
    // Each dash aims at the hero afresh. The velocity has to be cleared in between, because the
    // body has no drag here and the old motion would add to the next push.
    for (int i = 0; i < 3; ++i) {
        DashTo(HeroPos(), 160);
        co_await WaitForSeconds{1};
        Whirl(false);
        SetPose(Random::R(0, kPoses));
        Rigibody->SetVelocity({0, 0});
        co_await WaitForSeconds{0.3f};
    }
    co_await WaitForSeconds{1};
    DashTo({endX, endY}, 130);
    SetPose(0);
    co_await WaitForSeconds{1};
    Whirl(false);
    Rigibody->SetVelocity({0, 0});
    AudioSystem::_CallSound(kDashSound, 1);
    // This is a star template, but it goes through the random launch, so the ten bullets form no
    // star.
    RandomBurst(kStarA, 10);
    // The heart alone, no bar; Active stays clear until it is hit.
    SetHeart(true);
}

engine::Seq Vortex::BossDamaged() {
    MonsterLife->Damaged = false;
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    Animator->SetBool("Damaged", true);
    SetHeart(false);
    // The body is made light so that the push below carries it. Half a second later the heavy
    // values brake it again.
    Rigibody->SetLinearDrag(kFreeDrag);
    Rigibody->SetMass(kFreeMass);
    // The drop is optional: with no HealHeart set, the reaction goes on without one.
    if (const engine::GameObject* heal = HealHeart.TryGet()) {
        float dx = Random::U(-1, 1);
        float dy = Random::U(-1, 1);
        Vec2 at = BossPos() + Vec2{dx, dy};
        GetWorld().Instantiate(*heal, engine::Vec3{at.x, at.y, 0}, 0);
    }
    // The minus sign turns the direction round: with the hero straight to the right the unit
    // vector is (1, 0) and the force (-60, 0), away from the hero.
    Rigibody->AddForce((HeroPos() - BossPos()).Normalized() * -60.f);
    co_await WaitForSeconds{0.5f};
    Rigibody->SetLinearDrag(kHeavyDrag);
    Rigibody->SetMass(kHeavyMass);
    co_await WaitForSeconds{1.5f};
    Animator->SetBool("Damaged", false);
    Slider->Object().SetActive(false);
    SetHeart(false);
    if (int phrase = ReactionPhrase(Lifes); phrase >= 0) {
        bosses::ShowPhrase(*this, phrase);
        co_await WaitForSeconds{3};
    }
    // This also releases the boss after Attack5, which ends with Active clear. If that hit leaves
    // one life, a later BossAttack starts Spare, after a heart window if one is due.
    Active = true;
}

// Not a coroutine itself: it hands back the base class's sequence. kEnding is static, so it
// outlasts any sequence that refers to it.
engine::Seq Vortex::Spare() {
    return SpareWithLines(kEnding);
}

// The hero's position is taken at the moment of this call, not later when the sequence runs.
engine::Seq Vortex::BossDeath() {
    return DeathWithLines(kEnding, HeroPos());
}

engine::Seq Vortex::BossSpared() {
    return SparedWithLines(kEnding);
}

void Vortex::CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const {
    BaseBossClass::CheckLevelData(limits, out);
    const std::string who = CheckPrefix();
    bosses::NeedItems(Bullets, {0, 1, 2, 3, 4}, "Bullets", who, out);
    bosses::NeedItems(Phrases, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14}, "Phrases", who, out);
    // Templates 0, 1 and 4 go through the bursts, which require the component; the two spray
    // templates do not. The size and validity tests are needed because NeedItems only reports a
    // gap and does not stop this check.
    for (int k : {0, 1, 4})
        if (k < static_cast<int>(Bullets.size()) && Bullets[k].Valid() &&
            !Bullets[k]->GetComponent<VortexBullet>())
            out.push_back(who + "Bullets[" + std::to_string(k) + "] needs a VortexBullet");
    // The ending uses wall index 1, so a single wall is not enough.
    if (TileMapSolid.size() < 2) out.push_back(who + "TileMapSolid needs at least two walls");
    if (!Collider.Valid()) out.push_back(who + "Collider (the body for the dashes) is required");
}

// ---- VortexBullet ----

void VortexBullet::Fetch() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
}

void VortexBullet::Awake() {
    Fetch();
}

void VortexBullet::Init() {
    Fetch();
    StartCoroutine(WaitDelete());
    // A random point of a square is scaled to length 1, so every bullet gets the same impulse
    // whatever was drawn.
    float x = Random::U(-1, 1);
    float y = Random::U(-1, 1);
    Vec = Vec2{x, y}.Normalized();
    // A zero heading keeps the last rotation.
    if (float deg = Degree::GetDegree(Vec.x, Vec.y); !std::isnan(deg))
        Object().SetRotation(deg + 90);
    Rigi->AddImpulse(Vec * ForceD);
}

void VortexBullet::Init(int pos, int pattern) {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    // Both indexes are checked before the table is read. Pattern 0, point 1 with a ForceD of 5000
    // gives an impulse of about (4755, 1545). Vec is not set on this path, so Heading does not
    // tell the direction of a star launch.
    Vec2 point = kPatterns[engine::CheckIndex(pattern, kPatterns.size(), "star patterns")]
                          [engine::CheckIndex(pos, 5, "star points")];
    StartCoroutine(WaitDelete());
    engine::Log::Line(pos);
    Rigi->AddImpulse(Vec2{point.x * ForceD, point.y * ForceD});
}

engine::Seq VortexBullet::WaitDelete() {
    co_await WaitForSeconds{kLifetime};
    GetWorld().Destroy(Object());
}

// The bullet is not destroyed by a hit, so it can hurt again if it leaves the hit-box and enters
// it once more.
void VortexBullet::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}
