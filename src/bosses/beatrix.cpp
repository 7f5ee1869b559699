/*
 * Drives a boss fight of four scripted phases, then its ending. Stage holds the phase and
 * StageCount the step within it. CanDoDamage works as a token: Update takes it and asks the
 * phase's chooser for one step, and the sequence that step starts hands it back when it is done. A
 * step that only shows the heart starts no sequence, so the fight then waits for a hit. A hit
 * stops every sequence running on her, and Bushed returns the token in their place. Once the lives
 * are gone, the last phase calls End, which plays the closing sequences.
 */
#include "bosses/beatrix.h"

#include <exception>

#include "hero/character1.h"
#include "hero/move_script.h"
#include "menus/service_stubs.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using Mask = Beatrix::Mask;

// Turns a list of point numbers into a mask for CrossSpawn: {1, 3} gives 0,1,0,1,0,0,0,0. Numbers
// must lie in 0 to 7, because the index is not checked here.
constexpr Mask Points(std::initializer_list<int> ks) {
    Mask m{};
    for (int k : ks)
        m[static_cast<std::size_t>(k)] = 1;
    return m;
}
// The callers pass opposite points, which leaves the hero two ways out: AllBut(2, 6) fills six
// points and keeps straight up and straight down open.
constexpr Mask AllBut(int a, int b) {
    Mask m{1, 1, 1, 1, 1, 1, 1, 1};
    m[static_cast<std::size_t>(a)] = 0;
    m[static_cast<std::size_t>(b)] = 0;
    return m;
}
// In CrossPoint's numbering the even points lie on the axes and the odd ones on the diagonals.
constexpr Mask kOrtho = Points({0, 2, 4, 6});
constexpr Mask kDiag = Points({1, 3, 5, 7});

// Animation "Stage" values.
enum StageValue { kRest = 0, kCross = 2, kCast = 3, kHit = 4, kEnd = 5, kEndStory = 6 };

constexpr float kFadeWait = 0.001f;
constexpr float kFadeStep = 0.01f;
constexpr float kDim = 0.5f;
constexpr float kHitHold = 1.5f;
constexpr float kBlackWait = 0.005f;
constexpr float kEndHold = 15;
constexpr float kRushWinDelay = 5;

// Throws with the name when the object is absent, so callers can use the reference without a null
// test.
engine::GameObject& Require(engine::World& world, const char* name) {
    engine::GameObject* o = world.Find(name);
    if (!o) throw engine::Error(std::string("no object named '") + name + "'");
    return *o;
}

template <class T>
T& At(std::vector<T>& v, std::size_t i, const char* what) {
    return v[engine::CheckIndex(static_cast<long long>(i), v.size(), what)];
}

}  // namespace

// Points run clockwise from the left: 0 left, 2 up, 4 right, 6 down, with the corners between
// them. The offset applies to each axis, so corners are farther away: k = 3 around (10, 5) with d
// = 2 gives (12, 7), about 2.83 units off.
engine::Vec2 Beatrix::CrossPoint(int k, engine::Vec2 at, float d) {
    static constexpr int kDx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    std::size_t i = engine::CheckIndex(k, 8, "cross spawn point");
    return {at.x + static_cast<float>(kDx[i]) * d, at.y + static_cast<float>(kDy[i]) * d};
}

void Beatrix::Awake() {
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    Anim = engine::Handle<engine::Animator>(&Object().RequireComponent<engine::Animator>());
    slider->Object().SetActive(false);
    Require(GetWorld(), "AudioSystem").RequireComponent<AudioSystem>().StopMusic();
}

engine::Vec2 Beatrix::HeroPos() const {
    return Player->Position().XY();
}

::BossMode& Beatrix::RushController() const {
    // Found by name at each call, and Require throws if it is absent, so both callers test
    // BossModeflag first.
    return Require(GetWorld(), "BOSS2").RequireComponent<::BossMode>();
}

void Beatrix::SetStage(int value) {
    Anim->SetInteger("Stage", value);
}

void Beatrix::ShowHeartAndBar(bool on) {
    slider->Object().SetActive(on);
    Heart->Object().SetActive(on);
}

void Beatrix::ShowPhrase(std::size_t i) {
    At(Phrases, i, "Beatrix.Phrases")->SetActive(true);
}

