/*
 * Runs a boss who fights through her pillars, chains and slimes. BossAttack picks one sequence at
 * a time; that sequence clears Active, moves the pillars or spawns bullets, and sets Active again
 * when the next choice may come. Pillars carry their own state: Rotate for the orbit, GoToBoss for
 * a recalled pillar and Danger for whether a touch hurts. A rest or a hit raises ReadyToTalk,
 * which can turn the next choice into a spoken line followed by slimes.
 */
#include "bosses/nokturne.h"

#include <cmath>
#include <exception>

#include "bosses/boss_checks.h"
#include "bosses/boss_level_data.h"
#include "hero/character1.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "world/enemy_projectiles.h"

using engine::Random;
using engine::Vec2;
using engine::WaitForSeconds;

namespace {

// From a counter of 0, five choices are attacks and the sixth is the rest. A spoken line with its
// slimes counts as one of the five.
constexpr int kAttacksPerRest = 5;
constexpr float kCallBackGap = 0.2f;
constexpr float kHeroPunchGap = 0.6f;
constexpr float kChainGap = 1.2f;
constexpr float kChainHeight = 5;

// Indexes into Bullets; CheckLevelData asks for the same three.
enum Bullet { kFallingChain = 0, kSlime = 1, kRisingChain = 2 };

struct Talk {
    int phrase;
    float wait;  // before the slime call
};

// The lines by the lives left; -1 where she says nothing.
Talk TalkFor(int lifes) {
    switch (lifes) {
        case 9:
            return {0, 4};
        case 7:
            return {1, 7};
        case 5:
            return {2, 6};
        case 3:
            return {3, 5};
        case 1:
            return {4, 5};
        // Other counts pass in silence: with 8 lives the flag is used up and the same choice goes
        // on to an ordinary attack.
        default:
            return {-1, 0};
    }
}

}  // namespace

Vec2 Nokturne::HeroPos() const {
    return PlayerTransform->Position().XY();
}

void Nokturne::SetAllRotate(bool on) {
    for (auto& p : Pillars)
        p->Rotate = on;
}

void Nokturne::BossAttack() {
    if (AttackCounter >= kAttacksPerRest) {
        AttackCounter = 0;
        Active = false;
        Animator->SetInteger("Attack", 0);
        ReadyToTalk = true;
        // The pillars must neither orbit nor hurt while the heart is open, or the hero could not
        // come near.
        for (auto& p : Pillars) {
            p->Rotate = false;
            p->Danger = false;
        }
        StartCoroutine(EnableHeart(kHeartTime));
        return;
    }
    AttackCounter += 1;
    // Raised with every choice and never lowered here.
    Character1::Alert();
    if (ReadyToTalk) {
        // Lowered before the lookup, so a line is tried once per rest or hit and not at every
        // choice.
        ReadyToTalk = false;
        if (Talk t = TalkFor(Lifes); t.phrase >= 0) {
            StartCoroutine(Phrase(t.phrase, t.wait, SpawnSlime()));
            return;
        }
    }
    // Tested after the increment: a counter of -2 becomes -1 and gives the opening attack, while
    // -1 becomes 0 and gives a random one.
    if (AttackCounter < 0) {
        StartCoroutine(FirstAttack());
        return;
    }
    // The upper bound is not drawn, so the result is 0 to 4 and default stands for 4.
    switch (Random::R(0, 5)) {
        case 0:
            StartCoroutine(PillarPunchOrMagnet());
            break;
        case 1:
            StartCoroutine(PillarRotate(true));
            break;
        case 2:
            StartCoroutine(PillarHeroPunch());
            break;
        case 3:
            StartCoroutine(ChainAttack());
            break;
        default:
            StartCoroutine(ChainAttackReverse());
            break;
    }
}

engine::Seq Nokturne::CallBack(bool stopOrbit) {
    for (auto& p : Pillars) {
        if (!p->GoToBoss) {
            // With stopOrbit false an orbiting pillar keeps circling while it is recalled.
            if (stopOrbit) p->Rotate = false;
            p->GoToMaster(1);
        }
        // Waited for skipped pillars too, so the call takes 0.2 s per pillar whatever their state:
        // 0.8 s for four.
        co_await WaitForSeconds{kCallBackGap};
    }
}

engine::Seq Nokturne::FirstAttack() {
    Active = false;
    co_await StartCoroutine(CallBack(false));
    SetAllRotate(true);
    co_await WaitForSeconds{3};
    for (auto& p : Pillars) {
        p->GoToHero();
        p->Rotate = false;
        co_await WaitForSeconds{kHeroPunchGap};
    }
    SetAllRotate(true);
    co_await WaitForSeconds{3};
    Active = true;
}

engine::Seq Nokturne::PillarPunchOrMagnet() {
    Active = false;
    co_await StartCoroutine(CallBack(false));
    co_await WaitForSeconds{1};
    Active = true;
}

