/*
 * Turns each BossAttack call into one of three things: the scripted opening, a rest with the heart
 * out, or a combo drawn from a pool that grows as lives fall. A combo clears Active when it starts
 * and sets it when it is done, which is what lets the next one begin; AttackCounter decides when a
 * rest is due. The combos are built from timed dashes and from templates in Bullets placed around
 * the hero or the boss. The gun prop and the sword wall run on their own once created, and the
 * types are registered by name at the end.
 */
#include "bosses/procurator.h"

#include "bosses/boss_checks.h"
#include "bosses/ring_spawn.h"
#include "hero/character1.h"
#include "platform/error.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "world/enemy_projectiles.h"

namespace {

using engine::Random;
using engine::Vec2;
using engine::WaitForSeconds;

// A dash makes the body light and free of drag; afterwards high drag and ten times the mass hold
// it in place.
constexpr float kRestDrag = 100;
constexpr float kDashDrag = 0;
constexpr float kDashMass = 1;
constexpr float kStillDrag = 100;
constexpr float kStillMass = 10;
constexpr float kHeartWindow = 5;
constexpr float kReactionHold = 3;
constexpr float kSpareHold = 3;
// The fight ends at 50 lives, not at 0, so the life bands below stop there.
constexpr int kEndLives = 50;
constexpr float kDash = 0.4f;
constexpr float kSettle = 0.8f;

// The combos by number with the count each pool gives them, and the four pools.
constexpr int kCount[10] = {0, 5, 5, 6, 2, 2, 5, 3, 3, 4};
// Each pool contains the one before: the second adds combos 1 and 7, the third adds 4 and the last
// adds 8. Combos are numbered from 1, so slot 0 of the counts is a filler.
const std::vector<int> kPools[4] = {
    {2, 3, 5, 6, 9},
    {1, 2, 3, 5, 6, 7, 9},
    {1, 2, 3, 4, 5, 6, 7, 9},
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
};

}  // namespace

// ---- the boss ----

Vec2 Procurator::Here() const {
    return Object().Position().XY();
}

Vec2 Procurator::Hero() const {
    return PlayerTransform->Position().XY();
}

void Procurator::Make(int index, Vec2 at) {
    // The index is checked before use, so a list that is too short is reported by name instead of
    // being read past its end.
    engine::GameObject& t =
        Bullets[engine::CheckIndex(index, Bullets.size(), "Procurator bullet")].Get();
    GetWorld().Instantiate(t, engine::Vec3{at.x, at.y, 0});
}

void Procurator::BossAttack() {
    SetHeart(false);
    if (IsAFirstAttack) {
        // In the story the event is marked and the game saved at the hero's position before the
        // opening starts; a rush saves nothing.
        if (!BossModeFlag) {
            EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(kEvent)] = true;
            const Vec2 hero = Hero();
            EventSavingSystem::SaveAll(hero.x, hero.y);
        }
        if (AttackCounter != 0) {
            // The re-entry after the opening: the next frame selects normally.
            IsAFirstAttack = false;
            return;
        }
        // Any non-zero value marks the opening as begun, so another entry while it runs cannot
        // start it a second time.
        AttackCounter = -10;
        StartCoroutine(FirstAttackCombo0());
        return;
    }
    // Four combos raise the counter from 0 to 4, and the fifth entry rests and starts again from
    // 0.
    if (AttackCounter > 3) {
        AttackCounter = 0;
        Rigibody->SetLinearDrag(kRestDrag);
        Comment();
        Active = false;
        Animator->SetInteger("Attack", 0);
        StartCoroutine(EnableHeart(kHeartWindow));
        return;
    }
    // Counted even when no combo follows: at 100 lives four entries pass without an attack, and
    // the next one brings out the heart.
    AttackCounter += 1;
    // At 100 or more, and below 50, nothing is started: Active stays set.
    int pool;
    // Fewer lives open a larger pool: 95 draws from five combos, 85 from seven, 65 from eight and
    // 55 from all nine.
    if (Lifes >= 100 || Lifes < kEndLives)
        return;
    else if (Lifes >= 90)
        pool = 0;
    else if (Lifes >= 80)
        pool = 1;
    else if (Lifes >= 60)
        pool = 2;
    else
        pool = 3;
    const auto& combos = kPools[pool];
    StartPick(pool, Random::R(0, static_cast<int>(combos.size())));
}

