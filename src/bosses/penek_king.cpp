/*
 * Runs the fight from a per-frame poll in Update: Active means that the next attack may start, and
 * the attack's sequence sets it again when it ends. A heart hit or a hazard contact stops all
 * running sequences and starts Drag or Bushed, which lead through SpareMe back to Active, or
 * through SpareMe2 to the end. Lifes and Xfast carry the progress, CanDoDamage tells when contact
 * counts, and LastStady opens the kill-or-spare choice. A story trigger that readies the boss and
 * the root projectile follow at the bottom.
 */
#include "bosses/penek_king.h"

#include <cmath>
#include <exception>

#include "hero/character1.h"
#include "menus/service_stubs.h"
#include "platform/error.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "world/step_trigger.h"

namespace {

// Drag does the braking here: high values stop the body almost at once, and 0 lets an impulse
// carry it.
constexpr float kAttackDrag = 100;
constexpr float kStopDrag = 50;
// Added to Force for the dashes of Attack5, the attack of the last life.
constexpr float kBoostedDash = 0.5f;
constexpr float kMusicVolume = 0.5f;
constexpr float kStunSoundVolume = 0.7f;
// Arena fade: brightness steps of 0.01 every 0.001 s (in practice one per frame).
constexpr float kFadeWait = 0.001f;
// From 1 down to 0.5 this makes about 50 steps, so the length of the fade follows the frame rate.
constexpr float kFadeStep = 0.01f;
constexpr float kDim = 0.5f;

// The stage values of the boss's animation controller.
enum StageValue { kIdle = 1, kRoots = 2, kWindUp = 3, kDashing = 4, kStunned = 5, kHit = 99 };

// A shown object by name; the arena must hold it.
engine::GameObject& Require(engine::World& world, const char* name) {
    engine::GameObject* o = world.Find(name);
    if (!o) throw engine::Error(std::string("no object named '") + name + "'");
    return *o;
}

engine::Handle<engine::TilemapCollider2D> Wall(engine::World& world, const char* name) {
    return engine::Handle<engine::TilemapCollider2D>(
        &Require(world, name).RequireComponent<engine::TilemapCollider2D>());
}

// Equal red, green and blue darken the map without shifting its hue; alpha stays 1, so the map
// does not turn transparent.
void Shade(engine::Tilemap& map, float b) {
    map.color = engine::Color{b, b, b, 1};
}

}  // namespace

// ---- PenekKing ---------------------------------------------------------------------------

void PenekKing::Awake() {
    // The four walls are taken by object name and TC5 from the level data. A wall name that is not
    // found throws here, before the fight, and not in the middle of it.
    engine::World& world = GetWorld();
    Rigi = engine::Handle<engine::Rigidbody2D>(&Object().RequireComponent<engine::Rigidbody2D>());
    Anim = engine::Handle<engine::Animator>(&Object().RequireComponent<engine::Animator>());
    Col =
        engine::Handle<engine::BoxCollider2D>(&Object().RequireComponent<engine::BoxCollider2D>());
    Player = engine::ObjectHandle(world.FindWithTag("Player"));
    Anim->SetBool("Attack", false);
    TC1 = Wall(world, "solidmiddle");
    TC2 = Wall(world, "solidbottom");
    TC3 = Wall(world, "solidbottom2");
    TC4 = Wall(world, "solidtop");
}

engine::Vec2 PenekKing::HeroPos() const {
    return Player->Position().XY();
}

float PenekKing::HeroDistance() const {
    engine::Vec2 d = HeroPos() - Object().Position().XY();
    return std::hypot(d.x, d.y);
}

::BossMode& PenekKing::RushController() const {
    // Looked up at each call and asked for in rush fights alone, so a story arena needs no object
    // named "Boss".
    return Require(GetWorld(), "Boss").RequireComponent<::BossMode>();
}

void PenekKing::Music(int index) {
    Require(GetWorld(), "AudioSystem")
        .RequireComponent<AudioSystem>()
        .CallMusic(index, kMusicVolume, 0, 1);
}

void PenekKing::ShowBar(bool on) {
    slider->Object().SetActive(on);
}

void PenekKing::ShowHeart(bool on) {
    Heart->Object().SetActive(on);
}

void PenekKing::ShowPhrase(std::size_t i) {
    // Used with 2 when the end begins, 3 for the kill and 4 for the spare, so the story needs at
    // least five entries.
    Phrases[engine::CheckIndex(static_cast<long long>(i), Phrases.size(), "PenekKing.Phrases")]
        ->SetActive(true);
}