// The orbit outlasts this sequence: Rotate stays on through later attacks until a rest, a flight
// at the hero or a recall with stopOrbit ends it.
engine::Seq Nokturne::PillarRotate(bool enable) {
    Active = false;
    SetAllRotate(enable);
    co_await WaitForSeconds{1};
    Active = true;
}

engine::Seq Nokturne::PillarHeroPunch() {
    Active = false;
    for (auto& p : Pillars) {
        p->GoToHero();
        co_await WaitForSeconds{kHeroPunchGap};
    }
    co_await WaitForSeconds{1};
    Active = true;
}

// The draw is 6, 7 or 8, so six chains are certain. A seventh follows in 2 of 3 cases and an
// eighth in 1 of 3 of those, which makes 6, 7 or 8 chains come up with chances 3/9, 4/9 and 2/9.
engine::Seq Nokturne::Chains(int bullet, float dy) {
    // The limit is drawn anew before every chain, the failing test included.
    for (int i = 0; i < Random::R(6, 9); ++i) {
        float u = Random::U(-2, 2);
        // Across, the chain follows the hero to within 2 units; its height is counted from the
        // boss, 5 above for falling chains and 5 below for rising ones.
        bosses::SpawnBullet(*this, bullet, Vec2{HeroPos().x + u, Object().Position().y + dy});
        co_await WaitForSeconds{kChainGap};
    }
}

engine::Seq Nokturne::ChainAttack() {
    Active = false;
    co_await StartCoroutine(CallBack(false));
    co_await StartCoroutine(Chains(kFallingChain, kChainHeight));
    co_await WaitForSeconds{2};
    Active = true;
}

engine::Seq Nokturne::ChainAttackReverse() {
    Active = false;
    co_await StartCoroutine(Chains(kRisingChain, -kChainHeight));
    co_await WaitForSeconds{2};
    Active = true;
}

engine::Seq Nokturne::SpawnSlime() {
    Active = false;
    co_await StartCoroutine(CallBack(true));
    // GoToMaster sets GoToBoss, so this second pass moves only a pillar whose flag was cleared
    // during the gaps.
    for (auto& p : Pillars)
        if (!p->GoToBoss) p->GoToMaster(1);
    co_await WaitForSeconds{1};
    Vec2 hero = HeroPos();
    // Points within kSlimeReach of the hero are skipped so that no slime appears on top of him. If
    // he is near all of them, none comes.
    for (Vec2 at : SpawnPoints)
        if ((at - hero).Length() > kSlimeReach) bosses::SpawnBullet(*this, kSlime, at);
    co_await WaitForSeconds{5};
    Active = true;
}

engine::Seq Nokturne::Phrase(int comment, float wait, engine::Seq method) {
    Active = false;
    bosses::ShowPhrase(*this, comment);
    co_await WaitForSeconds{wait};
    // The follow-up is started, not awaited, and must set Active itself. Without one, Active is
    // handed back here.
    if (!method.Empty())
        StartCoroutine(std::move(method));
    else
        Active = true;
}

engine::Seq Nokturne::PushSomeTimes() {
    Active = false;
    co_await WaitForSeconds{0.1f};
    Active = true;
}

engine::Seq Nokturne::BossDamaged() {
    ReadyToTalk = true;
    Animator->SetInteger("Attack", 0);
    Animator->SetBool("Shift", true);
    if (Lifes >= 2) {
        // Closes this hit; left set, the driver would count it a second time.
        MonsterLife->Damaged = false;
        SetHeart(false);
        Slider->SetValue(static_cast<float>(Lifes));
        Active = false;
        co_await WaitForSeconds{1};
        Animator->SetBool("Shift", false);
        Slider->Object().SetActive(false);
        Active = true;
        co_return;
    }
    if (BossModeFlag) {
        // The hit is left standing: the driver counts it again (0, then the death).
        Slider->SetValue(static_cast<float>(Lifes));
        Active = false;
        BossModeEnd();
        co_return;
    }
    Active = false;
    // The offer stops every sequence of the boss, this one too: the wait never ends.
    BossSpare();
    co_await WaitForSeconds{2};
}

void Nokturne::OnDisable() {
    try {
        Slider->Object().SetActive(false);
    } catch (const std::exception&) {
        // No health bar to hide.
    }
}

void Nokturne::CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const {
    BaseBossClass::CheckLevelData(limits, out);
    const std::string who = CheckPrefix();
    bosses::NeedItems(Bullets, {0, 1, 2}, "Bullets", who, out);
    bosses::NeedItems(Phrases, {0, 1, 2, 3, 4}, "Phrases", who, out);
    // Master is required because the orbit and the recall both read its position.
    for (std::size_t i = 0; i < Pillars.size(); ++i) {
        const NocturnePillar* p = Pillars[i].TryGet();
        if (!p)
            out.push_back(who + "Pillars[" + std::to_string(i) + "] is missing");
        else if (!p->Master.Valid())
            out.push_back(who + "Pillars[" + std::to_string(i) + "] needs its Master");
    }
    if (!Object().CompareTag("Duke"))
        out.push_back(who + "the boss must be tagged \"Duke\" for its pillars to stop at it");
}