const engine::ObjectHandle& Beatrix::Bullet(std::size_t i) const {
    return Bullets[engine::CheckIndex(static_cast<long long>(i), Bullets.size(),
                                      "Beatrix.Bullets")];
}

void Beatrix::Spawn(const engine::ObjectHandle& templ, engine::Vec2 at) {
    GetWorld().Instantiate(templ.Get(), engine::Vec3{at.x, at.y, 0}, 0);
}

void Beatrix::Update() {
    // 1. The fight starts when the hero stands in the zone.
    if (AreaTrigger->Step && Stage == 0) {
        // Leaving 0 makes the zone start the fight once, since nothing below sets Stage back to 0.
        Stage = 1;
        CanDoDamage = true;
        Character1::Alert();
        StartCoroutine(TileDissapear());
        TC2->Object().SetActive(false);
        TC3->Object().SetActive(false);
        // Her own stop-all at every hit must not stop the clock: it runs on the controller.
        if (BossModeflag) RushController().StartTimer();
    }
    // 2. A heart hit; the lives left choose the phase.
    if (Heart->Damaged) {
        // The stop must come before Bushed is started, or it would end Bushed too. The attack cut
        // short here can no longer return CanDoDamage, so Bushed does.
        StopAllCoroutines();
        StartCoroutine(Bushed());
        Heart->Damaged = false;
        Lifes -= 1;
        slider->SetValue(static_cast<float>(Lifes));
        // The tests read Stage, not next, so a hit moves at most from 1 to 2 or from 2 to 3, while
        // one life or less leads to phase 4 from any phase. With 8 lives left phase 1 becomes 2;
        // with 5 left nothing changes.
        int next = Stage;
        if (Lifes >= 6 && Lifes <= 8 && Stage == 1) next = 2;
        if (Lifes >= 2 && Lifes <= 4 && Stage == 2) next = 3;
        if (Lifes <= 1 && Stage != 4) next = 4;
        if (next != Stage) {
            Stage = next;
            // A new phase plays its script from the first step; a hit within a phase carries on
            // from the step already reached.
            StageCount = 0;
        }
    }
    // 3. The next attack.
    if (CanDoDamage) {
        if (BossModeflag) RushController().BossAttacks += 1;
        // Cleared before the choice, so one token buys one step and attacks do not pile up frame
        // after frame.
        CanDoDamage = false;
        switch (Stage) {
            case 1:
                ChooseAttack1();
                break;
            case 2:
                ChooseAttack2();
                break;
            case 3:
                ChooseAttack3();
                break;
            case 4:
                ChooseAttack4();
                break;
            default:
                break;
        }
    }
}

// A timed chance to hit the heart, at steps 11, 19, 27 and so on. Returning true tells the chooser
// that this turn is used up. The count moves on here because the chooser returns before its own
// increment; otherwise the next turn would open the same window again.
bool Beatrix::HeartWindow() {
    if (StageCount < 6 || StageCount % 8 != 3) return false;
    StopAllCoroutines();
    StartCoroutine(EnableHeart());
    StageCount += 1;
    return true;
}

void Beatrix::Cross(std::size_t bullet, const Mask& mask, float d, float wait) {
    StartCoroutine(CrossSpawn(Bullet(bullet), mask, d, wait));
}

void Beatrix::Line(std::size_t bullet, float time, float step, float plusY, float wait) {
    StartCoroutine(LineObjectSpawn(Bullet(bullet), time, step, plusY, wait, kLineCentre));
}

// Phases 2, 3 and 4 use points 0, 1 and 2, so posX and posY each need at least three entries. The
// cast pose is not reset by StarAttack; the step after it does that.
void Beatrix::Star(std::size_t point, int rounds) {
    float x = At(posX, point, "Beatrix.posX"), y = At(posY, point, "Beatrix.posY");
    SetStage(kCast);
    StartCoroutine(StarAttack(x, y, 0, rounds));
}

