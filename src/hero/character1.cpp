#include "hero/character1.h"

#include <cmath>

#include "bosses/boss_mode.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "menus/quick_menu.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/scene_switch.h"

using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {

constexpr float kPushForce = 50;
constexpr float kPushHold = 0.01f;  // real seconds
constexpr float kFlashStep = 0.5f;  // real seconds, five steps
constexpr float kHitVolume = 0.8f;
constexpr float kHintVolume = 0.7f;
constexpr int kDeathAlert = 10;

constexpr float kFarthestPlace = 1e6f;  // no level reaches this far

// A position from the save file is only used when it is finite and on some map.
bool UsablePlace(float x, float y, const char* what) {
    if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kFarthestPlace &&
        std::fabs(y) <= kFarthestPlace)
        return true;
    engine::Log::Line("Character1: the ", what, " (", x, ", ", y, ") is unusable and ignored");
    return false;
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void Character1::ResetStatics() {
    HP = kStartHp;
    MP = kStartMp;
    CanWalk = true;
    Death = false;
    AttackDirection = 1;
    HitTime = false;
    Pushed = false;
    Indicator.Reset();
    LifeSlider.Reset();
    _Lifepoint.Reset();
    AlertPoints = 0;
}

void Character1::MinusHp(int x) {
    if (HP <= 0 || HitTime) return;
    hero::TrySound(AudioSystem::kSoundHeroHit, kHitVolume);
    HitTime = true;
    HP = engine::SaturatingSub(HP, x);
    EventSavingSystem::RealHp = HP;
    BossMode::BossDmg -= static_cast<float>(x);
}

void Character1::ShowLifepoint(bool on) {
    _Lifepoint->SetActive(on);
}

void Character1::Alert() {
    AlertPoints += 1;
    ShowLifepoint(true);
}

void Character1::NoAlert() {
    AlertPoints -= 1;
    if (AlertPoints <= 0) {
        // The counter is corrected before the hit-box, so a missing hit-box still leaves it at 0.
        AlertPoints = 0;
        ShowLifepoint(false);
    }
}

void Character1::IndicatorOn() {
    if (Indicator->ActiveSelf()) return;
    Indicator->SetActive(true);
    hero::TrySound(AudioSystem::kSoundHint, kHintVolume);
}

void Character1::IndicatorOff() {
    if (Indicator->ActiveSelf()) Indicator->SetActive(false);
}

void Character1::Awake() {
    World& world = GetWorld();
    engine::Log::Line(TrueFalse(EventSavingSystem::UsedEvents[12]));
    engine::Log::Line(TrueFalse(EventSavingSystem::UsedEvents[14]));
    Death = false;
    moveScript::activate = false;
    // A hero removed during a knock-back's hold must not leave the next one frozen.
    CanWalk = true;
    world.Time().targetFrameRate = 60;
    AlertPoints = 0;

    try {
        std::size_t lvl = EventSavingSystem::SceneIndex(EventSavingSystem::ThisLvl);
        float x = EventSavingSystem::LevelCoordsX[lvl], y = EventSavingSystem::LevelCoordsY[lvl];
        if (x != 0 && UsablePlace(x, y, "return position"))
            Object().SetPosition(engine::Vec3{x, y, 0});
    } catch (const std::exception&) {
        // No usable return position.
    }
    if (EventSavingSystem::LastSaveX != 0 && EventSavingSystem::LastSaveY != 0) {
        if (UsablePlace(EventSavingSystem::LastSaveX, EventSavingSystem::LastSaveY,
                        "save position"))
            Object().SetPosition(
                engine::Vec3{EventSavingSystem::LastSaveX, EventSavingSystem::LastSaveY, 0});
        EventSavingSystem::LastSaveX = 0;
        EventSavingSystem::LastSaveY = 0;
    }

    Indicator = engine::ObjectHandle(hero::FindNamed("Indicator", &Object()));
    // One step: the first missing object ends it, later references stay as they were.
    if (auto* life = hero::FindNamed("HeroLife", &Object());
        life && life->GetComponent<engine::Slider>()) {
        LifeSlider = engine::Handle<engine::Slider>(life->GetComponent<engine::Slider>());
        if (auto* lp = hero::FindNamed("LifePoint", &Object())) {
            _Lifepoint = engine::ObjectHandle(lp);
            if (auto* text = hero::FindNamed("YouDead", &Object())) {
                DeathText = engine::ObjectHandle(text);
                Rigi = engine::Handle<engine::Rigidbody2D>(
                    Object().GetComponent<engine::Rigidbody2D>());
            }
        }
    }
    Player = engine::ObjectHandle(world.FindWithTag("Player"));
    StartCoroutine(Level::ThisLevel());
    try {
        Indicator->SetActive(false);
        _Lifepoint->SetActive(false);
        DeathText->SetActive(false);
    } catch (const std::exception&) {
        // Level data without some of the heads-up objects.
    }
}

void Character1::Start() {
    QuickMenu::can_do_pause = true;
}

void Character1::Update() {
    if (auto* slider = LifeSlider.TryGet()) slider->SetValue(static_cast<float>(HP));
    if (HitTime && !StopHitTime) {
        // Set first: a flash that fails before its first wait has closed the window already.
        StopHitTime = true;
        StartCoroutine(WaitForHit());
    }
    if (BlackImg && !Death) {
        Death = true;
        try {
            GameObject* audio = World::Get().Find("AudioSystem");
            if (!audio) throw engine::Error("no object 'AudioSystem'");
            auto& service = audio->RequireComponent<AudioSystem>();
            service.StopMusic();
            service.CallMusic(AudioSystem::kMusicDeath, 3, 0, 1);
        } catch (const std::exception&) {
            // Death goes on without its music.
        }
        AudioSystem::enabled1 = false;
        StartCoroutine(BlackImgFun());
    }
    engine::Animator* anim = nullptr;
    if (auto* p = Player.TryGet()) anim = p->GetComponent<engine::Animator>();
    if (HP <= 0) {
        QuickMenu::can_do_pause = false;
        HitTime = false;
        // The body has no drag to stop it: a hero dying in mid-walk would glide on.
        if (!deathStopped_) {
            deathStopped_ = true;
            StopBody();
        }
        if (anim) {
            anim->SetBool("Died", true);
            anim->SetSpeed(1);
        }
    }
    if (anim) AttackDirection = anim->GetInteger("Vector");
}

engine::Seq Character1::Push(Vec2 direction) {
    if (Pushed || !CanWalk) co_return;
    CanWalk = false;
    Pushed = true;
    float drag = 0;
    if (auto* body = Rigi.TryGet()) {
        drag = body->LinearDrag();
        body->AddForce(direction * kPushForce, engine::ForceMode::Force);
    }
    co_await engine::WaitForRealSeconds{kPushHold};
    // The body gets its own drag back: a drag of 100 left on it would slow every later walk to
    // a crawl, as the walk sets a velocity once per frame and the drag acts on every step.
    if (auto* body = Rigi.TryGet()) body->SetLinearDrag(drag);
    CanWalk = true;
    // No walk will set the velocity again (frozen or dead): the push ends here. The force acts
    // at the first step after it was added, which may not have run yet (a frame with no step):
    // the body is stopped once more after that step.
    if (!moveScript::moveyes || HP <= 0) {
        StopBody();
        co_await engine::NextPhysicsStep{};
        if (!moveScript::moveyes || HP <= 0) StopBody();
    }
}

void Character1::StopBody() {
    if (auto* body = Rigi.TryGet()) body->SetVelocity({0, 0});
}

engine::Seq Character1::Drag(Vec2 pos) {
    return Push((Object().Position().XY() - pos).Normalized());
}

void Character1::DragStart(Vec2 pos) {
    StartCoroutine(Drag(pos));
}

engine::Seq Character1::DragBack() {
    // VecTest turned into world space by the body's rotation.
    float rad = Object().Rotation() * 3.14159265f / 180.0f;
    Vec2 world{VecTest.x * std::cos(rad) - VecTest.y * std::sin(rad),
               VecTest.x * std::sin(rad) + VecTest.y * std::cos(rad)};
    return Push(world.Normalized());
}

void Character1::DragBackStart() {
    StartCoroutine(DragBack());
}

engine::Seq Character1::WaitForHit() {
    try {
        ShowLifepoint(true);
        engine::Handle<engine::SpriteRenderer> box(
            &_Lifepoint->RequireComponent<engine::SpriteRenderer>());
        GameObject* player = World::Get().FindWithTag("Player");
        if (!player) throw engine::Error("no object tagged 'Player'");
        engine::Handle<engine::SpriteRenderer> body(
            &player->RequireComponent<engine::SpriteRenderer>());
        const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
        body->color = engine::Color{1, 1, 1, 0.4f};
        for (int step = 0; step < 5; ++step) {
            box->color = step % 2 == 0 ? black : white;
            co_await engine::WaitForRealSeconds{kFlashStep};
        }
        box->color = white;
        body->color = white;
    } catch (const std::exception& e) {
        engine::Log::Line("Character1 hit flash on '", Object().Name(), "': ", e.what());
    }
    StopHitTime = false;
    HitTime = false;
    Pushed = false;
    ShowLifepoint(AlertPoints > 0);
}

engine::Seq Character1::BlackImgFun() {
    GameObject* deathImage = World::Get().Find("DeathImage");
    if (!deathImage) throw engine::Error("no object 'DeathImage'");
    engine::Handle<engine::Image> image(&deathImage->RequireComponent<engine::Image>());
    float b = 0;
    do {
        image->color = engine::Color{0, 0, 0, b};
        co_await engine::WaitForSeconds{hero::kFadeStep};
        b += static_cast<float>(World::Get().Time().deltaTime);
    } while (b < 1);
    AlertPoints = kDeathAlert;
    DeathText->SetActive(true);
}