// Looks up the combo first and its count second: pool 1 with pick 5 gives combo 7, which runs 3
// rounds. The indices are not checked, so callers must keep pick below the size of the pool.
void Procurator::StartPick(int pool, int pick) {
    const int combo = kPools[pool][static_cast<std::size_t>(pick)];
    const int n = kCount[combo];
    switch (combo) {
        case 1:
            StartCoroutine(ShiftAttackCombo1(n));
            break;
        case 2:
            StartCoroutine(TornadoAttackCombo2(n));
            break;
        case 3:
            StartCoroutine(ClawsAttackCombo3(n));
            break;
        case 4:
            StartCoroutine(BigClawsAttackCombo4(n));
            break;
        case 5:
            StartCoroutine(WallCombo5(n));
            break;
        case 6:
            StartCoroutine(SwordCombo6(n));
            break;
        case 7:
            StartCoroutine(GunCombo7(n));
            break;
        case 8:
            StartCoroutine(RoyalCombo8(n));
            break;
        default:
            StartCoroutine(SwordsCombo9(n));
            break;
    }
}

void Procurator::Comment() {
    // 91-94 the first remark, 86-89 the second ... 51-54 the ninth; multiples of 5 and the
    // lives outside 51 to 94 have none.
    if (Lifes < 51 || Lifes > 94 || Lifes % 5 == 0) return;
    // Integer division groups the lives: 94 and 91 both give 1, 89 gives 2 and 51 gives 9. 90
    // would also give 1, which is why multiples of 5 are turned away above. Entry 0 is left for
    // the opening.
    const int index = (94 - Lifes) / 5 + 1;
    Phrases[engine::CheckIndex(index, Phrases.size(), "Procurator phrase")]->SetActive(true);
}

// The push is normalised, so a near and a far target get the same one. The dash ends after `time`,
// not on arrival, and may stop short of the target or run past it. Being a trigger meanwhile, the
// body is not held up by what it meets.
engine::Seq Procurator::Dash(Vec2 target, int attack, float force, float time) {
    transformPos = target;
    Animator->SetInteger("Attack", attack);
    Rigibody->AddForce((target - Here()).Normalized() * force);
    Collider->SetTrigger(true);
    Rigibody->SetLinearDrag(kDashDrag);
    Rigibody->SetMass(kDashMass);
    co_await WaitForSeconds{time};
    // Stopped outright first; the drag and mass set next then keep the body from being shoved away
    // while it stands.
    Rigibody->SetVelocity(Vec2{});
    Rigibody->SetLinearDrag(kStillDrag);
    Rigibody->SetMass(kStillMass);
    Collider->SetTrigger(false);
}

engine::Seq Procurator::DefaultShiftAttack(float time) {
    // A random offset of up to 1 per axis keeps repeated dashes from landing on the same spot; the
    // tornado version below spreads by up to 2.
    const float dx = Random::U(-1, 1), dy = Random::U(-1, 1);
    co_await StartCoroutine(Dash(Hero() + Vec2{dx, dy}, 1, 250, time));
}

engine::Seq Procurator::DefaultTornadoAttack(float time) {
    const float dx = Random::U(-2, 2), dy = Random::U(-2, 2);
    co_await StartCoroutine(Dash(Hero() + Vec2{dx, dy}, 2, 250, time));
}

engine::Seq Procurator::GunTornadoForCombo(float time, float value) {
    // `value` chooses the side: 2 aims to the right of the hero, -2 to the left.
    co_await StartCoroutine(Dash(Hero() + Vec2{value, 0}, 2, 300, time));
    // Chosen after the dash from where the boss really ended up: 5 when it stands to the right of
    // the hero, otherwise 6.
    Animator->SetInteger("Attack", Here().x > Hero().x ? 5 : 6);
}

engine::Seq Procurator::ShiftAttackCombo1(int count) {
    Active = false;
    // The dashes are awaited and run back to back: 5 of 0.4 s take about 2 s.
    for (int i = 0; i < count; ++i)
        co_await StartCoroutine(DefaultShiftAttack(kDash));
    Active = true;
}

engine::Seq Procurator::TornadoAttackCombo2(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        co_await StartCoroutine(DefaultTornadoAttack(kDash));
        // Not awaited, so the next dash starts without waiting for it.
        StartCoroutine(ShurikenForTornado());
    }
    Animator->SetInteger("Attack", 3);
    co_await WaitForSeconds{kSettle};
    Active = true;
}