void Beatrix::ChooseAttack1() {
    if (HeartWindow()) return;
    switch (StageCount) {
        case 0:
            Cross(2, Points({1, 3}), 1, 1);
            break;
        case 1:
            Cross(2, Points({5, 7}), 1, 1);
            break;
        case 2:
            Cross(2, kOrtho, 1.5f, 1);
            break;
        case 3:
            Cross(2, kDiag, 1.5f, 1);
            break;
        case 4:
            Line(11, 0.2f, 2, -2, 7);
            break;
        case 5:
            ShowPhrase(0);
            Require(GetWorld(), "AudioSystem")
                .RequireComponent<AudioSystem>()
                .CallMusic(AudioSystem::kMusicBeatrix, 3, 0, 1);
            // No sequence starts here, so CanDoDamage stays false and the fight rests until the
            // heart is hit. Bushed then resumes it at step 6. Step 7 waits in the same way.
            ShowHeartAndBar(true);
            break;
        case 6:
            Cross(10, Points({0, 4}), 1.5f, 9);
            break;
        case 7:
            ShowHeartAndBar(true);
            break;
        default:
            switch (engine::Random::R(0, 7)) {
                case 0:
                    Cross(0, Points({0, 4}), 2, 1);
                    break;
                case 1:
                    Cross(0, Points({2, 6}), 2, 1);
                    break;
                case 2:
                    Cross(1, Points({2}), 2, 1);
                    break;
                case 3:
                    Line(4, 0.2f, 2.5f, -0.5f, 3);
                    break;
                case 4:
                    Cross(11, kDiag, 2.3f, 7);
                    break;
                case 5:
                    Cross(2, AllBut(2, 6), 2.3f, 1);
                    break;
                default:
                    Cross(11, kOrtho, 2.3f, 7);
                    break;
            }
    }
    StageCount += 1;
}

void Beatrix::ChooseAttack2() {
    if (HeartWindow()) return;
    switch (StageCount) {
        case 0:
            ShowPhrase(3);
            Star(0, 5);
            break;
        case 1:
            ShowPhrase(1);
            SetStage(kRest);
            Cross(9, Points({1, 3}), 1, 11.8f);
            break;
        case 2:
        case 4:
            Cross(0, kOrtho, 2, 1);
            break;
        case 3:
        case 5:
            Cross(0, kDiag, 2, 1);
            break;
        case 6:
            Line(11, 0.2f, 1, -2, 7);
            break;
        case 7:
            ShowPhrase(2);
            // Waits for a hit, unlike the timed window in HeartWindow, which closes by itself.
            ShowHeartAndBar(true);
            break;
        case 8:
            Cross(10, kOrtho, 1.5f, 10);
            break;
        default:
            Cross(0, engine::Random::R(0, 2) == 0 ? kDiag : kOrtho, 2, 0.3f);
            break;
    }
    StageCount += 1;
}

void Beatrix::ChooseAttack3() {
    if (HeartWindow()) return;
    switch (StageCount) {
        case 0:
            // Hidden and shown again in one step, so its line starts over.
            At(Phrases, 3, "Beatrix.Phrases")->SetActive(false);
            ShowPhrase(3);
            Star(1, 7);
            break;
        case 1:
            ShowPhrase(4);
            SetStage(kRest);
            Cross(9, Points({0, 4}), 2, 11.8f);
            break;
        default:
            switch (engine::Random::R(0, 6)) {
                case 0:
                    Cross(0, AllBut(0, 4), 2, 1);
                    break;
                case 1:
                    Cross(0, AllBut(2, 6), 2, 1);
                    break;
                case 2:
                    Line(11, 0.2f, 1, -2, 7);
                    break;
                case 3:
                    Line(2, 0.5f, 0.3f, -2, 1);
                    break;
                case 4:
                    Cross(0, AllBut(1, 5), 2, 1);
                    break;
                default:
                    Cross(0, AllBut(3, 7), 2, 1);
                    break;
            }
    }
    StageCount += 1;
}

// There are no timed windows in this phase. Six scripted steps lead to the default branch, which
// either offers the heart or ends the fight.
void Beatrix::ChooseAttack4() {
    switch (StageCount) {
        case 0:
            At(Phrases, 3, "Beatrix.Phrases")->SetActive(false);
            ShowPhrase(3);
            Star(2, 7);
            break;
        case 1:
            ShowPhrase(5);
            SetStage(kRest);
            Cross(9, kDiag, 2, 10.8f);
            break;
        case 2:
            Cross(0, AllBut(0, 4), 2, 0.1f);
            break;
        case 3:
            Cross(0, AllBut(2, 6), 2, 0.1f);
            break;
        case 4:
            Line(2, 0.2f, 0.1f, -2, 1);
            break;
        case 5:
            Line(11, 0, 0, -2, 7);
            break;
        default:
            // With one life left, step 6 shows the heart and waits. The hit brings Lifes to 0 and
            // leaves Stage at 4, so after Bushed the next turn lands here again and calls End.
            if (Lifes <= 0) {
                if (!ended_) End();
                return;
            }
            Character1::NoAlert();
            Heart->Object().SetActive(true);
            slider->Object().SetActive(false);
    }
    StageCount += 1;
}