void PenekKing::Update() {
    // 1. A rush fight starts from its step zone.
    if (BossModeflag && !Active) {
        // The flag is cleared as it is read. Active drops again at the start of an attack, so a
        // flag left set would restart the timer in the middle of the fight.
        ActiveOnStep& zone = ActiveArea->RequireComponent<ActiveOnStep>();
        if (zone.Active) {
            Active = true;
            zone.Active = false;
            RushController().StartTimer();
        }
    }
    // 2. No lives left: tested in every frame until the choice is taken.
    if (Lifes <= 0) {
        // Bushed shows the heart for its stun even at 0 lives; this hides it again until SpareMe2
        // has set LastStady.
        if (!LastStady) {
            ShowBar(false);
            ShowHeart(false);
        }
        // The choice exists in the story alone and waits for LastStady, because the distance test
        // needs the value that SpareMe2 measures just before setting it.
        if (!BossModeflag && LastStady && !Closed) {
            if (Heart->Damaged) {
                StopAllCoroutines();
                StartCoroutine(Die());
                Anim->SetBool("Died", true);
                ShowHeart(false);
                ShowPhrase(3);
                EventSavingSystem::UsedEvents[kKillEvent] = true;
                ShowBar(false);
                StartCoroutine(TileAppear());
                Closed = true;
                return;
            }
            // The hero spares the boss by walking off: with a measured Distance of 4, he must get
            // more than 7 away.
            if (HeroDistance() > Distance + kSpareMargin) {
                StopAllCoroutines();
                ShowHeart(false);
                ShowPhrase(4);
                EventSavingSystem::UsedEvents[kSpareEvent] = true;
                GetWorld().Destroy(Object());
                ShowBar(false);
                StartCoroutine(TileAppear());
                Closed = true;
                return;
            }
        }
    }
    // 3. A heart hit.
    if (Heart->Damaged) {
        // The stopped attack can no longer set Active, so the sequences that follow Drag have to.
        // Damaged is cleared at once, so one hit costs one life.
        StopAllCoroutines();
        Heart->Damaged = false;
        StartCoroutine(Drag(HeroPos()));
    }
    // 4. A dash ends at the arena walls (last step's contacts).
    for (const auto* wall : {&TC1, &TC2, &TC3, &TC4, &TC5}) {
        // A dashing body is a trigger and would pass through. The first wall found in contact
        // makes it solid again, and one is enough. A handle that no longer resolves is skipped.
        engine::TilemapCollider2D* w = wall->TryGet();
        if (w && Col->IsTouching(*w)) {
            Col->SetTrigger(false);
            break;
        }
    }
    // 5. The next attack.
    if (!Active) return;
    TC5->Object().SetActive(true);
    Music(AudioSystem::kMusicPenekKing);
    // This block runs at the start of each attack, but the arena must darken once; Tilelock
    // remembers that it has.
    if (!Tilelock) {
        StartCoroutine(TileDissapear());
        Tilelock = true;
    }
    Character1::Alert();
    Rigi->SetLinearDrag(kAttackDrag);
    ShowBar(false);
    ShowHeart(false);
    // Cleared before the attack starts, or the next frame would start a second one beside it. The
    // attacks set it again as their last step.
    Active = false;
    Anim->SetBool("Attack", true);
    // A TypeAttack of 0 forces attack 1 once; from then on the value is non-zero and drawn from 1
    // to 4. The default case below takes the 4.
    TypeAttack = TypeAttack != 0 ? engine::Random::R(1, 5) : 1;
    if (Lifes >= 2) {
        if (BossModeflag) RushController().IncAttacks();
        switch (TypeAttack) {
            case 1:
                StartCoroutine(Attack1());
                break;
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
    } else if (Lifes == 1) {
        StartCoroutine(Attack5());
    }
}

// Contact counts from the moment Dash sets CanDoDamage until a sequence clears it, which may be
// some time after the dash has stopped.
void PenekKing::OnTriggerEnter(engine::Collider& other) {
    if (!CanDoDamage) return;
    engine::GameObject& o = other.Object();
    if (o.CompareTag("Lifepoint")) {
        Character1::MinusHp(kBodyDamage);
        Player->RequireComponent<Character1>().DragStart(Object().Position().XY());
    } else if (o.CompareTag("DamageForBoss")) {
        slider->SetValue(static_cast<float>(Lifes - kHazardLoss));
        // The loss can pass zero: 2 lives become -1. That is why the end is tested with <= 0. A
        // loss from 4 to 1 leads to Attack5, while one from 3 to 0 skips it.
        Lifes -= kHazardLoss;
        StopAllCoroutines();
        // Bushed clears CanDoDamage, so further contact with the hazard during the stun costs
        // nothing.
        StartCoroutine(Bushed());
    }
}

// Drag must be 0 before the impulse, or it would be eaten at once. With strength 0.5 a target 6
// units away gives an impulse of 3, and one 12 away gives 6. With no drag left the body keeps
// sliding, so callers have to follow up with DashEnd.
void PenekKing::Dash(engine::Vec2 target, float strength) {
    CanDoDamage = true;
    Col->SetTrigger(true);
    Rigi->SetLinearDrag(0);
    Anim->SetSpeed(1);
    // Not normalised: a farther target gets a faster dash.
    Rigi->AddImpulse((target - Object().Position().XY()) * strength);
    Anim->SetInteger("Stage", kDashing);
}

// Leaves CanDoDamage as it is: callers clear it themselves, either at once or after a further
// second of contact.
void PenekKing::DashEnd() {
    Anim->SetInteger("Stage", kIdle);
    Rigi->SetLinearDrag(kStopDrag);
    Anim->SetBool("Attack", false);
    Col->SetTrigger(false);
}

void PenekKing::Root(engine::Vec2 at) {
    GetWorld().Instantiate(Koren.Get(), engine::Vec3{at.x, at.y, 0}, 0);
}

void PenekKing::Volley(int X) {
    // All roots of a volley appear in the same frame. X is 3 or 4, so there are 4 or 5 roots at
    // Xfast 1, and 8 or 9 at Xfast 5.
    for (int k = 0; k < Xfast + static_cast<float>(X); ++k) {
        engine::Vec2 h = HeroPos();
        float x = engine::Random::U(h.x - 1, h.x + 1);
        float y = engine::Random::U(h.y - 1, h.y + 1);
        Root({x, y});
    }
}

engine::Seq PenekKing::DashRound() {
    Anim->SetBool("Attack", true);
    Anim->SetInteger("Stage", kWindUp);
    co_await engine::WaitForSeconds{1};
    // The hero's position is read after the wind-up, so the dash goes to where he stands at
    // launch, and moving during it dodges.
    Dash(HeroPos(), Force);
    co_await engine::WaitForSeconds{1};
    DashEnd();
    co_await engine::WaitForSeconds{1};
    CanDoDamage = false;
    Rigi->SetLinearDrag(0);
}

engine::Seq PenekKing::Attack1() {
    ShowBar(false);
    // Waits for the whole round, 3 s, before the boss is ready again. The heart is not shown in
    // this attack or in Attack4.
    co_await StartCoroutine(DashRound());
    Active = true;
}

engine::Seq PenekKing::Attack2() {
    ShowBar(false);
    Anim->SetBool("Attack", true);
    Anim->SetInteger("Stage", kRoots);
    co_await engine::WaitForSeconds{1};
    // At Xfast 1 this makes 8 roots in 4 s, at Xfast 5 it makes 12 in 6 s. The hero's position is
    // read anew for each root, so the trail follows him.
    for (int i = 0; i < Xfast + 7; ++i) {
        engine::Vec2 h = HeroPos();
        float u = engine::Random::U(0, 0.05f);
        float v = engine::Random::U(0, 0.05f);
        Root({h.x + u, h.y + v});
        co_await engine::WaitForSeconds{0.5f};
    }
    Anim->SetInteger("Stage", kIdle);
    ShowBar(true);
    // Opens a window of 4 s. A hit stops this sequence and Drag takes over; without one the next
    // attack hides the heart and the bar.
    ShowHeart(true);
    co_await engine::WaitForSeconds{4};
    Active = true;
}

engine::Seq PenekKing::Attack3() {
    ShowBar(false);
    Anim->SetBool("Attack", true);
    Anim->SetInteger("Stage", kRoots);
    co_await engine::WaitForSeconds{1};
    // Drawn once, so the volleys of one attack are equally dense: with X 3 and Xfast 1 there are 9
    // volleys of 4 roots.
    int X = engine::Random::R(3, 5);
    for (int j = 0; j < Xfast + 8; ++j) {
        Volley(X);
        co_await engine::WaitForSeconds{1};
    }
    co_await engine::WaitForSeconds{1};
    Anim->SetInteger("Stage", kIdle);
    ShowHeart(true);
    ShowBar(true);
    co_await engine::WaitForSeconds{4};
    Active = true;
}

engine::Seq PenekKing::Attack4() {
    ShowBar(false);
    for (int round = 0; round < 3; ++round)
        co_await StartCoroutine(DashRound());
    Active = true;
}

engine::Seq PenekKing::Attack5() {
    ShowBar(false);
    for (int cycle = 0; cycle < 3; ++cycle) {
        int X = engine::Random::R(3, 5);
        Anim->SetInteger("Stage", kRoots);
        for (int j = 0; j < Xfast + 8; ++j) {
            Volley(X);
            co_await engine::WaitForSeconds{0.5f};
        }
        Anim->SetInteger("Stage", kIdle);
        co_await engine::WaitForSeconds{1};
        for (int dash = 0; dash < 3; ++dash) {
            Rigi->SetLinearDrag(0);
            Anim->SetBool("Attack", true);
            Anim->SetInteger("Stage", kWindUp);
            co_await engine::WaitForSeconds{1};
            Dash(HeroPos(), Force + kBoostedDash);
            co_await engine::WaitForSeconds{1};
            DashEnd();
            // Unlike in DashRound, contact turns harmless as soon as the dash ends. The heart
            // shown here stays out through the next wind-up and dash, until the cycle hides it.
            CanDoDamage = false;
            ShowHeart(true);
            ShowBar(true);
            Rigi->SetLinearDrag(kAttackDrag);
            co_await engine::WaitForSeconds{dash < 2 ? 1.0f : 2.0f};
        }
        ShowHeart(false);
    }
    Active = true;
}

engine::Seq PenekKing::Drag(engine::Vec2 pos) {
    Anim->SetInteger("Stage", kHit);
    Lifes -= 1;
    slider->SetValue(static_cast<float>(Lifes));
    if (Xfast < kMaxXfast) Xfast += 1;
    Rigi->SetLinearDrag(0);
    // Normalised, unlike a dash: the push away from the hero is equally strong at any distance. It
    // coasts for 0.02 s before the drag brakes it.
    Rigi->AddImpulse((Object().Position().XY() - pos).Normalized() * Force);
    // Real time, so the reaction goes on even while game time is slowed or stopped.
    co_await engine::WaitForRealSeconds{0.02f};
    Rigi->SetLinearDrag(kAttackDrag);
    co_await engine::WaitForRealSeconds{2};
    // Stops this very sequence too; what is started after it survives.
    StopAllCoroutines();
    StartCoroutine(Lifes <= 0 ? SpareMe2() : SpareMe());
}

engine::Seq PenekKing::Bushed() {
    Require(GetWorld(), "AudioSystem")
        .RequireComponent<AudioSystem>()
        .CallSound(AudioSystem::kSoundBreak, kStunSoundVolume);
    Active = false;
    Anim->SetBool("Attack", true);
    Anim->SetInteger("Stage", kStunned);
    CanDoDamage = false;
    Col->SetTrigger(true);
    Rigi->SetLinearDrag(kAttackDrag);
    Anim->SetSpeed(1);
    ShowBar(true);
    ShowHeart(true);
    co_await engine::WaitForSeconds{2};
    ShowHeart(false);
    ShowBar(false);
    // Reads as (Lifes > 0 || LastStady): once the end has been set up, a further stun sends the
    // boss home and does not run the end a second time.
    StartCoroutine(Lifes > 0 || LastStady ? SpareMe() : SpareMe2());
}

engine::Seq PenekKing::SpareMe() {
    ShowHeart(false);
    Anim->SetBool("Attack", true);
    Dash(kHome, Force);
    // Replaces the dash stage that Dash has just set. Contact still hurts during this half second
    // home.
    Anim->SetInteger("Stage", kHit);
    co_await engine::WaitForSeconds{0.5f};
    DashEnd();
    CanDoDamage = false;
    co_await engine::WaitForSeconds{1};
    Rigi->SetLinearDrag(0);
    Active = true;
}

engine::Seq PenekKing::SpareMe2() {
    try {
        GoogleAuth::Achievement(AchivId);
    } catch (const std::exception&) {
        // Not connected in this build; a failing hook never holds up the end.
    }
    StartCoroutine(TileAppear());
    TC5->Object().SetActive(false);
    ShowBar(false);
    ShowHeart(false);
    Anim->SetBool("Attack", true);
    Dash(kHome, Force);
    co_await engine::WaitForSeconds{0.5f};
    if (BossModeflag) StartCoroutine(BossModeEnd());
    DashEnd();
    CanDoDamage = false;
    ShowPhrase(2);
    co_await engine::WaitForSeconds{1};
    // Measured once the boss is home and before LastStady is set. With Distance still 0, Update
    // would take a hero more than 3 away for one who has left.
    Distance = HeroDistance();
    Anim->SetInteger("Stage", kHit);
    Rigi->SetLinearDrag(kAttackDrag);
    LastStady = true;
    if (BossModeflag) co_return;
    ShowHeart(true);
    ShowBar(true);
    // Runs as a sequence of the boss, so the boss's StopAllCoroutines ends it too.
    StartCoroutine(Heart->DeathWait());
    // Optional, hence Find and not Require: an arena without this object is accepted.
    if (engine::GameObject* extra = GetWorld().Find("DeleteObjects")) extra->SetActive(false);
    Character1::NoAlert();
    Music(AudioSystem::kMusicPenekKingSpared);
}

engine::Seq PenekKing::Die() {
    Rigi->SetLinearDrag(kStopDrag);
    Col->SetTrigger(false);
    Rigi->SetLinearDrag(0);
    engine::Vec2 towardHero = (HeroPos() - Object().Position().XY()).Normalized();
    Rigi->AddForce(towardHero * -Force);
    Anim->SetInteger("Stage", kHit);
    co_await engine::WaitForSeconds{1};
    Rigi->SetLinearDrag(kStopDrag);
    Rigi->SetSimulated(false);
    co_await engine::WaitForSeconds{3};
    Character1::NoAlert();
    // Removes the component alone; the object stays in the arena.
    GetWorld().RemoveComponent(*this);
}

engine::Seq PenekKing::BossModeEnd() {
    ShowHeart(false);
    ShowBar(false);
    co_await engine::WaitForSeconds{3};
    BossModeObj->win = true;
    // This sequence is stopped as well, but the step already running still reaches the lines
    // below.
    StopAllCoroutines();
    ShowHeart(false);
    GetWorld().RemoveComponent(*this);
}

engine::Seq PenekKing::TileDissapear() {
    co_await engine::WaitForSeconds{1};
    for (float b = 1; b > kDim; b -= kFadeStep) {
        for (auto& map : Tiles)
            Shade(map.Get(), b);
        co_await engine::WaitForSeconds{kFadeWait};
    }
}

engine::Seq PenekKing::TileAppear() {
    if (BossModeflag) co_return;
    co_await engine::WaitForSeconds{1};
    auto shadeAll = [this](float b) {
        for (auto& map : Tiles)
            if (engine::Tilemap* m = map.TryGet()) Shade(*m, b);
    };
    for (float b = kDim; b < 1; b += kFadeStep) {
        shadeAll(b);
        co_await engine::WaitForSeconds{kFadeWait};
    }
    // The loop ends short of 1 or on a rounded value, so the last step sets full brightness
    // exactly.
    shadeAll(1);
}

// ---- KingActive --------------------------------------------------------------------------

void KingActive::OnDestroy() {
    // King[0] is the boss and gets its Active flag set without being shown; the later entries are
    // shown. An empty list has no first entry to read.
    if (King.empty()) return;
    if (engine::GameObject* king = King[0].TryGet())
        if (auto* boss = king->GetComponent<PenekKing>()) boss->Active = true;
    for (std::size_t i = 1; i < King.size(); ++i)
        if (engine::GameObject* o = King[i].TryGet()) o->SetActive(true);
}

// ---- KorenBullet1 ------------------------------------------------------------------------

void KorenBullet1::Awake() {
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
}

void KorenBullet1::Update() {
    if (Destr) GetWorld().Destroy(Object());
}

void KorenBullet1::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    other.Object().RequireComponent<Character1>().DragStart(Object().Position().XY());
    // Charged on entering, not while staying: a hero who stands in the root loses 25 once, and 25
    // more if he leaves and comes back.
    Character1::MinusHp(kDamage);
}