engine::Seq Procurator::ClawsAttackCombo3(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        co_await StartCoroutine(DefaultTornadoAttack(kDash));
        // Claws follow every second dash, beginning with the first: a count of 6 gives three sets,
        // and the opening's count of 3 gives two.
        if (i % 2 == 0) Claws(Here());
    }
    co_await WaitForSeconds{kSettle};
    Active = true;
}

engine::Seq Procurator::BigClawsAttackCombo4(int count) {
    Active = false;
    // Made once, where the boss stands before the first dash; the dashes then carry it away from
    // there.
    BigClaws(Here());
    for (int i = 0; i < count; ++i) {
        co_await StartCoroutine(DefaultTornadoAttack(kDash));
        co_await WaitForSeconds{0.3f};
    }
    co_await WaitForSeconds{kSettle};
    Active = true;
}

engine::Seq Procurator::WallCombo5(int count) {
    Active = false;
    Rigibody->SetLinearDrag(kStillDrag);
    Rigibody->SetMass(kStillMass);
    Animator->SetInteger("Attack", 4);
    // The boss stands still for the whole combo but lets bodies through, so this has to be undone
    // before Active is set.
    Collider->SetTrigger(true);
    for (int i = 0; i < count; ++i) {
        // Left, above, right, below the hero.
        const Vec2 offsets[] = {{-4, 0}, {-0.8f, 4}, {4, 0}, {-0.8f, -4}};
        // Template indices, matched by position with the offsets above; the two lists must be
        // reordered together.
        const int walls[] = {9, 11, 10, 8};
        for (int k = 0; k < 4; ++k) {
            // The hero's position is read for each wall, so the ring follows him. With a count of
            // 2 this makes 8 walls in 4 s.
            Make(walls[k], Hero() + offsets[k]);
            co_await WaitForSeconds{0.5f};
        }
    }
    co_await WaitForSeconds{kSettle};
    Collider->SetTrigger(false);
    Active = true;
}

engine::Seq Procurator::SwordCombo6(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        co_await StartCoroutine(DefaultTornadoAttack(kDash));
        // Left out when the hero is within 1 unit of the boss after the dash.
        if (HeroDistance() > 1) Swords(Here());
    }
    co_await WaitForSeconds{kSettle};
    Active = true;
}

engine::Seq Procurator::GunCombo7(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        const bool even = i % 2 == 0;
        // The sign and the choice of gun go together: on even rounds the boss dashes to the right
        // of the hero and guns appear about 3 units to his right, on odd rounds both happen on the
        // left.
        const float v = even ? 2.f : -2.f;
        co_await StartCoroutine(GunTornadoForCombo(0.6f, v));
        // One more dash if the hero is still closer than 1 unit. It is not a loop, so a hero who
        // keeps up cannot hold the combo here.
        if (HeroDistance() < 1) co_await StartCoroutine(GunTornadoForCombo(0.5f, v));
        for (int g = 0; g < 3; ++g) {
            const Vec2 hero = Hero();
            const float dx = Random::U(-1, 1), dy = Random::U(-0.5f, 0.5f);
            if (even)
                GunRight(Vec2{hero.x + 3 + dx, hero.y + dy});
            else
                GunLeft(Vec2{hero.x - 3 + dx, hero.y + dy});
            co_await WaitForSeconds{0.2f};
        }
        co_await WaitForSeconds{1};
    }
    co_await WaitForSeconds{kSettle};
    Active = true;
}

engine::Seq Procurator::RoyalCombo8(int count) {
    Active = false;
    Animator->SetInteger("Attack", 3);
    for (int i = 0; i < count; ++i) {
        // Aimed 4 units above where the hero is at that moment, so the three drops follow his
        // movement.
        Make(6, Hero() + Vec2{0, 4});
        co_await WaitForSeconds{0.3f};
    }
    co_await WaitForSeconds{1};
    Active = true;
}

engine::Seq Procurator::SwordsCombo9(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        const float dx = Random::U(-1, 1), dy = Random::U(-1, 1);
        // Placed around the boss and not the hero, within 1 unit on each axis.
        Make(0, Here() + Vec2{dx, dy});
        co_await WaitForSeconds{0.4f};
    }
    Active = true;
}

engine::Seq Procurator::ShurikenForTornado() {
    Make(3, RingSpawn(Hero(), 1.0f));
    // The wait holds nobody up, as the caller does not await this sequence; it also makes the
    // function a coroutine, which a plain body would not be.
    co_await WaitForSeconds{0.1f};
}