// Runs once, guarded by ended_ in ChooseAttack4. With CanDoDamage false, Update chooses no further
// attack.
void Beatrix::End() {
    ended_ = true;
    CanDoDamage = false;
    ShowPhrase(6);
    SetStage(kEnd);
    StartCoroutine(EndPose());
    for (auto* map : {&TC1, &TC2, &TC3, &TC4})
        (*map)->Object().SetActive(false);
    if (!BossModeflag) SetStage(kEndStory);
    StartCoroutine(StartCutScn());
    ShowHeartAndBar(false);
    if (BossModeflag) StartCoroutine(BossModeEnd());
}

// Obj and type are taken by value because the sequence outlives the call: Cross is often given a
// temporary mask, which is gone by the time the first wait ends.
engine::Seq Beatrix::CrossSpawn(engine::ObjectHandle Obj, Mask type, float Distance,
                                float timeWait) {
    Heart->Object().SetActive(false);
    SetStage(kRest);
    co_await engine::WaitForSeconds{1};
    SetStage(kCross);
    // The hero's position is read after the one-second warning, so the ring surrounds where the
    // hero is then. No wait separates the spawns, so they appear together.
    for (int k = 0; k < 8; ++k)
        if (type[static_cast<std::size_t>(k)] == 1) Spawn(Obj, CrossPoint(k, HeroPos(), Distance));
    co_await engine::WaitForSeconds{timeWait};
    CanDoDamage = true;
}

engine::Seq Beatrix::LineObjectSpawn(engine::ObjectHandle Obj, float time, float step, float plusY,
                                     float wait, float X) {
    co_await engine::WaitForSeconds{1};
    SetStage(kCast);
    // Sweeps ten units from left to right, and the added 0.5 keeps x moving even when step is 0. A
    // step of 2 spawns at X - 5, X - 2.5, X and X + 2.5; a step of 0 spawns every half unit.
    for (float x = X - 5; x < X + 5; x += step + 0.5f) {
        // A plusY of -2 puts the row one unit below her own height.
        Spawn(Obj, {x, Object().Position().y + 1 + plusY});
        co_await engine::WaitForSeconds{time};
    }
    SetStage(kRest);
    co_await engine::WaitForSeconds{wait};
    CanDoDamage = true;
}

engine::Seq Beatrix::StarAttack(float x, float y, float /*wait*/, int iterations) {
    engine::Tilemap& layer = TC4.Get();
    layer.Object().SetActive(true);
    for (float a = 0; a < 1; a += kFadeStep) {
        layer.color = engine::Color{1, 1, 1, a};
        co_await engine::WaitForSeconds{kFadeWait};
    }
    // She moves once the layer has faded in, before the first round begins.
    Object().SetPosition(engine::Vec2{x, y});
    // This reference into Bullets is held across waits, so the list must not be resized while the
    // attack runs.
    const engine::ObjectHandle& star = Bullet(12);
    // A round lasts six seconds: four corner spawns around the hero, a heal within two units, then
    // four spawns on the axes. Five rounds take 30 seconds, seven take 42, plus the fades and the
    // final pause.
    for (int round = 0; round < iterations; ++round) {
        co_await engine::WaitForSeconds{3};
        for (engine::Vec2 d :
             {engine::Vec2{-2, 2}, engine::Vec2{2, 2}, engine::Vec2{2, -2}, engine::Vec2{-2, -2}})
            Spawn(star, HeroPos() + d);
        engine::Vec2 h = HeroPos();
        float u = engine::Random::U(h.x - 2, h.x + 2);
        float v = engine::Random::U(h.y - 2, h.y + 2);
        Spawn(HpHeal, {u, v});
        co_await engine::WaitForSeconds{3};
        for (engine::Vec2 d :
             {engine::Vec2{2, 0}, engine::Vec2{-2, 0}, engine::Vec2{0, 2}, engine::Vec2{0, -2}})
            Spawn(star, HeroPos() + d);
    }
    co_await engine::WaitForSeconds{4};
    for (float a = 1; a > 0; a -= kFadeStep) {
        layer.color = engine::Color{1, 1, 1, a};
        co_await engine::WaitForSeconds{kFadeWait};
    }
    layer.Object().SetActive(false);
    CanDoDamage = true;
}