// ---- NocturnePillar ----

void NocturnePillar::Awake() {
    Box = engine::Handle<engine::BoxCollider2D>(Object().GetComponent<engine::BoxCollider2D>());
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Hero = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    Anim->SetBool("Active", false);
}

void NocturnePillar::Update() {
    if (Rotate) {
        // Set again every frame, so a flight that ends while the pillar orbits cannot leave it
        // harmless.
        Danger = true;
        // About the master's current position; the pillar keeps its own orientation.
        Vec2 c = Master->Position().XY();
        Vec2 r = Object().Position().XY() - c;
        // Degrees per second times the frame time, turned into radians. A positive angle runs
        // counterclockwise: a quarter turn takes (1, 0) to (0, 1). A zAxis.z of 0 counts as
        // positive.
        float a = static_cast<float>(kOrbitSpeed * GetWorld().Time().deltaTime) * 3.14159265f /
                  180.f * (zAxis.z >= 0 ? 1.f : -1.f);
        float cs = std::cos(a), sn = std::sin(a);
        Object().SetPosition(c + Vec2{r.x * cs - r.y * sn, r.x * sn + r.y * cs});
        Anim->SetBool("Active", true);
    }
    if (!Danger) Anim->SetBool("Active", false);
}

engine::Seq NocturnePillar::GoToEnum(engine::ObjectHandle from, engine::ObjectHandle to,
                                     float forceMulti) {
    Danger = true;
    Anim->SetBool("Active", true);
    Box->SetTrigger(true);
    Rigi->SetLinearDrag(0);
    // Fixed at the start: the pillar does not home in on a target that moves during the flight.
    Vec2 dir = (to->Position().XY() - from->Position().XY()).Normalized();
    Rigi->AddImpulse(dir * (Force * forceMulti));
    co_await WaitForSeconds{Duration};
    Box->SetTrigger(false);
    Rigi->SetVelocity({0, 0});
    Rigi->SetLinearDrag(kStopDrag);
    Anim->SetBool("Active", false);
    Danger = false;
}

void NocturnePillar::GoToMaster(float force) {
    GoToBoss = true;
    StartCoroutine(GoToEnum(engine::ObjectHandle(&Object()), Master, force));
}

void NocturnePillar::GoToHero() {
    Rotate = false;
    // Cleared so that the boss does not stop the pillar on its way and CallBack will fetch it
    // later.
    GoToBoss = false;
    StartCoroutine(GoToEnum(engine::ObjectHandle(&Object()), Hero, 3));
}

void NocturnePillar::Punch() {
    GoToBoss = false;
    // From the master to the pillar itself, so the push goes straight away from the boss.
    StartCoroutine(GoToEnum(Master, engine::ObjectHandle(&Object()), 1));
}

void NocturnePillar::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& o = other.Object();
    if (o.CompareTag("Tile")) {
        // A new call back at every physics step spent in a wall.
        Rigi->SetVelocity({0, 0});
        GoToMaster(3);
    } else if (o.CompareTag("Duke") && GoToBoss) {
        // Only the motion ends here; Danger stays set until the flight's own timer runs out.
        Rigi->SetVelocity({0, 0});
    }
}

void NocturnePillar::HurtHero(engine::Collider& other) {
    if (!Danger || !other.Object().CompareTag("Player")) return;
    // The qualifier is needed: a bare HurtHero would find this method.
    world::HurtHero(Hero, Damage, Object().Position().XY());
}

// A flight makes the box a trigger and its hits arrive here; afterwards the box is solid and they
// come through OnCollisionEnter.
void NocturnePillar::OnTriggerEnter(engine::Collider& other) {
    HurtHero(other);
}

void NocturnePillar::OnCollisionEnter(engine::Collider& other) {
    HurtHero(other);
}

// ---- NocturneChains ----

void NocturneChains::Awake() {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    Anim->SetSpeed(1);
    StartCoroutine(Life());
}

void NocturneChains::Update() {
    // A force on each frame, not a set velocity: the chain gathers speed, and clearing CanMove
    // ends the push without stopping it.
    if (CanMove) Rigi->AddForce(Vec * ForceD);
}

// The push ends at 6.5 s and the chain goes at 7.5 s. With a new chain every 1.2 s, up to seven
// exist at once.
engine::Seq NocturneChains::Life() {
    co_await WaitForSeconds{6};
    Anim->SetSpeed(1);
    Anim->SetBool("Rotate", false);
    co_await WaitForSeconds{0.5f};
    CanMove = false;
    co_await WaitForSeconds{0.5f};
    Anim->SetBool("Disappear", true);
    co_await WaitForSeconds{0.5f};
    GetWorld().Destroy(Object());
}

void NocturneChains::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}