engine::Seq Procurator::FirstAttackCombo0() {
    Active = false;
    co_await WaitForSeconds{2};
    // Each nested combo sets Active at its end; this resumes in that frame and the next one
    // clears it inside its start, so the driver never sees it set in between.
    co_await StartCoroutine(SwordCombo6(7));
    co_await StartCoroutine(ClawsAttackCombo3(3));
    co_await StartCoroutine(SwordCombo6(6));
    co_await StartCoroutine(GunCombo7(4));
    // Set before the last combo makes the boss ready. The entry that follows then sees a non-zero
    // counter and leaves the first-attack mode, and the one after it finds 4, more than 3, and
    // rests.
    AttackCounter = 4;
    co_await StartCoroutine(TornadoAttackCombo2(5));
    Phrases[engine::CheckIndex(0, Phrases.size(), "Procurator phrase")]->SetActive(true);
    co_await WaitForSeconds{3};
    IsAFirstAttack = false;
    Active = true;
}

engine::Seq Procurator::BossDamaged() {
    Rigibody->SetLinearDrag(kRestDrag);
    // Cleared first, so the same hit does not start the reaction again. Lifes is not reduced here;
    // the slider just shows its present value.
    MonsterLife->Damaged = false;
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    Animator->SetBool("Damaged", true);
    // The heart stays shown: a further hit restarts this reaction.
    co_await WaitForSeconds{kReactionHold};
    // 51 lives go on with the fight, 50 end it. The end returns without setting Active, so no
    // further attack is started from here.
    if (Lifes <= kEndLives) {
        Slider->Object().SetActive(false);
        if (BossModeFlag) {
            Active = false;
            BossModeEnd();
        } else {
            SceneIfTrue->SetActive(true);
        }
        co_return;
    }
    Animator->SetBool("Damaged", false);
    Slider->Object().SetActive(false);
    Active = true;
    // Reached only by hits that do not end the fight, so each of those leaves a HealHeart where
    // the boss stands.
    GetWorld().Instantiate(HealHeart.Get(), engine::Vec3{Here().x, Here().y, 0});
}

void Procurator::Spare() {
    Active = false;
    if (BossModeFlag) {
        BossModeEnd();
        return;
    }
    // Opens the first wall of the list at once, while the scene waits for the hold in BossSpared.
    TileMapSolid[engine::CheckIndex(0, TileMapSolid.size(), "Procurator wall")]->Object().SetActive(
        false);
    StartCoroutine(BossSpared());
}

engine::Seq Procurator::BossSpared() {
    Active = false;
    if (BossModeFlag) {
        BossModeEnd();
        co_return;
    }
    Defeated = true;
    SetHeart(false);
    co_await WaitForSeconds{kSpareHold};
    SceneIfTrue->SetActive(true);
    // Hiding the boss ends this sequence (and any other run of it) after this step.
    Object().SetActive(false);
}

// In no pool: StartPick does not reach this attack or the two after it. They are registered by
// name at the end of the file and hold the boss for 6 s.
engine::Seq Procurator::Attack4v() {
    Active = false;
    Make(2, RingSpawn(Hero(), 1.2f));
    co_await WaitForSeconds{6};
    Active = true;
}

engine::Seq Procurator::Attack5f() {
    Active = false;
    Make(2, Here() + Vec2{1.5f, 0});
    Make(2, Here() - Vec2{1.5f, 0});
    co_await WaitForSeconds{6};
    Active = true;
}

engine::Seq Procurator::Attack6w() {
    Active = false;
    Make(4, RingSpawn(Hero(), 1.2f));
    co_await WaitForSeconds{6};
    Active = true;
}

void Procurator::CheckLevelData(const BossDataLimits&, std::vector<std::string>& out) const {
    const std::string who = CheckPrefix();
    // Looks at the first n entries alone, so a longer list passes even if its extra entries are
    // empty. Problems are collected in `out` and do not stop the check, so one run reports them
    // all.
    auto complete = [](const std::vector<engine::ObjectHandle>& list, std::size_t n) {
        if (list.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!list[i].Valid()) return false;
        return true;
    };
    if (!complete(Bullets, kBullets))
        out.push_back(who + "Bullets needs its " + std::to_string(kBullets) + " templates");
    if (!complete(Phrases, kPhrases))
        out.push_back(who + "Phrases needs its " + std::to_string(kPhrases) + " speech objects");
    if (TileMapSolid.empty()) out.push_back(who + "TileMapSolid needs the wall that Spare opens");
    if (!Collider.Valid()) out.push_back(who + "Collider (switched for the dashes) is required");
    if (!HealHeart.Valid()) out.push_back(who + "HealHeart is required");
    // A rush ends through BossModeEnd and does not use this scene, so it may be left out there.
    if (!BossModeFlag && !SceneIfTrue.Valid())
        out.push_back(who + "SceneIfTrue is required for the story end");
}