engine::Seq Beatrix::TileDissapear() {
    co_await engine::WaitForSeconds{1};
    // Fifty or so steps of 0.01 bring the brightness from 1 to 0.5. Tiles must hold at least
    // kTileLayers entries.
    for (float b = 1; b > kDim; b -= kFadeStep) {
        for (std::size_t i = 0; i < kTileLayers; ++i)
            At(Tiles, i, "Beatrix.Tiles")->color = engine::Color{b, b, b, 1};
        co_await engine::WaitForSeconds{kFadeWait};
    }
    TC1->Object().SetActive(true);
}

// Besides the hit pose, this restarts the fight: it returns the token that the stopped attack, or
// a step waiting on the heart, did not.
engine::Seq Beatrix::Bushed() {
    SetStage(kHit);
    co_await engine::WaitForSeconds{kHitHold};
    SetStage(kRest);
    slider->Object().SetActive(false);
    CanDoDamage = true;
}

// Same pose as Bushed but without raising CanDoDamage, which would let Update choose attacks again
// after the end.
engine::Seq Beatrix::EndPose() {
    SetStage(kHit);
    co_await engine::WaitForSeconds{kHitHold};
    SetStage(kRest);
    slider->Object().SetActive(false);
}

// Returns the token even if the heart was not hit. A hit during the window stops this sequence and
// leaves the rest to Bushed.
engine::Seq Beatrix::EnableHeart() {
    ShowHeartAndBar(true);
    co_await engine::WaitForSeconds{kHeartWindow};
    ShowHeartAndBar(false);
    CanDoDamage = true;
}

engine::Seq Beatrix::BossModeEnd() {
    co_await engine::WaitForSeconds{kRushWinDelay};
    // The win is reported before the removal, because this object's members must not be used
    // afterwards.
    BossModeObj->win = true;
    GetWorld().RemoveComponent(*this);
}

engine::Seq Beatrix::StartCutScn() {
    // Set before UpdateEvents, so the event is already marked when the save is made.
    EventSavingSystem::UsedEvents[kEndEvent] = true;
    // A rush never writes the story's save file (it would store the rush's 100 health).
    if (!BossModeflag) {
        try {
            VesperRoraSaving::UpdateEvents();
        } catch (const std::exception& e) {
            // The ending still plays: the player is never left in the arena.
            engine::Log::Line("Beatrix: the end of part 1 was not saved: ", e.what());
        }
    }
    try {
        GoogleAuth::Achievement(AchivId);
    } catch (const std::exception&) {
        // Not connected in this build.
    }
    co_await engine::WaitForSeconds{kEndHold};
    Require(GetWorld(), "AudioSystem")
        .RequireComponent<AudioSystem>()
        .CallMusic(AudioSystem::kMusicCalm, 0.5f, 0, 1);
    moveScript::hero->SetSpeed(0);
    moveScript::moveyes = false;
    engine::Image& black = Require(GetWorld(), "Imagelvl").RequireComponent<engine::Image>();
    float a = 0;
    // Alpha grows by the game time of a frame, so with frames longer than the 0.005 s wait the
    // fade takes about one second at any frame rate.
    while (a < 1) {
        black.color = engine::Color{0, 0, 0, a};
        co_await engine::WaitForSeconds{kBlackWait};
        a += static_cast<float>(GetWorld().Time().deltaTime);
    }
    // The director is optional. It is switched on behind the dark screen and has two seconds
    // before the picture returns.
    if (engine::GameObject* director = Director.TryGet()) director->SetActive(true);
    co_await engine::WaitForSeconds{2};
    a = 1;
    while (a > 0) {
        black.color = engine::Color{0, 0, 0, a};
        co_await engine::WaitForSeconds{kBlackWait};
        a -= static_cast<float>(GetWorld().Time().deltaTime);
    }
    // Raised again only after the black image has faded away.
    moveScript::moveyes = true;
    co_await engine::WaitForSeconds{1};
}