// ---- the gun prop ----

void Tommygun::Awake() {
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
}

void Tommygun::Start() {
    StartCoroutine(TimerShoot(TimeShooting));
    // Mirrors the prop vertically; BulletShoot reads the same flag to put the bullet on the left
    // side.
    if (Inverse) Object().SetLocalScale(engine::Vec2{1, -1});
}

engine::Seq Tommygun::TimerShoot(float time) {
    co_await WaitForSeconds{time};
    Anim->SetBool("Stop", true);
}

void Tommygun::Update() {
    // Shoot is the latch between bullets: set here and cleared 0.15 s later by BulletShoot. While
    // CanShoot stays set this gives roughly six bullets a second, and without it one would be made
    // in each frame.
    if (CanShoot && !Shoot) {
        Shoot = true;
        StartCoroutine(BulletShoot());
    }
    if (DestroyIt) {
        // The whole prop hangs under a parent, so that is what has to go; destroying this object
        // alone would leave the parent behind.
        engine::GameObject* parent = Object().Parent();
        if (!parent) throw engine::Error("Tommygun on '" + Object().Name() + "' has no parent");
        GetWorld().Destroy(*parent);
    }
}

engine::Seq Tommygun::BulletShoot() {
    const engine::Vec3 at = Object().Position();
    GetWorld().Instantiate(Bullets.Get(), engine::Vec3{at.x + (Inverse ? -0.8f : 0.8f), at.y, 0});
    co_await WaitForSeconds{0.15f};
    Shoot = false;
}

// ---- the wall of swords ----

void WallOfSwords::Start() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    // Normalised so that ForceD alone is the speed: x 3 and y 4 give (0.6, 0.8), and a ForceD of 2
    // then moves it by (1.2, 1.6) a second. Worked out once, so later changes to x or y have no
    // effect.
    Vec = Vec2{x, y}.Normalized();
    StartCoroutine(WaitDelete());
}

engine::Seq WallOfSwords::WaitDelete() {
    co_await WaitForSeconds{15};
    GetWorld().Destroy(Object());
}

void WallOfSwords::Update() {
    // Set anew in each frame, so outside pushes do not build up and clearing CanMove halts the
    // wall at the next update.
    Rigi->SetVelocity(CanMove ? Vec * ForceD : Vec2{});
}

void WallOfSwords::OnTriggerEnter(engine::Collider& other) {
    // The wall is not used up by a hit: it flies on until its 15 s are over and hurts again if the
    // hero leaves it and re-enters.
    if (!world::IsHeroHitBox(other)) return;
    world::HurtHero(Player, Dmg, Object().Position().XY());
}

void RegisterProcurator(engine::ComponentRegistry& reg) {
    AddBossType<Procurator>(reg)
        .Field("TargetEvents", &Procurator::TargetEvents)
        .Field("CommentCount", &Procurator::CommentCount)
        .Field("IsAFirstAttack", &Procurator::IsAFirstAttack)
        .Field("SceneIfTrue", &Procurator::SceneIfTrue)
        .Field("SceneIfFalse", &Procurator::SceneIfFalse)
        .Field("BossObject", &Procurator::BossObject)
        .Op("Spare", &Procurator::Spare)
        .Op("Attack4v", &Procurator::Attack4v)
        .Op("Attack5f", &Procurator::Attack5f)
        .Op("Attack6w", &Procurator::Attack6w)
        .Op("ShurikenForTornado", &Procurator::ShurikenForTornado);
    reg.Add<Tommygun>()
        .Field("Bullets", &Tommygun::Bullets)
        .Field("TimeShooting", &Tommygun::TimeShooting)
        .Field("Inverse", &Tommygun::Inverse)
        .Field("CanShoot", &Tommygun::CanShoot)
        .Field("Shoot", &Tommygun::Shoot)
        .Field("DestroyIt", &Tommygun::DestroyIt);
    reg.Add<WallOfSwords>()
        .Field("x", &WallOfSwords::x)
        .Field("y", &WallOfSwords::y)
        .Field("CanMove", &WallOfSwords::CanMove)
        .Field("multiplier", &WallOfSwords::multiplier)
        .Field("ForceD", &WallOfSwords::ForceD)
        .Field("Dmg", &WallOfSwords::Dmg);
}
